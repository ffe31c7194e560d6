// The SQLite store on disk: written through at once, sound after a restart,
// damaged files moved aside, and no completed write lost to a killed process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>

#include "TempDir.h"
#include "platform/store/Prefs.h"
#include "platform/store/SqlitePrefsStore.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

struct Messages {
    std::vector<std::pair<LogLevel, std::string>> lines;
    PrefsReporter Reporter() {
        return [this](LogLevel level, const std::string& text) { lines.emplace_back(level, text); };
    }
};

// A second, plain connection that looks at the file as another process would.
class RawDb {
public:
    explicit RawDb(const fs::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db_);
    }
    ~RawDb() { sqlite3_close(db_); }
    // The first column of the first row, as text ("" when there is no row).
    std::string Text(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return out;
        }
        if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return out;
    }
    int Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3* db_ = nullptr;
};

TEST(SqlitePrefsStore, WritesReachTheFileBeforeSetReturns) {
    TempDir dir;
    SqlitePrefsStore store(dir / "prefs.db");
    store.Set("totalGolds", 500);
    store.Set("MusicSensitivity", 0.25f);
    store.Set("name", std::string("Lemo"));

    RawDb other(dir / "prefs.db");
    EXPECT_EQ(other.Text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(other.Text("SELECT value FROM prefs WHERE key = 'totalGolds'"), "500");
    EXPECT_EQ(other.Text("SELECT typeof(value) FROM prefs WHERE key = 'MusicSensitivity'"), "real");
    EXPECT_EQ(other.Text("SELECT value FROM prefs WHERE key = 'name'"), "Lemo");
    store.Delete("name");
    EXPECT_EQ(other.Text("SELECT count(*) FROM prefs WHERE key = 'name'"), "0");
}

TEST(SqlitePrefsStore, ForeignRowsReadAsAbsentAndStayOnDisk) {
    TempDir dir;
    { SqlitePrefsStore store(dir / "prefs.db"); }
    {
        RawDb raw(dir / "prefs.db");
        ASSERT_EQ(raw.Exec("INSERT INTO prefs VALUES ('big', 5000000000), ('blob', x'00ff'), ('null', NULL),"
                           " ('ok', 4)"),
                  SQLITE_OK);
    }
    Messages messages;
    {
        SqlitePrefsStore store(dir / "prefs.db", messages.Reporter());
        EXPECT_EQ(store.All().size(), 1u);
        EXPECT_EQ(std::get<int>(*store.Get("ok")), 4);
        EXPECT_FALSE(store.Get("big"));
        store.Set("ok", 5);  // unrelated writes leave the foreign rows alone
    }
    ASSERT_EQ(messages.lines.size(), 3u);
    for (const char* key : {"\"big\"", "\"blob\"", "\"null\""}) {
        bool named = false;
        for (auto& [level, text] : messages.lines)
            named |= level == LogLevel::Warning && text.find(key) != std::string::npos &&
                     text.find((dir / "prefs.db").string()) != std::string::npos;
        EXPECT_TRUE(named) << key;
    }
    RawDb raw(dir / "prefs.db");
    EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs"), "4");
}

TEST(SqlitePrefsStore, WriteRefusedByTheDiskIsKeptAndRetried) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    SqlitePrefsStore::Options quick;
    quick.busyTimeoutMs = 20;
    Messages messages;
    {
        SqlitePrefsStore store(file, messages.Reporter(), quick);
        RawDb other(file);
        ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);  // another writer holds the lock
        store.Set("totalGolds", 100);
        store.Set("totalGolds", 130);
        EXPECT_EQ(std::get<int>(*store.Get("totalGolds")), 130);  // the game sees its write regardless
        EXPECT_EQ(store.unsavedCount(), 1u);
        ASSERT_EQ(messages.lines.size(), 1u);  // one report per key, not one per write
        EXPECT_NE(messages.lines[0].second.find("\"totalGolds\""), std::string::npos);
        ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);

        store.Set("mode", 1);  // the next write carries the refused one along
        EXPECT_EQ(store.unsavedCount(), 0u);

        ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
        store.Set("Level", 4);
        ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
        EXPECT_EQ(store.unsavedCount(), 1u);
    }  // closing retries what is still unsaved
    SqlitePrefsStore reopened(file);
    EXPECT_EQ(std::get<int>(*reopened.Get("totalGolds")), 130);
    EXPECT_EQ(std::get<int>(*reopened.Get("mode")), 1);
    EXPECT_EQ(std::get<int>(*reopened.Get("Level")), 4);
}

