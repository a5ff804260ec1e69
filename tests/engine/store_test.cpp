// The settings store: every backend through one suite, the browser's document store when its place
// refuses or holds damage, the SQLite file's recovery from damage, in places it cannot write or
// under another process's lock, and its durability when the process is killed.

#include "engine/core/Log.h"
#include "engine/store/DocumentSettingsStore.h"
#include "engine/store/MemorySettingsStore.h"
#include "support/TempDir.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#ifdef BLOCKPARK_HAS_SQLITE
#include "engine/store/SqliteSettingsStore.h"

#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

#ifdef BLOCKPARK_HAS_SQLITE
// Binary mode keeps each byte as it is on disk, which the byte-for-byte comparisons below depend
// on. A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
#endif

// Keeps the order in which Entries() lists them, so a comparison with a vector checks the order as
// well as the set of keys.
std::vector<std::string> Keys(const SettingsStore& store) {
    std::vector<std::string> keys;
    for (const auto& entry : store.Entries())
        keys.push_back(entry.Key);
    return keys;
}

// ---------------------------------------------------------------------------------------------
// One suite, both backends. Reopen() is a no-op in memory and closes and reopens the SQLite file,
// so every check made after it also shows that the file kept the values.

struct MemoryBackend {
    std::unique_ptr<SettingsStore> store = MakeMemorySettingsStore();
    void Reopen() {}
};

// The browser's store on a place that keeps one text; reopening reads the text back.
struct DocumentBackend {
    // Empty until the first write. It must stay declared before `store`: members are initialized
    // in this order, and the initializer of `store` calls Open(), whose callbacks use this member.
    std::optional<std::string> text;
    std::unique_ptr<SettingsStore> store = Open();
    std::unique_ptr<SettingsStore> Open() {
        // The callbacks hold `this`, so the backend must stay at one address while its store
        // lives. The third member, which Place below fills to receive texts set aside, is left
        // empty because this suite never puts an unreadable text in the place.
        return std::make_unique<DocumentSettingsStore>(DocumentStorage{[this] { return text; },
                                                                       [this](const std::string& document) {
                                                                           text = document;
                                                                           return true;
                                                                       },
                                                                       {}});
    }
    void Reopen() {
        // The old store goes first, so anything it still does to the text is done before the new
        // one reads it. A plain assignment would build the new store while the old one was alive.
        store.reset();
        store = Open();
    }
};

#ifdef BLOCKPARK_HAS_SQLITE
struct SqliteBackend {
    // Declared first and so destroyed last: `path` is built from it, and the store has closed its
    // file before the folder object goes.
    TempDir dir;
    std::string path = dir / "settings.db";
    std::unique_ptr<SettingsStore> store = OpenSqliteSettingsStore(path);
    void Reopen() {
        // Closing before opening matters: assigning alone would open a second connection while the
        // first one still had the file and perhaps unwritten changes.
        store.reset();
        store = OpenSqliteSettingsStore(path);
    }
};
#endif

// GoogleTest builds a new fixture for each test, so each starts with an empty backend of its own.
// Store() refers to the current store object, which Reopen() destroys in the document and SQLite
// backends; a reference taken earlier must not be used after Reopen().
template <class Backend> class StoreBackends : public ::testing::Test {
protected:
    SettingsStore& Store() { return *m_backend.store; }
    void Reopen() { m_backend.Reopen(); }

private:
    Backend m_backend;
};

// GoogleTest puts the returned name in the test name, as in StoreBackends/Memory. A type that is
// neither of the two tested for is called "Sqlite", so another backend needs a branch of its own
// here. SqliteBackend cannot be named in the test, because the type does not exist without
// BLOCKPARK_HAS_SQLITE.
struct BackendNames {
    template <class T> static std::string GetName(int) {
        return std::is_same_v<T, MemoryBackend>     ? "Memory"
               : std::is_same_v<T, DocumentBackend> ? "Document"
                                                    : "Sqlite";
    }
};

#ifdef BLOCKPARK_HAS_SQLITE
using Backends = ::testing::Types<MemoryBackend, DocumentBackend, SqliteBackend>;
#else
using Backends = ::testing::Types<MemoryBackend, DocumentBackend>;
#endif
TYPED_TEST_SUITE(StoreBackends, Backends, BackendNames);

TYPED_TEST(StoreBackends, EmptyStoreAnswersDefaults) {
    SettingsStore& store = this->Store();
    EXPECT_FALSE(store.HasKey("LevelNum"));
    EXPECT_EQ(store.GetInt("LevelNum"), 0);
    EXPECT_EQ(store.GetInt("LevelNum", 7), 7);
    EXPECT_EQ(store.GetString("UserName"), "");
    EXPECT_EQ(store.GetString("UserName", "guest"), "guest");
    // Checked after the reads, so it also shows that asking for a missing key, with or without a
    // default, does not create an entry.
    EXPECT_TRUE(store.Entries().empty());
}

TYPED_TEST(StoreBackends, IntegersRoundTrip) {
    const std::vector<std::pair<std::string, int32_t>> cases = {
        {"zero", 0}, {"one", 1}, {"minus", -1}, {"min", INT32_MIN}, {"max", INT32_MAX}, {"level", 1234567}};
    for (const auto& [key, value] : cases)
        this->Store().SetInt(key, value);
    // Pass 0 reads what the running store holds and pass 1 what came back after reopening. The
    // other two-pass loops in this suite work the same way; the Reopen() that ends pass 1 has no
    // checks after it.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [key, value] : cases) {
            EXPECT_TRUE(this->Store().HasKey(key)) << key;
            // The default 42 is none of the stored values, so a lost entry cannot look like a kept
            // one. With the default of 0, a lost "zero" would go unnoticed.
            EXPECT_EQ(this->Store().GetInt(key, 42), value) << key;
        }
        this->Reopen();
    }
}

