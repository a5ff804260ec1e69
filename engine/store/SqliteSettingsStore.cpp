// The settings store's writes: the copy in memory changes at once, the change is queued, and the
// store's own thread commits what is queued (a group in one transaction), keeping a failed write for
// later. Opening the file and setting a damaged one aside are SqliteSettingsFile.cpp.
#include "engine/store/SqliteSettingsStore.h"

#include "engine/core/Log.h"
#include "engine/store/SqliteStoreHelpers.h"

#include <chrono>
#include <cstring>
#include <sqlite3.h>

namespace engine {

using namespace sqlitestore;

void SqliteSettingsStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteSettingsStore::SqliteSettingsStore(std::string path)
    : SqliteSettingsStore(std::move(path), Options{}) {}

SqliteSettingsStore::SqliteSettingsStore(std::string path, Options options)
    : m_path(std::move(path)), m_options(options) {
    Open();
    if (m_db) m_writer = std::thread([this] { WriterLoop(); });
}

SqliteSettingsStore::~SqliteSettingsStore() {
    if (m_writer.joinable()) {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_writer.join();
    }
    Close();
}

bool SqliteSettingsStore::IsPersistent() const {
    const std::lock_guard lock(m_mutex);
    return m_persistent;
}

std::string SqliteSettingsStore::DamagedFilePath() const {
    const std::lock_guard lock(m_mutex);
    return m_damagedPath;
}

void SqliteSettingsStore::SetInt(std::string_view key, int32_t value) {
    m_cache.SetInt(key, value);
    Queue({Change::Kind::Set, std::string(key), value});
}

void SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
    m_cache.SetString(key, value);
    Queue({Change::Kind::Set, std::string(key), std::string(value)});
}

void SqliteSettingsStore::DeleteKey(std::string_view key) {
    m_cache.DeleteKey(key);
    Queue({Change::Kind::Delete, std::string(key), {}});
}

void SqliteSettingsStore::DeleteAll() {
    m_cache.DeleteAll();
    Queue({Change::Kind::DeleteAll, {}, {}});
}

void SqliteSettingsStore::Queue(Change change) {
    if (m_groupDepth > 0) {
        m_grouped.push_back(std::move(change));
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        if (!m_persistent) return;
        m_pending.push_back(std::move(change));
        ++m_queued;
        m_retryNow = true; // a new change tries a failed write again at once
    }
    m_wake.notify_one();
}

void SqliteSettingsStore::BeginGroup() {
    ++m_groupDepth;
}

// The writer takes what is pending whole and commits each batch of more than one change in one
// transaction: a group queued under one lock is never split between two commits.
void SqliteSettingsStore::EndGroup() {
    if (m_groupDepth == 0 || --m_groupDepth > 0 || m_grouped.empty()) return;
    {
        const std::lock_guard lock(m_mutex);
        if (m_persistent) {
            m_queued += m_grouped.size();
            for (Change& change : m_grouped)
                m_pending.push_back(std::move(change));
            m_retryNow = true;
        }
    }
    m_grouped.clear();
    m_wake.notify_one();
}

bool SqliteSettingsStore::Flush() {
    std::unique_lock lock(m_mutex);
    if (!m_persistent) return false;
    const uint64_t target = m_queued, failures = m_failures;
    m_retryNow = true;
    m_wake.notify_one();
    m_done.wait(lock, [&] { return m_committed >= target || m_failures > failures || !m_persistent; });
    return m_committed >= target;
}