// ---- Damaged files ----------------------------------------------------------

std::string Garbage(std::size_t n) {
    std::string bytes(n, '\0');
    std::uint32_t x = 2463534242u;
    for (char& c : bytes) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = static_cast<char>(x);
    }
    return bytes;
}

// A real store with enough rows to span many pages, cut to half its size.
void WriteTruncatedDatabase(const fs::path& file) {
    {
        SqlitePrefsStore store(file);
        for (int i = 0; i < 3000; ++i) store.Set("key" + std::to_string(i), std::string(40, 'a' + i % 26));
    }
    fs::resize_file(file, fs::file_size(file) / 2);
}

struct DamageCase {
    const char* name;
    std::function<void(const fs::path& file)> damage;
    std::vector<std::string> companions;  // suffixes of files beside it that must move along
};

const DamageCase kDamage[] = {
    {"garbage bytes", [](const fs::path& f) { WriteBytes(f, Garbage(8192)); }, {}},
    {"garbage with its log files",
     [](const fs::path& f) {
         WriteBytes(f, Garbage(4096));
         WriteBytes(f.string() + "-wal", Garbage(1000));
         WriteBytes(f.string() + "-shm", Garbage(32768));
     },
     {"-wal", "-shm"}},
    {"truncated database", WriteTruncatedDatabase, {}},
    {"a folder in its place", [](const fs::path& f) { fs::create_directory(f); }, {}},
};

TEST(SqlitePrefsStore, DamagedFileIsMovedAsideAndAFreshStoreBegins) {
    for (const DamageCase& c : kDamage) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir / "prefs.db";
        c.damage(file);
        const bool wasFile = fs::is_regular_file(file);
        const std::string original = wasFile ? ReadBytes(file) : "";

        Messages messages;
        fs::path aside;
        {
            SqlitePrefsStore store(file, messages.Reporter());
            aside = store.movedAsideTo();
            EXPECT_TRUE(store.All().empty());
            store.Set("mode", 1);
        }
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(aside.parent_path(), dir.path);
        EXPECT_EQ(aside.filename().string().rfind("prefs.db.corrupt-", 0), 0u) << aside;
        if (wasFile) EXPECT_EQ(ReadBytes(aside), original);  // kept as it was, for a look later
        for (const std::string& s : c.companions) EXPECT_TRUE(fs::exists(aside.string() + s)) << s;

        ASSERT_EQ(messages.lines.size(), 1u);
        EXPECT_EQ(messages.lines[0].first, LogLevel::Error);
        EXPECT_NE(messages.lines[0].second.find(file.string() + " is damaged"), std::string::npos)
            << messages.lines[0].second;
        EXPECT_NE(messages.lines[0].second.find(aside.string()), std::string::npos);

        // The fresh store is a sound database that keeps its writes.
        Messages again;
        SqlitePrefsStore reopened(file, again.Reporter());
        EXPECT_TRUE(reopened.movedAsideTo().empty());
        EXPECT_EQ(std::get<int>(*reopened.Get("mode")), 1);
        EXPECT_TRUE(again.lines.empty());
    }
}

TEST(SqlitePrefsStore, SecondDamageInTheSameSecondGetsItsOwnName) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    std::set<fs::path> asides;
    Messages messages;
    for (int i = 0; i < 3; ++i) {
        WriteBytes(file, Garbage(4096 + i));
        SqlitePrefsStore store(file, messages.Reporter());
        asides.insert(store.movedAsideTo());
    }
    EXPECT_EQ(asides.size(), 3u);
    for (const fs::path& p : asides) EXPECT_TRUE(fs::is_regular_file(p)) << p;
}