TYPED_TEST(StoreBackends, StringsRoundTrip) {
    // The texts are picked for what could cut or change them on the way: quotes and SQL, bytes
    // above 0x7F, great length. The "nul" case gives its length of 3 explicitly, since building
    // the string from the literal alone would stop at the zero byte and leave just "a".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"name", "Player One"},
        {"number-like", "123"}, // stays a string: reading it as an integer gives the default
        {"unicode", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x9A\x97"},
        {"quotes", "it's \"quoted\"; DROP TABLE settings; --"},
        {"nul", std::string("a\0b", 3)},
        {"long", std::string(100000, 'x')}};
    for (const auto& [key, value] : cases)
        this->Store().SetString(key, value);
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [key, value] : cases) {
            EXPECT_EQ(this->Store().GetString(key, "default"), value) << key;
            EXPECT_EQ(this->Store().GetInt(key, -5), -5) << key;
        }
        this->Reopen();
    }
}

// Covers both directions, integer to string and string to integer. A key has one entry whatever
// its type, so four writes to two keys must leave two entries.
TYPED_TEST(StoreBackends, SettingTheOtherTypeReplacesTheEntry) {
    SettingsStore& store = this->Store();
    store.SetInt("key", 5);
    store.SetString("key", "five");
    store.SetString("other", "text");
    store.SetInt("other", 9);
    for (int pass = 0; pass < 2; ++pass) {
        // Fetched anew in each pass, because Reopen() may have destroyed the object that `store`
        // above refers to.
        SettingsStore& s = this->Store();
        EXPECT_EQ(s.GetString("key"), "five");
        EXPECT_EQ(s.GetInt("key", -1), -1);
        EXPECT_EQ(s.GetInt("other"), 9);
        EXPECT_EQ(s.GetString("other", "none"), "none");
        const auto entries = s.Entries();
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].Key, "key");
        // std::get throws when the variant holds the other type, so this checks the stored type
        // along with the value.
        EXPECT_EQ(std::get<std::string>(entries[0].Value), "five");
        EXPECT_EQ(entries[1].Key, "other");
        EXPECT_EQ(std::get<int32_t>(entries[1].Value), 9);
        this->Reopen();
    }
}

TYPED_TEST(StoreBackends, WrongTypeReadGivesTheDefault) {
    this->Store().SetInt("coins", 100);
    this->Store().SetString("name", "bob");
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(this->Store().GetString("coins", "d"), "d");
        EXPECT_EQ(this->Store().GetString("coins"), "");
        EXPECT_EQ(this->Store().GetInt("name", 3), 3);
        // An entry of the other type still counts as present: HasKey() looks at the key alone,
        // while the typed getters fall back to their default.
        EXPECT_TRUE(this->Store().HasKey("coins"));
        this->Reopen();
    }
}

TYPED_TEST(StoreBackends, LaterWriteWins) {
    for (int32_t i = 0; i < 10; ++i)
        this->Store().SetInt("count", i);
    this->Reopen();
    EXPECT_EQ(this->Store().GetInt("count"), 9);
    EXPECT_EQ(this->Store().Entries().size(), 1u);
}

// The order is by unsigned byte value: "B" is 0x42, "_" is 0x5F, "a" is 0x61, and the two-byte
// character starts with 0xC3, so it comes last. Comparing signed chars would put it first. The
// empty key is an ordinary key and sorts before the rest, and a prefix such as "a" comes before
// "a0".
TYPED_TEST(StoreBackends, EntriesAreOrderedByKeyBytes) {
    for (const char* key : {"b", "\xC3\xA4", "a1", "B", "a", "", "a0", "_"})
        this->Store().SetInt(key, 1);
    const std::vector<std::string> expected = {"", "B", "_", "a", "a0", "a1", "b", "\xC3\xA4"};
    EXPECT_EQ(Keys(this->Store()), expected);
    this->Reopen();
    EXPECT_EQ(Keys(this->Store()), expected);
}

TYPED_TEST(StoreBackends, DeleteKeyRemovesOnlyThatKey) {
    this->Store().SetInt("a", 1);
    this->Store().SetString("b", "two");
    this->Store().SetInt("c", 3);
    this->Store().DeleteKey("b");
    // Deleting a key that does not exist must leave the other entries alone; the key list below
    // would show a difference.
    this->Store().DeleteKey("missing");
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_FALSE(this->Store().HasKey("b"));
        EXPECT_EQ(this->Store().GetString("b", "gone"), "gone");
        EXPECT_EQ(Keys(this->Store()), (std::vector<std::string>{"a", "c"}));
        this->Reopen();
    }
}

TYPED_TEST(StoreBackends, DeleteAllEmptiesTheStoreAndWritesGoOn) {
    for (int i = 0; i < 20; ++i)
        this->Store().SetInt("key" + std::to_string(i), i);
    this->Store().DeleteAll();
    EXPECT_TRUE(this->Store().Entries().empty());
    // Reopened before anything new is written, so the emptiness seen next comes from the deletion
    // itself having been stored, not from a later write replacing the old contents.
    this->Reopen();
    EXPECT_TRUE(this->Store().Entries().empty());
    this->Store().SetString("after", "yes");
    this->Reopen();
    EXPECT_EQ(Keys(this->Store()), std::vector<std::string>{"after"});
}

TYPED_TEST(StoreBackends, AGroupIsReadAtOnceAndKeptWhole) {
    SettingsStore& store = this->Store();
    store.SetInt("Coins", 1000);
    {
        SettingsGroup purchase(store);
        store.SetInt("Coins", 900);
        {
            SettingsGroup inner(store);
            store.SetString("UnlockedSkin", "4");
        }
        EXPECT_EQ(store.GetString("UnlockedSkin"), "4") << "reads see a change at once";
        store.SetInt("Page1BuyCount", 1);
        EXPECT_EQ(store.GetInt("Coins"), 900);
    }
    this->Reopen();
    EXPECT_EQ(this->Store().GetInt("Coins"), 900);
    EXPECT_EQ(this->Store().GetString("UnlockedSkin"), "4");
    EXPECT_EQ(this->Store().GetInt("Page1BuyCount"), 1);
}

