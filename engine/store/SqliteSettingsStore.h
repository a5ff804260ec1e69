#pragma once
// The settings store of the desktop game: one SQLite file, every read answered from a copy in
// memory, every write committed by a thread of the store's own, so that a frame never waits for the
// disk (a commit takes tens of microseconds, but a WAL checkpoint tens of milliseconds).
//
// When a write is in the file: SetInt/SetString/DeleteKey/DeleteAll change the copy in memory at
// once and queue the change; the writer commits what is queued, in order, one transaction a batch,
// normally within a fraction of a millisecond (at most the length of a checkpoint). From its commit
// on, a change survives a kill of the process; Flush() waits for that, and the destructor flushes.
// After a kill the file holds every change up to some point, in order, and none after it: never a
// torn value, never a later change without the earlier ones, never part of a group.
//
// A damaged file is moved aside and the store starts empty. A file that can be read but not written
// (a read-only file or folder) is read, and the game plays on in memory, saying once that progress
// will not be saved. A write that fails (another process holds the lock, a full disk) is kept and
// tried again, and lands once the file can be written.

#include "engine/store/CachedSettingsStore.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteSettingsStore final : public CachedSettingsStore {
public:
    struct Options {
        // How long a write waits for another process's lock before it is kept for later.
        int BusyTimeoutMs = 1000;
        // How long the writer waits before trying a failed write again (a new change or Flush()
        // tries at once).
        int RetryMs = 1000;
    };

    // Opens (or creates) the file, creating its folder when missing. Never throws for a bad file:
    // a damaged one is moved aside, and when none can be opened at all the store lives in memory.
    explicit SqliteSettingsStore(std::string path);
    SqliteSettingsStore(std::string path, Options options);
    // Writes what is queued or kept (one more attempt), then closes.
    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    void SetInt(std::string_view key, int32_t value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    // Waits until every change made before the call is committed, trying a failed write again at
    // once; false when some could not be written (they stay kept for the next attempt).
    bool Flush() override;
    // A group's changes reach the writer together and are committed in one transaction.
    void BeginGroup() override;
    void EndGroup() override;

    const std::string& Path() const { return m_path; }
    // False when no file could be opened for writing: values then last only as long as the process.
    bool IsPersistent() const;
    // The file was read but cannot be written: the game plays on from it, in memory.
    bool IsReadOnly() const { return m_readOnly; }
    // Where the last damaged file was moved, or empty.
    std::string DamagedFilePath() const;

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
    enum class OpenResult { Ok, Damaged, Failed };
    struct Change {
        enum class Kind { Set, Delete, DeleteAll } What = Kind::Set;
        std::string Key;
        MemorySettingsStore::Value Value;
    };

    void Open();
    OpenResult TryOpen(std::string& problem, MemorySettingsStore& into);
    bool ReadWithoutWriting(std::string& problem);
    void Close();
    bool SetAside(const std::string& problem, std::string_view then);
    void Queue(Change change);
    void WriterLoop();
    bool WriteUnwritten();
    int Apply(const Change& change);
    bool RecoverFromDamage(const std::string& problem, const MemorySettingsStore& held);
    void LoseTheFile();

    // Set before the writer starts, then read-only.
    std::string m_path;
    Options m_options;
    bool m_readOnly = false;
    // The writer's.
    sqlite3* m_db = nullptr;
    Statement m_upsert;
    Statement m_delete;
    Statement m_deleteAll;
    MemorySettingsStore m_written;  // what the file holds
    std::deque<Change> m_unwritten; // taken from the queue, not yet committed
    uint64_t m_unwrittenUpTo = 0;   // the number of the last change among them
    bool m_writeFailing = false;
    bool m_recovering = false;

    // The frame thread's: the open groups and the changes they hold back.
    int m_groupDepth = 0;
    std::deque<Change> m_grouped;

    mutable std::mutex m_mutex; // guards what follows
    std::condition_variable m_wake, m_done;
    std::deque<Change> m_pending;
    uint64_t m_queued = 0;    // changes ever queued, numbered from 1
    uint64_t m_committed = 0; // every change up to this number is in the file
    uint64_t m_failures = 0;  // attempts to write that failed
    bool m_retryNow = false, m_stop = false;
    bool m_persistent = false;
    std::string m_damagedPath;
    std::thread m_writer;
};

} // namespace engine