TEST(SqlitePrefsStore, LockedDatabaseIsLeftAlone) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    {
        SqlitePrefsStore store(file);
        store.Set("totalGolds", 1234);
    }
    auto holder = std::make_unique<RawDb>(file);
    ASSERT_EQ(holder->Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = value"), SQLITE_OK);

    SqlitePrefsStore::Options quick;
    quick.busyTimeoutMs = 50;
    try {
        SqlitePrefsStore store(file, {}, quick);
        FAIL() << "opened a database another connection holds exclusively";
    } catch (const PrefsStoreError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }

    ASSERT_EQ(holder->Exec("COMMIT"), SQLITE_OK);
    holder.reset();
    for (const auto& entry : fs::directory_iterator(dir.path))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
    SqlitePrefsStore after(file);
    EXPECT_EQ(std::get<int>(*after.Get("totalGolds")), 1234);
}

// A whole file in a place that will not take its writes: here another
// program holds its write lock, so it cannot switch to a write-ahead log. The
// game keeps the file as it is and plays on with what it holds.
TEST(SqlitePrefsStore, AWholeFileThatCannotBeWrittenIsKeptAndItsValuesPlayOn) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                               "INSERT INTO prefs VALUES('totalGolds', 1234), ('mode', 1);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    const std::string original = ReadBytes(file);
    auto holder = std::make_unique<RawDb>(file);
    ASSERT_EQ(holder->Exec("BEGIN IMMEDIATE"), SQLITE_OK);

    Messages messages;
    std::shared_ptr<PrefsStore> store = Prefs::OpenProfile(dir.path, messages.Reporter());
    EXPECT_EQ(dynamic_cast<SqlitePrefsStore*>(store.get()), nullptr);
    ASSERT_TRUE(store->Get("totalGolds"));
    EXPECT_EQ(std::get<int>(*store->Get("totalGolds")), 1234);
    ASSERT_EQ(messages.lines.size(), 1u);
    EXPECT_NE(messages.lines[0].second.find("playing on with the 2 saved values it holds"), std::string::npos)
        << messages.lines[0].second;
    EXPECT_NE(messages.lines[0].second.find("will not be saved"), std::string::npos);
    store->Set("totalGolds", 5);  // this session's progress stays in memory

    ASSERT_EQ(holder->Exec("COMMIT"), SQLITE_OK);
    holder.reset();
    EXPECT_EQ(ReadBytes(file), original);
    for (const auto& entry : fs::directory_iterator(dir.path))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
}

// Looking at saved progress never changes it, damaged or not.
TEST(SqlitePrefsStore, ReadingWithoutChangingLeavesEveryFileAsItIs) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    EXPECT_EQ(SqlitePrefsStore::ReadWithoutChanging(file).status, SqlitePrefsStore::ReadStatus::Missing);
    EXPECT_FALSE(fs::exists(file));

    WriteBytes(file, Garbage(4096));
    const SqlitePrefsStore::ReadResult damaged = SqlitePrefsStore::ReadWithoutChanging(file);
    EXPECT_EQ(damaged.status, SqlitePrefsStore::ReadStatus::Damaged) << damaged.reason;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);

    fs::remove(file);
    {
        SqlitePrefsStore store(file);
        store.Set("mode", 3);
    }
    const SqlitePrefsStore::ReadResult read = SqlitePrefsStore::ReadWithoutChanging(file);
    ASSERT_EQ(read.status, SqlitePrefsStore::ReadStatus::Read) << read.reason;
    EXPECT_EQ(std::get<int>(read.values.at("mode")), 3);
    // A cleanly closed database is read without leaving a log or index file behind.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"prefs.db"});
}

// ---- Write-ahead logs left beside the database -------------------------------

// A database in `file` with `key` = `value`, left as a run that ended without
// closing it leaves it: the write in its -wal, with the -shm index beside.
void LeaveUnclosed(const fs::path& file, const char* key, int value) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const std::string sql =
        "PRAGMA journal_mode=WAL; CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
        "PRAGMA wal_checkpoint(TRUNCATE); INSERT OR REPLACE INTO prefs VALUES('" + std::string(key) + "', " +
        std::to_string(value) + ")";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
    ASSERT_TRUE(fs::exists(file.string() + "-shm"));
}

struct LogCase {
    const char* name;
    // Leaves the profile's prefs.db holding mine = 1 and some log beside it;
    // `other` is a scratch path for another database.
    std::function<void(const fs::path& file, const fs::path& other)> arrange;
    bool foreign;            // the log is not the profile's own
    const char* reason;      // in the message when it is not
    int mine;                // what the profile's key reads afterwards
};

// The profile's own database, closed cleanly: mine = 1 and no log.
void ClosedProfile(const fs::path& file) {
    SqlitePrefsStore store(file);
    store.Set("mine", 1);
}