// ---------------------------------------------------------------------------------------------
// The document store's place: refusals, damage, entries of other types.

struct Place {
    // No value means that nothing was ever stored, which differs from a stored text that cannot be
    // read.
    std::optional<std::string> text;
    bool refuse = false;
    // Counts attempts, refused ones included, because it goes up before `refuse` is looked at.
    int writes = 0;
    std::vector<std::string> asides;
    // The callbacks point back at this object, so a Place must outlive the stores opened on it and
    // must not move. Calling it again gives another store access to the same text, which is how a
    // test reopens.
    DocumentStorage Storage() {
        return {[this] { return text; },
                [this](const std::string& document) {
                    ++writes;
                    // Leaves `text` as it was, so a refusing place still holds the last document
                    // it accepted.
                    if (refuse) return false;
                    text = document;
                    return true;
                },
                [this](const std::string& document) { asides.push_back(document); }};
    }
};

size_t Warnings(const LogCapture& log) {
    size_t n = 0;
    for (const LogLine& line : log.Lines())
        n += line.Level == LogLevel::Warning;
    return n;
}

// Follows one store through accepted, refused, accepted and again refused writes. The warning
// belongs to the change from working to refusing, not to each lost write.
TEST(StoreDocument, ARefusingPlaceLogsOnceKeepsPlayingFromMemoryAndCatchesUpWhenItTakesWritesAgain) {
    Place place;
    DocumentSettingsStore store(place.Storage());
    store.SetInt("LevelNum", 2);
    place.refuse = true;
    // Starts after the accepted write and just before the first refusal, so the counts below cover
    // only what the refusals log.
    LogCapture log;
    store.SetInt("LevelNum", 3);
    store.SetString("Skin", "car4");
    store.DeleteKey("LevelNum");
    store.SetInt("LevelNum", 4);
    EXPECT_EQ(Warnings(log), 1u);
    EXPECT_TRUE(log.Contains("refused a write", LogLevel::Warning));
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("LevelNum"), 4);
    EXPECT_EQ(store.GetString("Skin"), "car4");
    // Four changes were refused, yet the place still has the document from before them, whole and
    // unmixed.
    EXPECT_EQ(place.text, R"({"LevelNum":2})");

    place.refuse = false;
    // One change is enough to catch up, because the whole document is written each time: the new
    // Coins goes out together with the LevelNum of 4 and the Skin that had existed only in memory.
    store.SetInt("Coins", 10);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(place.text, R"({"Coins":10,"LevelNum":4,"Skin":"car4"})");
    place.refuse = true;
    store.SetInt("Coins", 11);
    EXPECT_EQ(Warnings(log), 2u) << "a new refusal after a write went through is told again";
}

TEST(StoreDocument, AGroupIsWrittenAsOneDocumentWhenItEnds) {
    Place place;
    DocumentSettingsStore store(place.Storage());
    {
        SettingsGroup purchase(store);
        store.SetInt("Coins", 900);
        {
            SettingsGroup inner(store);
            store.SetString("UnlockedSkin", "4");
        }
        EXPECT_EQ(place.writes, 0) << "the inner group's end is not the outer one's";
        store.SetInt("Page1BuyCount", 1);
    }
    EXPECT_EQ(place.writes, 1);
    EXPECT_EQ(place.text, R"({"Coins":900,"Page1BuyCount":1,"UnlockedSkin":"4"})");
    { SettingsGroup empty(store); }
    EXPECT_EQ(place.writes, 1) << "a group without changes writes nothing";
}

TEST(StoreDocument, DeletingAMissingKeyWritesNothing) {
    Place place;
    DocumentSettingsStore store(place.Storage());
    store.DeleteKey("absent");
    // `writes` counts refused attempts too, so zero means that the store did not even try.
    EXPECT_EQ(place.writes, 0);
}

// One case for StoreDocumentText: a text found in the place when the store opens, and what must
// come of it.
struct StoredText {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits or underscores.
    const char* Name;
    // An empty text stands for a place with nothing stored; the test then leaves the optional
    // without a value.
    const char* Text;
    // False when the text as a whole is rejected and must be handed to the aside callback. A
    // document with some entries of unsupported types still counts as readable.
    bool Readable;
    // In byte order, as Entries() gives them: "hi" comes before "lo" although the text has them
    // the other way round.
    std::vector<std::string> Keys; // what the store holds after opening it
    size_t Warnings;
};

// In OtherTypesSkipped, 2147483648 is one more than INT32_MAX, so "big" is dropped like the
// fraction, boolean, null, array and object beside it: six entries skipped, "k" kept, and a single
// warning for all of them. Truncated shows that a broken text is not read in part: its complete
// "a" entry is not taken over either.
const StoredText kStoredTexts[] = {
    {"Nothing", "", true, {}, 0},
    {"Object", R"({"a":1,"b":"two","c":"3"})", true, {"a", "b", "c"}, 0},
    {"IntegerLimits", R"({"lo":-2147483648,"hi":2147483647})", true, {"hi", "lo"}, 0},
    {"OtherTypesSkipped",
     R"({"big":2147483648,"f":1.5,"t":true,"n":null,"l":[1],"o":{},"k":5})",
     true,
     {"k"},
     1},
    {"Truncated", R"({"a":1,"b":)", false, {}, 1},
    {"NotAnObject", R"([1,2])", false, {}, 1},
    {"NotJson", "LevelNum=4", false, {}, 1},
};

class StoreDocumentText : public ::testing::TestWithParam<StoredText> {};