void SqliteSettingsStore::WriterLoop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_pending.empty() && m_unwritten.empty()) {
            if (m_stop) return;
            m_wake.wait(lock, [&] { return m_stop || !m_pending.empty(); });
            continue;
        }
        std::deque<Change> batch;
        batch.swap(m_pending);
        const uint64_t upTo = m_queued;
        const bool stopping = m_stop;
        m_retryNow = false;
        lock.unlock();

        for (Change& change : batch) {
            // A change that a later one overrides need not be written: what is kept stays as
            // long as the number of keys, however long the file cannot be written.
            if (change.What == Change::Kind::DeleteAll)
                m_unwritten.clear();
            else
                std::erase_if(m_unwritten, [&](const Change& kept) { return kept.Key == change.Key; });
            m_unwritten.push_back(std::move(change));
        }
        m_unwrittenUpTo = upTo;
        const bool written = WriteUnwritten();

        lock.lock();
        if (written)
            m_committed = upTo;
        else
            ++m_failures;
        m_done.notify_all();
        if (!written) {
            if (stopping || !m_persistent) {
                if (stopping && m_persistent) {
                    const size_t lost = m_unwritten.size();
                    lock.unlock();
                    Log::Error("settings store: " + std::to_string(lost) +
                               " change(s) could not be written to " + Quoted(m_path) +
                               " before the game quit");
                    lock.lock();
                }
                return;
            }
            m_wake.wait_for(lock, std::chrono::milliseconds(m_options.RetryMs),
                            [&] { return m_stop || m_retryNow; });
        }
    }
}

int SqliteSettingsStore::Apply(const Change& change) {
    sqlite3_stmt* statement = nullptr;
    switch (change.What) {
    case Change::Kind::Set:
        statement = m_upsert.get();
        Bind(statement, 1, change.Key);
        if (const int32_t* number = std::get_if<int32_t>(&change.Value))
            sqlite3_bind_int(statement, 2, *number);
        else
            Bind(statement, 2, std::get<std::string>(change.Value));
        break;
    case Change::Kind::Delete:
        statement = m_delete.get();
        Bind(statement, 1, change.Key);
        break;
    case Change::Kind::DeleteAll:
        statement = m_deleteAll.get();
        break;
    }
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    // The bindings point into the change's strings (SQLITE_STATIC): drop them before they dangle.
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// One change is one statement outside BEGIN/COMMIT, a transaction of its own; kept changes go
// with it in one transaction. Either way they have committed, all of them or none, when this
// answers true.
bool SqliteSettingsStore::WriteUnwritten() {
    if (m_unwritten.empty()) return true;
    if (!m_db) return false;
    int rc = SQLITE_OK;
    if (m_unwritten.size() == 1) {
        rc = Apply(m_unwritten.front());
    } else {
        rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (size_t i = 0; rc == SQLITE_OK && i < m_unwritten.size(); ++i)
            rc = Apply(m_unwritten[i]);
        if (rc == SQLITE_OK) rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    }
    const std::string problem = rc == SQLITE_OK ? std::string() : Describe(m_db, rc);
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK || IsDamage(rc)) {
        for (const Change& change : m_unwritten) {
            if (change.What == Change::Kind::DeleteAll)
                m_written.DeleteAll();
            else if (change.What == Change::Kind::Delete)
                m_written.DeleteKey(change.Key);
            else
                m_written.Set(change.Key, change.Value);
        }
        m_unwritten.clear();
    }
    if (rc == SQLITE_OK) {
        if (m_writeFailing) Log::Info("settings store: writing to " + Quoted(m_path) + " works again");
        m_writeFailing = false;
        return true;
    }
    if (IsDamage(rc)) {
        if (m_recovering) {
            // The new file is damaged as soon as it is written: the disk is failing.
            Log::Error("settings store: the new " + Quoted(m_path) + " is damaged too (" + problem +
                       "); settings last only until the game quits");
            LoseTheFile();
            return false;
        }
        return RecoverFromDamage(problem, m_written);
    }
    // Once per run of failures: a full disk would otherwise log at every retry.
    if (!m_writeFailing)
        Log::Error("settings store: cannot write to " + Quoted(m_path) + " (" + problem +
                   "); the game keeps the change and writes it once the file can be written");
    m_writeFailing = true;
    return false;
}

std::unique_ptr<SettingsStore> OpenSqliteSettingsStore(const std::string& path) {
    return std::make_unique<SqliteSettingsStore>(path);
}

} // namespace engine