const LogCase kLogCases[] = {
    {"OwnLogOfARunThatDied",
     [](const fs::path& file, const fs::path&) {
         ClosedProfile(file);
         LeaveUnclosed(file, "mine", 5);
     },
     false, "", 5},
    {"AnotherDatabasesLogAlone",
     [](const fs::path& file, const fs::path& other) {
         ClosedProfile(file);
         LeaveUnclosed(other, "mine", 9);
         fs::copy_file(other.string() + "-wal", file.string() + "-wal");
     },
     true, "index file", 1},
    {"AnotherDatabasesLogOverTheOwnOne",
     [](const fs::path& file, const fs::path& other) {
         ClosedProfile(file);
         LeaveUnclosed(file, "mine", 5);
         LeaveUnclosed(other, "mine", 9);
         fs::copy_file(other.string() + "-wal", file.string() + "-wal", fs::copy_options::overwrite_existing);
     },
     true, "another database's log", 1},
    {"NotALog",
     [](const fs::path& file, const fs::path&) {
         ClosedProfile(file);
         WriteBytes(file.string() + "-wal", std::string(4096, 'x'));
     },
     true, "not a write-ahead log", 1},
};

class ForeignLog : public ::testing::TestWithParam<LogCase> {};

// A log that is not the database's own never replaces the profile's keys:
// it is kept aside, whole, with a message naming it; the database's own log
// of a run that died is applied as before.
TEST_P(ForeignLog, IsKeptAsideAndNeverApplied) {
    const LogCase& c = GetParam();
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    fs::create_directory(dir / "elsewhere");
    c.arrange(file, dir / "elsewhere" / "prefs.db");
    const std::string logBytes = ReadBytes(file.string() + "-wal");
    EXPECT_EQ(SqlitePrefsStore::ForeignLogReason(file).empty(), !c.foreign);

    // Read-only first: reads without the foreign log, changes no file.
    std::set<std::string> before;
    for (const auto& e : fs::directory_iterator(dir.path)) before.insert(e.path().filename().string());
    const SqlitePrefsStore::ReadResult read = SqlitePrefsStore::ReadWithoutChanging(file);
    if (c.foreign) {
        ASSERT_EQ(read.status, SqlitePrefsStore::ReadStatus::Read) << read.reason;
        EXPECT_EQ(std::get<int>(read.values.at("mine")), c.mine);
        ASSERT_FALSE(read.warnings.empty());
        EXPECT_NE(read.warnings[0].find(c.reason), std::string::npos) << read.warnings[0];
        std::set<std::string> after;
        for (const auto& e : fs::directory_iterator(dir.path)) after.insert(e.path().filename().string());
        EXPECT_EQ(after, before);
        EXPECT_EQ(ReadBytes(file.string() + "-wal"), logBytes);
    }

    Messages messages;
    {
        SqlitePrefsStore store(file, messages.Reporter());
        EXPECT_EQ(std::get<int>(*store.Get("mine")), c.mine);
        EXPECT_TRUE(store.movedAsideTo().empty());
        store.Set("later", 2);  // the store goes on writing to the profile's own file
    }
    SqlitePrefsStore again(file);
    EXPECT_EQ(std::get<int>(*again.Get("mine")), c.mine);
    EXPECT_EQ(std::get<int>(*again.Get("later")), 2);
    if (!c.foreign) {
        EXPECT_TRUE(messages.lines.empty());
        return;
    }
    ASSERT_EQ(messages.lines.size(), 1u);
    EXPECT_EQ(messages.lines[0].first, LogLevel::Error);
    const std::string& text = messages.lines[0].second;
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    EXPECT_NE(text.find(file.string()), std::string::npos) << text;
    fs::path kept;
    for (const auto& e : fs::directory_iterator(dir.path))
        if (e.path().filename().string().rfind("prefs.db-wal.foreign-", 0) == 0 &&
            e.path().filename().string().find("-shm") == std::string::npos)
            kept = e.path();
    ASSERT_FALSE(kept.empty()) << text;
    EXPECT_NE(text.find(kept.string()), std::string::npos) << text;
    EXPECT_EQ(ReadBytes(kept), logBytes);
}