TEST_P(StoreDocumentText, OpensWithWhatItCanReadAndSetsDamageAside) {
    const StoredText& c = GetParam();
    Place place;
    if (*c.Text) place.text = c.Text;
    // Capturing begins before the store is constructed, since the warnings counted here are logged
    // while it opens.
    LogCapture log;
    DocumentSettingsStore store(place.Storage());
    EXPECT_EQ(Keys(store), c.Keys);
    EXPECT_EQ(Warnings(log), c.Warnings);
    EXPECT_EQ(place.asides, c.Readable ? std::vector<std::string>{} : std::vector<std::string>{c.Text});
    // The first change writes a whole, readable document that keeps what was read.
    store.SetInt("z", 1);
    MemorySettingsStore back;
    // Starts at a value no count can have, so the check for 0 below also fails if Parse() does not
    // set it.
    int skipped = -1;
    ASSERT_TRUE(DocumentSettingsStore::Parse(*place.text, back, skipped));
    // The rewritten document holds only entries the store understands. After OtherTypesSkipped it
    // has "k" and "z", and the six other entries are gone from it.
    EXPECT_EQ(skipped, 0);
    std::vector<std::string> expected = c.Keys;
    // Appending keeps the list sorted only because "z" sorts after each key in the table. A new
    // case with a later key would need its own order.
    expected.push_back("z");
    EXPECT_EQ(Keys(back), expected);
}

INSTANTIATE_TEST_SUITE_P(Store, StoreDocumentText, ::testing::ValuesIn(kStoredTexts),
                         [](const auto& info) { return std::string(info.param.Name); });

// JSON itself must carry the type: -7 is written as a number and "-7" as a string, and neither may
// be read back as the other. The "q" text needs escapes for its quotes and its line break.
TEST(StoreDocument, IntegersAndNumericTextsKeepTheirTypesThroughTheDocument) {
    Place place;
    {
        DocumentSettingsStore store(place.Storage());
        store.SetInt("n", -7);
        store.SetString("s", "-7");
        store.SetString("q", "say \"hi\"\n\u00e9");
    }
    DocumentSettingsStore reopened(place.Storage());
    EXPECT_EQ(reopened.GetInt("n"), -7);
    EXPECT_EQ(reopened.GetString("n", "default"), "default");
    EXPECT_EQ(reopened.GetString("s"), "-7");
    EXPECT_EQ(reopened.GetInt("s", 99), 99);
    EXPECT_EQ(reopened.GetString("q"), "say \"hi\"\n\u00e9");
}

#ifdef BLOCKPARK_HAS_SQLITE
// ---------------------------------------------------------------------------------------------
// The SQLite file.

std::string QueryText(sqlite3* db, const char* sql) {
    std::string result;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        if (const unsigned char* text = sqlite3_column_text(statement, 0))
            result = reinterpret_cast<const char*>(text);
    sqlite3_finalize(statement);
    return result;
}

std::string QueryText(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        result = QueryText(db, sql);
    sqlite3_close(db);
    return result;
}

// Creates the file when it is missing, which the damage cases use to build foreign databases. An
// ASSERT here only leaves this function, so a caller that depends on the result has to look for a
// fatal failure itself.
void Exec(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // Copied before the buffer is freed, and the assertion waits until the connection is closed,
    // because a failing ASSERT returns at once and would leave the file open.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

TEST(StoreSqlite, CreatesTheMissingFolderAndAWalFile) {
    TempDir dir;
    const std::string path = dir / "user/data/blockpark/settings.db";
    {
        SqliteSettingsStore store(path);
        EXPECT_TRUE(store.IsPersistent());
        store.SetInt("LevelNum", 3);
        EXPECT_TRUE(fs::exists(path));
        EXPECT_EQ(QueryText(path, "PRAGMA journal_mode"), "wal");
    }
    // There was no Flush(): the query runs after the store's block has ended, so it also checks
    // that destroying a store writes its pending changes.
    EXPECT_EQ(QueryText(path, "SELECT value FROM settings WHERE key = 'LevelNum'"), "3");
    // The text conversion in QueryText() would hide a number stored as text, so the column's real
    // type is asked for separately.
    EXPECT_EQ(QueryText(path, "SELECT typeof(value) FROM settings WHERE key = 'LevelNum'"), "integer");
}

TEST(StoreSqlite, AFlushedWriteIsVisibleToAnotherConnection) {
    TempDir dir;
    const std::string path = dir / "settings.db";
    SqliteSettingsStore store(path);
    store.SetString("UserName", "ann");
    EXPECT_EQ(store.GetString("UserName"), "ann"); // the game reads it before it is in the file
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(QueryText(path, "SELECT value FROM settings WHERE key = 'UserName'"), "ann");
    store.DeleteKey("UserName");
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(QueryText(path, "SELECT count(*) FROM settings"), "0");
}

TEST(StoreSqlite, ARowOfAnotherTypeIsSkippedNotFatal) {
    TempDir dir;
    const std::string path = dir / "settings.db";
    {
        SqliteSettingsStore store(path);
        store.SetInt("good", 1);
    }
    // Three rows the store cannot represent: a fraction, a blob, and an integer beyond the 32-bit
    // limit of 2147483647. The file itself is sound, so it must not be set aside because of them.
    Exec(path, "INSERT INTO settings VALUES ('real', 1.5), ('blob', x'00ff'), ('big', 5000000000)");
    LogCapture log;
    SqliteSettingsStore store(path);
    EXPECT_EQ(Keys(store), std::vector<std::string>{"good"});
    EXPECT_TRUE(store.DamagedFilePath().empty());
    EXPECT_TRUE(log.Contains("'big'", LogLevel::Warning));
}

// Something other than a file at the path (a folder, a device) is left where it is, neither read
// nor moved aside as damage, and the store still works, in memory.
TEST(StoreSqlite, WhatIsNotAFileIsLeftAloneAndTheStoreLivesInMemory) {
    // Make and StillThere are plain function pointers, so the lambdas given for them cannot
    // capture and get the path as an argument.
    struct Case {
        const char* Name;
        void (*Make)(const std::string& path);
        bool (*StillThere)(const std::string& path);
    };
    const Case cases[] = {
        {"a folder", [](const std::string& path) { fs::create_directories(path); },
         [](const std::string& path) { return fs::is_directory(path); }},
        {"a device (reads as endless zeros)",
         [](const std::string& path) { fs::create_symlink("/dev/zero", path); },
         [](const std::string& path) {
             // Looks at the link itself instead of following it, so a link that was replaced or
             // pointed elsewhere is noticed.
             return fs::is_symlink(path) && fs::read_symlink(path) == "/dev/zero";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        const std::string path = dir / "settings.db";
        c.Make(path);
        LogCapture log;
        SqliteSettingsStore store(path);
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_TRUE(c.StillThere(path));
        EXPECT_TRUE(store.DamagedFilePath().empty());
        EXPECT_FALSE(fs::exists(store.DamagedFilePath()));
        EXPECT_TRUE(log.Contains(path, LogLevel::Error));
        store.SetInt("a", 1);
        store.SetString("b", "x");
        EXPECT_EQ(store.GetInt("a"), 1);
        EXPECT_EQ(Keys(store), (std::vector<std::string>{"a", "b"}));
        // Lists the whole folder rather than testing for known names, so a journal file or an
        // aside copy under any name makes the check fail.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"settings.db"}) << "something was moved aside or created";
    }
}

// Runs `body` in a child process that cannot write where the test's user can: as root (who may
// write anywhere), the child first becomes the unprivileged user "nobody". The body answers a
// problem, or an empty text when every check held.
std::string RunUnprivileged(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    const pid_t child = fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        close(fds[0]);
        std::string problem;
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            // The group has to change first: after setuid() the process is no longer root and may
            // not switch its group.
            if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
                problem = "cannot become nobody";
        }
        if (problem.empty()) problem = body();
        const ssize_t written = write(fds[1], problem.data(), problem.size());
        // Leaves without running the exit handlers, static destructors and buffered output that
        // the child inherited from the test program. An empty answer writes 0 bytes, equals its
        // size and exits with 0.
        _exit(written == ssize_t(problem.size()) ? 0 : 1);
    }
    // The parent's copy of the write end must be closed, or read() below would never report the
    // end of the data after the child is gone.
    close(fds[1]);
    std::string problem;
    char buffer[512];
    // The pipe is drained before waitpid(): a child with more to say than the pipe holds would
    // block in write() while the parent waited for it to exit.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        problem.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child that crashed may have written nothing, which would look like success. Adding the
    // status makes the answer non-empty for a signal or a non-zero exit code.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        problem += " (child status " + std::to_string(status) + ")";
    return problem;
}

// A store the game may read but not write: it goes on from what the file holds, in memory, says so
// once, and leaves the file as it was.
TEST(StoreSqlite, AFileThatCannotBeWrittenIsReadAndPlayedOnInMemory) {
    struct Case {
        const char* Name;
        mode_t FileMode, FolderMode;
    };
    // The first case forbids writing the file itself. In the second the file could be written, but
    // its folder accepts no new files, and SQLite needs to create its journal or WAL files there.
    const Case cases[] = {{"read-only file", 0444, 0777}, {"read-only folder", 0666, 0555}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        const fs::path folder = dir.Path() / "data";
        const std::string path = (folder / "settings.db").string();
        {
            SqliteSettingsStore store(path);
            store.SetInt("LevelNum", 9);
            store.SetString("UserName", "ann");
        }
        const std::string before = ReadFile(path);
        // The child may run as another user, who needs search permission on the outer folder to
        // reach the file at all.
        ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
        ASSERT_EQ(chmod(path.c_str(), c.FileMode), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.FolderMode), 0);

        const std::string problem = RunUnprivileged([&]() -> std::string {
            Log::SetEcho(false);
            LogCapture log;
            SqliteSettingsStore store(path);
            if (store.GetInt("LevelNum") != 9 || store.GetString("UserName") != "ann")
                return "started from level " + std::to_string(store.GetInt("LevelNum"));
            if (!store.IsReadOnly() || store.IsPersistent()) return "not marked read-only";
            store.SetInt("LevelNum", 10);
            store.SetInt("LevelNum", 11);
            if (store.GetInt("LevelNum") != 11) return "the game does not play on in memory";
            // Counted over opening and two writes: the message must appear exactly once, neither
            // missing nor repeated for each change.
            int saying = 0;
            for (const LogLine& line : log.Lines())
                saying += line.Text.find("progress will not be saved") != std::string::npos;
            if (saying != 1) return "said " + std::to_string(saying) + " times that progress is not saved";
            if (!store.DamagedFilePath().empty()) return "set aside as damaged";
            return "";
        });
        EXPECT_EQ(problem, "");
        // Gives the folder its write permission back, so that its contents can be deleted again.
        // The file keeps the mode the case gave it.
        ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
        // Compared before the next line opens the file again, so any difference could only come
        // from the child.
        EXPECT_EQ(ReadFile(path), before);
        EXPECT_EQ(SqliteSettingsStore(path).GetInt("LevelNum"), 9);
    }
}