INSTANTIATE_TEST_SUITE_P(Logs, ForeignLog, ::testing::ValuesIn(kLogCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqlitePrefsStore, OpenProfileUsesPrefsDbInTheFolder) {
    TempDir dir;
    {
        std::shared_ptr<PrefsStore> store = Prefs::OpenProfile(dir.path);
        ASSERT_NE(dynamic_cast<SqlitePrefsStore*>(store.get()), nullptr);
        store->Set("VehicleIndex", 2);
    }
    SqlitePrefsStore again(dir / "prefs.db");
    EXPECT_EQ(std::get<int>(*again.Get("VehicleIndex")), 2);
}

TEST(SqlitePrefsStore, OpenProfileFallsBackToMemoryWhenNoDatabaseCanBeMade) {
    TempDir dir;
    const fs::path missing = dir / "no-such-folder";
    Messages messages;
    std::shared_ptr<PrefsStore> store = Prefs::OpenProfile(missing, messages.Reporter());
    EXPECT_EQ(dynamic_cast<SqlitePrefsStore*>(store.get()), nullptr);
    store->Set("mode", 1);  // the game goes on
    EXPECT_EQ(std::get<int>(*store->Get("mode")), 1);
    ASSERT_EQ(messages.lines.size(), 1u);
    EXPECT_EQ(messages.lines[0].first, LogLevel::Error);
    EXPECT_NE(messages.lines[0].second.find((missing / "prefs.db").string()), std::string::npos);
    EXPECT_NE(messages.lines[0].second.find("will not be saved"), std::string::npos);
    EXPECT_FALSE(fs::exists(missing));
}

// ---- A process killed in the middle of a burst of writes --------------------

// The child writes keys as fast as it can and reports each write once Set has
// returned; the parent kills it mid-burst and then checks every reported write.
TEST(SqlitePrefsStore, KilledWriterLosesNoCompletedWrite) {
    for (auto durability : {SqlitePrefsStore::Durability::ProcessCrash, SqlitePrefsStore::Durability::PowerLoss}) {
        SCOPED_TRACE(durability == SqlitePrefsStore::Durability::ProcessCrash ? "ProcessCrash" : "PowerLoss");
        TempDir dir;
        const fs::path file = dir / "prefs.db";
        int pipefd[2];
        ASSERT_EQ(pipe(pipefd), 0);

        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {  // the writer: never returns into the test runner
            close(pipefd[0]);
            try {
                SqlitePrefsStore::Options options;
                options.durability = durability;
                SqlitePrefsStore store(file, [](LogLevel, const std::string&) {}, options);
                for (int i = 0; i < 1000000; ++i) {
                    store.Set("k" + std::to_string(i), i);
                    store.Set("totalGolds", i);  // one hot key rewritten, as coins are
                    store.Set("s" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
                    if (write(pipefd[1], &i, sizeof i) != sizeof i) _exit(2);
                }
            } catch (...) {
                _exit(3);
            }
            _exit(1);  // only when the parent failed to kill us
        }
        close(pipefd[1]);

        constexpr int kReportsBeforeKill = 300;
        int last = -1;
        int value = 0;
        while (last + 1 < kReportsBeforeKill && read(pipefd[0], &value, sizeof value) == sizeof value) last = value;
        kill(child, SIGKILL);
        while (read(pipefd[0], &value, sizeof value) == sizeof value) last = value;  // writes finished before the kill
        close(pipefd[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own: " << status;
        ASSERT_GE(last, kReportsBeforeKill - 1);

        {
            RawDb raw(file);
            EXPECT_EQ(raw.Text("PRAGMA integrity_check"), "ok");
        }
        Messages messages;
        SqlitePrefsStore store(file, messages.Reporter());
        EXPECT_TRUE(store.movedAsideTo().empty());
        EXPECT_TRUE(messages.lines.empty());
        int missing = 0;
        for (int i = 0; i <= last; ++i) {
            auto k = store.Get("k" + std::to_string(i));
            auto s = store.Get("s" + std::to_string(i));
            missing += !(k && std::get<int>(*k) == i) + !(s && std::get<std::string>(*s).size() == 200);
        }
        EXPECT_EQ(missing, 0) << "of " << last + 1 << " reported writes";
        EXPECT_GE(std::get<int>(*store.Get("totalGolds")), last);
    }
}

}  // namespace