// Another process holds the write lock for longer than a write waits: the change is kept, in
// order with those after it, said once, and written when the lock is gone.
TEST(StoreSqlite, AWriteRefusedByAnotherProcesssLockIsKeptAndWrittenLater) {
    TempDir dir;
    const std::string path = dir / "settings.db";
    SqliteSettingsStore::Options options;
    options.BusyTimeoutMs = 20;
    options.RetryMs = 60000; // only a new change or Flush() tries again
    SqliteSettingsStore store(path, options);
    store.SetInt("LevelNum", 4);
    ASSERT_TRUE(store.Flush());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    store.SetInt("LevelNum", 5);
    store.SetString("Skin", "red");
    EXPECT_FALSE(store.Flush());
    store.SetInt("LevelNum", 6);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(store.GetInt("LevelNum"), 6);
    int errors = 0;
    for (const LogLine& line : log.Lines())
        errors += line.Level == LogLevel::Error;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(store.DamagedFilePath().empty());
    // Read through the lock holder itself: once the lock is gone the writer may take a retry that
    // is still asked for, so what the file holds then depends on timing.
    EXPECT_EQ(QueryText(other, "SELECT value FROM settings WHERE key = 'LevelNum'"), "4");
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(log.Contains("works again", LogLevel::Info));
    sqlite3_close(other);
    EXPECT_EQ(QueryText(path, "SELECT value FROM settings WHERE key = 'LevelNum'"), "6");
    EXPECT_EQ(QueryText(path, "SELECT value FROM settings WHERE key = 'Skin'"), "red");
}

// ---------------------------------------------------------------------------------------------
// Damage: each kind is set aside with an error line naming both paths; the store starts empty,
// works, and keeps what is written next.

struct Damage {
    // Used as the test name's suffix, so it must be unique and free of spaces and punctuation
    // other than underscores.
    const char* Name;
    void (*Make)(const std::string& path);
};

// Replaces the whole content and creates the file if it is missing; it writes nothing beside it,
// so a -wal file has to be made separately.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// 400 values of 200 bytes are 80000 bytes, about twenty pages of 4096, so damage can hit pages
// well beyond the first. The store is destroyed on return, leaving the file closed for the caller
// to spoil.
void MakeFilledStore(const std::string& path) {
    SqliteSettingsStore store(path);
    for (int i = 0; i < 400; ++i)
        store.SetString("key" + std::to_string(i), std::string(200, char('a' + i % 26)));
}

// The cases run from files that are no database at all to sound databases that are not this
// store's. All must end the same way, so a new kind of damage needs only an entry here.
const Damage kDamages[] = {
    {"Garbage",
     [](const std::string& path) {
         WriteBytes(path, "this is not a database\n" + std::string(5000, '\x7f'));
     }},
    {"GarbageWithStaleWal",
     [](const std::string& path) {
         WriteBytes(path, std::string(8192, '\x01'));
         WriteBytes(path + "-wal", std::string(4096, '\x02'));
     }},
    {"TruncatedHeader", [](const std::string& path) { WriteBytes(path, "SQLite format 3"); }},
    {"AnotherProgramsDatabase",
     [](const std::string& path) {
         Exec(path, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('x', 1)");
     }},
    {"WrongSchema",
     [](const std::string& path) {
         // The table has the name the store uses but lacks the `value` column, so checking for the
         // table's name alone would not be enough to refuse it.
         Exec(path, "CREATE TABLE settings (key TEXT PRIMARY KEY, number INTEGER, text TEXT);"
                    "PRAGMA application_id = 1114329171; PRAGMA user_version = 1;");
     }},
    {"NewerSchemaVersion",
     [](const std::string& path) {
         MakeFilledStore(path);
         // Nothing in this file is broken; only the version number is raised. A file with a higher
         // version is set aside rather than read or overwritten.
         Exec(path, "PRAGMA user_version = 2");
     }},
    {"CorruptPages",
     [](const std::string& path) {
         MakeFilledStore(path);
         std::string bytes = ReadFile(path);
         // Makes sure that there are pages to spoil after the first. The data is in the main file
         // by now, because SQLite moves the WAL into it when the last connection closes.
         ASSERT_GT(bytes.size(), 5u * 4096);
         // Skips the first 4096 bytes, so the header stays intact and the file still looks like a
         // database. After that each 97th byte changes: offset 4096 gets 0xA5, and offset 4193,
         // whose low byte is 0x61, gets 0xC4.
         for (size_t i = 4096; i < bytes.size(); i += 97)
             bytes[i] = char(0xA5 ^ (i & 0xff));
         WriteBytes(path, bytes);
     }},
    {"TruncatedFile",
     [](const std::string& path) {
         MakeFilledStore(path);
         const std::string bytes = ReadFile(path);
         // Half of a whole number of 4096-byte pages ends at a page's edge or its middle. The
         // extra 100 bytes make the cut fall inside a page in both cases.
         WriteBytes(path, bytes.substr(0, bytes.size() / 2 + 100));
     }},
};

class StoreDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(StoreDamage, IsSetAsideAndTheStoreStartsEmpty) {
    TempDir dir;
    const std::string path = dir / "settings.db";
    GetParam().Make(path);
    // An ASSERT that fails inside Make() returns only from there, so the test has to stop itself
    // here instead of going on with a half-made file.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // Read before the store opens, since opening moves the file away and puts a new one at `path`.
    const std::string damagedBytes = ReadFile(path);
    const bool hadWal = fs::exists(path + "-wal");

    LogCapture log;
    std::string aside;
    {
        SqliteSettingsStore store(path);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.Entries().empty());
        aside = store.DamagedFilePath();
        ASSERT_FALSE(aside.empty());
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the name begins with the prefix.
        EXPECT_EQ(aside.rfind(path + ".damaged-", 0), 0u) << aside;
        store.SetInt("LevelNum", 2);
    }
    EXPECT_TRUE(fs::exists(aside));
    EXPECT_EQ(ReadFile(aside), damagedBytes);
    if (hadWal) {
        // The WAL has to move along with its database: SQLite finds it by name, and one left
        // behind would lie beside the new file, to which it does not belong.
        EXPECT_TRUE(fs::exists(aside + "-wal"));
    }
    bool named = false;
    for (const LogLine& line : log.Lines())
        named |= line.Level == LogLevel::Error && line.Text.find(path) != std::string::npos &&
                 line.Text.find(aside) != std::string::npos;
    EXPECT_TRUE(named) << "no error line names both " << path << " and " << aside;

    // Drops the lines about the first opening, so the last check speaks only of the reopening.
    log.Clear();
    SqliteSettingsStore reopened(path);
    EXPECT_TRUE(reopened.DamagedFilePath().empty());
    EXPECT_EQ(reopened.GetInt("LevelNum"), 2);
    // The one entry is LevelNum, so nothing from the damaged file was carried over.
    EXPECT_EQ(reopened.Entries().size(), 1u);
    EXPECT_FALSE(log.Contains("damaged"));
}

INSTANTIATE_TEST_SUITE_P(Store, StoreDamage, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                             return std::string(info.param.Name);
                         });

// The file goes bad under a running game: the next write finds it, the file is set aside, and
// everything the game holds is written into a new file.
TEST(StoreSqlite, DamageFoundByAWriteKeepsEveryValueTheGameHolds) {
    TempDir dir;
    const std::string path = dir / "settings.db";
    SqliteSettingsStore store(path);
    for (int i = 0; i < 400; ++i)
        store.SetString("key" + std::to_string(i), std::string(200, 'v'));
    store.SetInt("LevelNum", 12);
    ASSERT_TRUE(store.Flush());

    // Another connection moves every page into the main file, the pages are overwritten in place,
    // and a header-only write by that connection makes the store drop its page cache.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // TRUNCATE also empties the WAL. Pages still in it would be read from there, and the junk
    // written to the main file would go unnoticed.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        // Opened for both reading and writing, because output alone would truncate the file. The
        // loop overwrites offsets 4096 to 32767, seven pages, and leaves the first page with the
        // header alone.
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        const std::string junk(4096, '\xA5');
        for (int page = 1; page < 8; ++page) {
            file.seekp(std::streamoff(page) * 4096);
            file.write(junk.data(), std::streamsize(junk.size()));
        }
    }
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA user_version = 1", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    LogCapture log;
    store.SetInt("key7", 7);
    // Succeeds although the write ran into the damage, because the recovery, with the new file
    // written, is part of the same flush.
    EXPECT_TRUE(store.Flush());
    ASSERT_FALSE(store.DamagedFilePath().empty()) << "the write did not meet the damage";
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(fs::exists(store.DamagedFilePath()));
    EXPECT_TRUE(log.Contains(store.DamagedFilePath(), LogLevel::Error));
    // 400 strings and LevelNum make 401. Setting key7 to an integer replaced its string and added
    // nothing.
    EXPECT_EQ(store.Entries().size(), 401u);

    store.SetString("after", "recovery");
    // The store stays open while `reopened` reads the same file over a second connection, so the
    // last change must be flushed before that.
    ASSERT_TRUE(store.Flush());
    SqliteSettingsStore reopened(path);
    EXPECT_TRUE(reopened.DamagedFilePath().empty());
    EXPECT_EQ(reopened.Entries().size(), 402u);
    EXPECT_EQ(reopened.GetInt("key7"), 7);
    EXPECT_EQ(reopened.GetInt("LevelNum"), 12);
    EXPECT_EQ(reopened.GetString("key399"), std::string(200, 'v'));
    EXPECT_EQ(reopened.GetString("after"), "recovery");
}

TEST(StoreSqlite, ASecondDamageInTheSameSecondGetsItsOwnAsideName) {
    TempDir dir;
    const std::string path = dir / "settings.db";
    WriteBytes(path, std::string(4096, 'a'));
    // The temporary store is destroyed at the end of this statement, so the file is closed before
    // the next line overwrites it.
    std::string first = SqliteSettingsStore(path).DamagedFilePath();
    WriteBytes(path, std::string(4096, 'b'));
    std::string second = SqliteSettingsStore(path).DamagedFilePath();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    // Both copies are read at the end, to show that the second move did not overwrite the first.
    EXPECT_EQ(ReadFile(first), std::string(4096, 'a'));
    EXPECT_EQ(ReadFile(second), std::string(4096, 'b'));
}

// ---------------------------------------------------------------------------------------------
// Durability: a child process writes, flushes and acknowledges each write through a pipe; the
// parent kills it with SIGKILL right after an acknowledgement, then finds at least that value in
// the file.

bool ReadByte(int fd) {
    pollfd poller{fd, POLLIN, 0};
    for (;;) {
        // An interrupted poll starts over with the full 30 seconds.
        const int ready = poll(&poller, 1, 30000); // a guard against a stuck child, not a wait
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char byte = 0;
        const ssize_t n = read(fd, &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        // A count of 0 means that the writer closed its end, so a dead child gives false at once
        // instead of after the timeout.
        return n == 1;
    }
}

// Forks a child that runs `body` with the writing end of a pipe, kills it with SIGKILL once it has
// written `bytes` bytes to it, and answers its wait status; fails the test when it stopped early.
int KillAfterBytes(const std::function<void(int fd)>& body, int bytes) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    EXPECT_GE(child, 0) << std::strerror(errno);
    if (child == 0) {
        close(fds[0]);
        body(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    int received = 0;
    while (received < bytes && ReadByte(fds[0]))
        ++received;
    kill(child, SIGKILL);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    close(fds[0]);
    EXPECT_EQ(received, bytes) << "the writer stopped early, status " << status;
    return status;
}

// Runs in the forked child and never returns. Exit code 3 means that the store did not open
// soundly, 4 that a flush or an acknowledgement failed, and 0 that the loop ran out before the
// kill; the parent prints the status.
[[noreturn]] void RunWriter(const std::string& path, int round, int acknowledged, int ackFd) {
    Log::SetEcho(false);
    SqliteSettingsStore store(path);
    if (!store.IsPersistent() || !store.DamagedFilePath().empty()) _exit(3);
    store.SetString("round" + std::to_string(round), "done");
    const char byte = 'w';
    // Go on writing past the last acknowledgement without flushing, so the kill lands in the
    // middle of a write.
    for (int i = 1; i < 1000000; ++i) {
        // Step 17 of round 2 gives 2000017. As `i` stays below 1000000, each round has a range of
        // its own, and round 9 still fits in 32 bits.
        store.SetInt("counter", round * 1000000 + i);
        store.SetString("text", std::to_string(i));
        // The byte goes out only after Flush() succeeded, so each byte the parent receives stands
        // for a step that is already in the file. For later steps the first condition is false and
        // neither call is made.
        if (i <= acknowledged && (!store.Flush() || write(ackFd, &byte, 1) != 1)) _exit(4);
    }
    _exit(0);
}

TEST(StoreSqlite, AFlushedWriteSurvivesSigkillAndNoneIsTorn) {
    TempDir dir;
    const std::string path = dir / "settings.db";
    const int acknowledgements[] = {1, 2, 17, 50, 120, 200, 300, 300, 300, 300};
    for (int round = 0; round < int(std::size(acknowledgements)); ++round) {
        const int acknowledged = acknowledgements[round];
        const int status =
            KillAfterBytes([&](int ackFd) { RunWriter(path, round, acknowledged, ackFd); }, acknowledged);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        LogCapture log;
        SqliteSettingsStore store(path);
        EXPECT_TRUE(store.DamagedFilePath().empty());
        EXPECT_FALSE(log.Contains("settings store", LogLevel::Error));
        const int32_t counter = store.GetInt("counter");
        EXPECT_GE(counter, round * 1000000 + acknowledged) << "round " << round;
        EXPECT_LT(counter, (round + 1) * 1000000) << "round " << round;
        // The string written after the integer is either the same step's or the one before.
        const int text = std::stoi(store.GetString("text", "0"));
        EXPECT_TRUE(text == counter - round * 1000000 || text == counter - round * 1000000 - 1) << text;
        for (int earlier = 0; earlier <= round; ++earlier)
            EXPECT_EQ(store.GetString("round" + std::to_string(earlier)), "done") << earlier;
    }
}

// Pays and grants in one group, over and over: the first purchases flushed, then a byte every 64
// without waiting for the file, so that the kill lands while the writer is busy. Wherever it
// lands, the file holds every part of a purchase or none.
[[noreturn]] void RunPurchases(const std::string& path, int acknowledged, int ackFd) {
    Log::SetEcho(false);
    SqliteSettingsStore store(path);
    if (!store.IsPersistent()) _exit(3);
    const char byte = 'p';
    for (int i = 1; i < 1000000; ++i) {
        {
            SettingsGroup purchase(store);
            store.SetInt("Coins", -i);
            store.SetString("Unlocked", std::to_string(i));
            store.SetInt("BuyCount", i);
        }
        if (i <= acknowledged && (!store.Flush() || write(ackFd, &byte, 1) != 1)) _exit(4);
        if (i > acknowledged && i % 64 == 0 && write(ackFd, &byte, 1) != 1) _exit(4);
    }
    _exit(0);
}

TEST(StoreSqlite, AGroupSurvivesSigkillWholeOrNotAtAll) {
    const int acknowledgements[] = {1, 3, 10, 40, 100, 100, 200, 200, 300, 300};
    for (int round = 0; round < int(std::size(acknowledgements)); ++round) {
        SCOPED_TRACE(round);
        TempDir dir;
        const std::string path = dir / "settings.db";
        KillAfterBytes([&](int ackFd) { RunPurchases(path, acknowledgements[round], ackFd); },
                       acknowledgements[round] + 1 + round % 4);

        SqliteSettingsStore store(path);
        const int32_t count = store.GetInt("BuyCount");
        EXPECT_GE(count, acknowledgements[round]);
        EXPECT_EQ(store.GetInt("Coins"), -count);
        EXPECT_EQ(store.GetString("Unlocked"), std::to_string(count));
    }
}

#endif

// ---------------------------------------------------------------------------------------------
// The Settings facade.

class StoreSettings : public ::testing::Test {
protected:
    // The installed store is shared by the whole process and held as a pointer. Without this a
    // test could leave its store, perhaps already destroyed, to the next one.
    void TearDown() override { Settings::Use(nullptr); }
};

TEST_F(StoreSettings, FallsBackToAPrivateMemoryStore) {
    Settings::Use(nullptr);
    EXPECT_FALSE(Settings::HasKey("x"));
    Settings::SetInt("x", 4);
    EXPECT_EQ(Settings::GetInt("x"), 4);
    // Exactly one entry shows that the private store was empty when the test began.
    EXPECT_EQ(Settings::Store().Entries().size(), 1u);
}

TEST_F(StoreSettings, UsesTheInstalledStoreAndGoesBackToAnEmptyPrivateOne) {
    Settings::SetString("private", "p");
    MemorySettingsStore mine;
    Settings::Use(&mine);
    // Compares addresses: Settings must use the caller's store itself, not a copy, so that the
    // caller can read the values from `mine`.
    EXPECT_EQ(&Settings::Store(), &mine);
    EXPECT_FALSE(Settings::HasKey("private"));
    Settings::SetString("name", "n");
    Settings::SetInt("level", 3);
    Settings::DeleteKey("level");
    EXPECT_EQ(mine.GetString("name"), "n");
    EXPECT_FALSE(mine.HasKey("level"));
    Settings::Use(nullptr);
    EXPECT_NE(&Settings::Store(), &mine);
    EXPECT_FALSE(Settings::HasKey("name"));
    // The value went into the private store before `mine` was installed. It does not come back, so
    // going back to the private store starts it empty.
    EXPECT_FALSE(Settings::HasKey("private"));
    Settings::SetInt("a", 1);
    Settings::DeleteAll();
    EXPECT_TRUE(Settings::Store().Entries().empty());
}

} // namespace
} // namespace engine
