#include "platform/store/SqlitePrefsStore.h"

#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// Why an open failed, and whether the file itself is damaged (then it is
// moved aside) or the place it lives in is at fault (read-only, full, locked,
// cannot be opened: the file may be whole and must be left alone).
struct OpenFailure {
    std::string reason;
    bool fileAtFault;
};

bool CodeBlamesFile(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
        case SQLITE_ERROR:  // a table of another shape: some other program's database
            return true;
        default:
            return false;
    }
}

// Reads every row of the prefs table into `values`; returns the last step's code.
int ReadRows(sqlite3_stmt* all, const fs::path& file, std::map<std::string, PrefValue, std::less<>>& values,
             std::vector<std::string>& warnings) {
    int rc;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(all, 0)));
        switch (sqlite3_column_type(all, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 v = sqlite3_column_int64(all, 1);
                if (v < INT_MIN || v > INT_MAX) {
                    warnings.push_back("saved progress: key \"" + key + "\" in " + file.string() + " holds " +
                                       std::to_string(v) + ", beyond the int range; it reads as absent");
                    continue;
                }
                values.emplace(std::move(key), static_cast<int>(v));
                break;
            }
            case SQLITE_FLOAT:
                values.emplace(std::move(key), static_cast<float>(sqlite3_column_double(all, 1)));
                break;
            case SQLITE_TEXT: {
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(all, 1));
                values.emplace(std::move(key),
                               std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(all, 1))));
                break;
            }
            default:
                warnings.push_back("saved progress: key \"" + key + "\" in " + file.string() +
                                   " holds no int, float or string; it reads as absent");
        }
    }
    return rc;
}

bool AnyFileExists(const fs::path& file) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(file, ec))) return true;
    for (const char* s : kCompanionSuffixes)
        if (fs::exists(fs::symlink_status(fs::path(file.string() + s), ec))) return true;
    return false;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Renames `file` and its companions to a free "<file>.corrupt-<time>" name.
fs::path MoveAside(const fs::path& file) {
    const std::string base = file.string() + ".corrupt-" + Timestamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 1; AnyFileExists(target); ++n) target = base + "-" + std::to_string(n);

    if (fs::exists(fs::symlink_status(file, ec))) {
        fs::rename(file, target, ec);
        if (ec) throw PrefsStoreError("cannot move the damaged saved-progress database " + file.string() + " to " +
                                      target + ": " + ec.message());
    }
    for (const char* s : kCompanionSuffixes) {
        fs::path from(file.string() + s);
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, target + s, ec);
        if (ec) throw PrefsStoreError("cannot move " + from.string() + " to " + target + s + ": " + ec.message());
    }
    return target;
}

// The first `n` bytes of `file` (fewer when it is shorter).
std::string Head(const fs::path& file, std::size_t n) {
    std::string bytes(n, '\0');
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return {};
    bytes.resize(std::fread(bytes.data(), 1, n, f));
    std::fclose(f);
    return bytes;
}

std::uint32_t BigEndian32(const std::string& b, std::size_t at) {
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}

}  // namespace

std::string SqlitePrefsStore::ForeignLogReason(const fs::path& file) {
    // SQLite applies whatever write-ahead log lies beside a database: nothing
    // in the log names the database it belongs to. A log this database wrote
    // (a run that ended without closing it) comes with the index file SQLite
    // keeps beside it (-shm), holding the same salt as the log's header and
    // written for the same page size. A log without that proof (copied in
    // beside another database, or left from a database that was replaced) is
    // not applied.
    const fs::path wal(file.string() + "-wal");
    const fs::path shm(file.string() + "-shm");
    std::error_code ec;
    if (!fs::is_regular_file(wal, ec)) return {};
    const auto walSize = fs::file_size(wal, ec);
    if (ec || walSize == 0) return {};  // an empty log holds nothing to apply
    const std::string db = Head(file, 100);
    // A damaged database moves aside with its companions whatever they hold.
    if (!db.empty() && db.compare(0, 16, std::string("SQLite format 3\0", 16)) != 0) return {};
    const std::string log = Head(wal, 32);
    if (log.size() < 32) return {};  // shorter than a log header: SQLite reads nothing from it
    const std::uint32_t magic = BigEndian32(log, 0);
    if (magic != 0x377f0682 && magic != 0x377f0683) return "it is not a write-ahead log";
    if (db.size() < 100) return "there is no database for it";
    const std::uint32_t dbPage = (std::uint32_t(std::uint8_t(db[16])) << 8) | std::uint8_t(db[17]);
    if ((dbPage == 1 ? 65536u : dbPage) != BigEndian32(log, 8)) return "it was written for pages of another size";
    const std::string index = Head(shm, 40);
    if (index.size() < 40) return "the index file written with it (" + shm.filename().string() + ") is missing";
    if (index.compare(32, 8, log, 16, 8) != 0)
        return "its header does not match the index file " + shm.filename().string() + " (another database's log)";
    return {};
}

struct SqlitePrefsStore::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* clear = nullptr;

    ~Connection() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_finalize(clear);
        sqlite3_close(db);  // the last connection checkpoints the WAL into the file
    }

    OpenFailure Fail(int rc, const std::string& what) const {
        return {what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)), CodeBlamesFile(rc)};
    }

    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        if (rc != SQLITE_OK) throw Fail(rc, "cannot use its table");
        return stmt;
    }

    // Runs a statement that yields at most one text row; returns that text.
    std::string QueryText(const char* sql, const char* what) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        std::string text;
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                if (const unsigned char* t = sqlite3_column_text(stmt, 0)) text = reinterpret_cast<const char*>(t);
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                rc = SQLITE_OK;
            }
        }
        if (rc != SQLITE_OK) {
            OpenFailure f = Fail(rc, what);
            sqlite3_finalize(stmt);
            throw f;
        }
        sqlite3_finalize(stmt);
        return text;
    }

    void Exec(const char* sql, const char* what) {
        char* err = nullptr;
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            OpenFailure f{std::string(what) + ": " + (err ? err : sqlite3_errstr(rc)), CodeBlamesFile(rc)};
            sqlite3_free(err);
            throw f;
        }
    }
};

fs::path SqlitePrefsStore::KeepForeignLogAside(const fs::path& file) {
    // The log and its index move together to a free "<file>-wal.foreign-<time>".
    const std::string base = file.string() + "-wal.foreign-" + Timestamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 1; fs::exists(fs::symlink_status(target, ec)) || fs::exists(fs::symlink_status(target + "-shm", ec));
         ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(file.string() + "-wal", target, ec);
    if (ec)
        throw PrefsStoreError("cannot move the write-ahead log " + file.string() + "-wal, which is not " +
                              file.string() + "'s own, to " + target + ": " + ec.message());
    const fs::path shm(file.string() + "-shm");
    if (fs::exists(fs::symlink_status(shm, ec))) {
        fs::rename(shm, target + "-shm", ec);
        if (ec) throw PrefsStoreError("cannot move " + shm.string() + " to " + target + "-shm: " + ec.message());
    }
    return target;
}

SqlitePrefsStore::SqlitePrefsStore(fs::path file, PrefsReporter reporter)
    : SqlitePrefsStore(std::move(file), std::move(reporter), Options{}) {}

SqlitePrefsStore::SqlitePrefsStore(fs::path file, PrefsReporter reporter, Options options)
    : PrefsStore(std::move(reporter)), file_(std::move(file)) {
    std::vector<std::string> warnings;
    if (const std::string reason = ForeignLogReason(file_); !reason.empty()) {
        const fs::path kept = KeepForeignLogAside(file_);
        Report(LogLevel::Error, "saved progress: the write-ahead log beside " + file_.string() +
                                    " is not that database's own (" + reason + "); kept it aside as " +
                                    kept.string() + " and read the database without it");
    }
    try {
        db_ = OpenChecked(file_, options, values_, warnings);
    } catch (const OpenFailure& first) {
        // Something other than a file in its place (a folder) is no database either.
        std::error_code ec;
        const bool notAFile = fs::exists(fs::symlink_status(file_, ec)) && !fs::is_regular_file(file_, ec);
        if (!(first.fileAtFault || notAFile) || !AnyFileExists(file_))
            throw PrefsStoreError("cannot open the saved-progress database " + file_.string() + ": " + first.reason);
        movedAside_ = MoveAside(file_);
        Report(LogLevel::Error, "saved progress: " + file_.string() + " is damaged (" + first.reason +
                                    "); moved it aside to " + movedAside_.string() + " and started a fresh store");
        values_.clear();
        warnings.clear();
        try {
            db_ = OpenChecked(file_, options, values_, warnings);
        } catch (const OpenFailure& second) {
            throw PrefsStoreError("cannot create a fresh saved-progress database " + file_.string() + ": " +
                                  second.reason);
        }
    }
    for (const std::string& w : warnings) Report(LogLevel::Warning, w);
}

SqlitePrefsStore::~SqlitePrefsStore() {
    try {
        RetryUnsaved();
        for (const std::string& key : unsaved_)
            Report(LogLevel::Error, "saved progress: key \"" + key + "\" could not be written to " +
                                        file_.string() + " and is lost on exit");
    } catch (...) {
        // a throwing reporter must not take the process down on close
    }
}

std::unique_ptr<SqlitePrefsStore::Connection> SqlitePrefsStore::OpenChecked(const fs::path& file,
                                                                           const Options& options, Values& values,
                                                                           std::vector<std::string>& warnings) {
    auto c = std::make_unique<Connection>();
    int rc = sqlite3_open_v2(file.c_str(), &c->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) throw c->Fail(rc, "cannot open it");
    sqlite3_extended_result_codes(c->db, 1);
    sqlite3_busy_timeout(c->db, options.busyTimeoutMs);
    // Until the file proves sound, closing must not checkpoint into it nor
    // delete its -wal and -shm: they are moved aside with it, untouched.
    sqlite3_db_config(c->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // The first read of the file: a file that is not a database fails here.
    std::string check = c->QueryText("PRAGMA integrity_check(1)", "cannot read it");
    if (check != "ok") throw OpenFailure{"integrity check failed: " + check, true};
    if (sqlite3_db_readonly(c->db, "main") == 1) throw OpenFailure{"it is read-only", false};

    std::string mode = c->QueryText("PRAGMA journal_mode=WAL", "cannot switch it to a write-ahead log");
    if (mode != "wal")
        warnings.push_back("saved progress: " + file.string() + " could not use a write-ahead log (journal mode " +
                           mode + "); writes stay atomic but are slower");
    c->Exec(options.durability == Durability::PowerLoss ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL",
            "cannot set its sync level");

    c->Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
            "cannot create its table");
    c->upsert = c->Prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    c->remove = c->Prepare("DELETE FROM prefs WHERE key = ?1");
    c->clear = c->Prepare("DELETE FROM prefs");

    sqlite3_stmt* all = c->Prepare("SELECT key, value FROM prefs");
    rc = ReadRows(all, file, values, warnings);
    OpenFailure failure{};
    if (rc != SQLITE_DONE) failure = c->Fail(rc, "cannot read its values");
    sqlite3_finalize(all);
    if (rc != SQLITE_DONE) throw failure;
    sqlite3_db_config(c->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return c;
}

SqlitePrefsStore::ReadResult SqlitePrefsStore::ReadWithoutChanging(const fs::path& file) {
    ReadResult result;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec))) {
        result.status = ReadStatus::Missing;
        return result;
    }
    // A log that is not the database's own is left where it is and not read.
    const std::string foreignLog = ForeignLogReason(file);
    if (!foreignLog.empty())
        result.warnings.push_back("saved progress: the write-ahead log beside " + file.string() +
                                  " is not that database's own (" + foreignLog + "); read the database without it");
    // A database closed cleanly has no log beside it and is read as it stands
    // (a read-only connection that used the log would leave an empty -wal and
    // a -shm behind). The database's own log of a run that died is read with
    // it. In a folder that cannot be written (no room for the log's index
    // file), the file is read as it stands.
    const bool ownLog = foreignLog.empty() && fs::exists(fs::symlink_status(fs::path(file.string() + "-wal"), ec));
    for (const bool immutable : {!ownLog, true}) {
        Connection c;
        const std::string uri = "file:" + file.string() + (immutable ? "?immutable=1" : "");
        int rc = sqlite3_open_v2(uri.c_str(), &c.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) sqlite3_extended_result_codes(c.db, 1);
        sqlite3_stmt* all = nullptr;
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(c.db, "SELECT key, value FROM prefs", -1, &all, nullptr);
        Values values;
        std::vector<std::string> warnings;
        if (rc == SQLITE_OK) rc = ReadRows(all, file, values, warnings);
        sqlite3_finalize(all);
        if (rc == SQLITE_DONE) {
            result.status = ReadStatus::Read;
            result.values = std::move(values);
            result.warnings.insert(result.warnings.end(), warnings.begin(), warnings.end());
            return result;
        }
        result.reason = c.Fail(rc, "cannot read it").reason;
        if (CodeBlamesFile(rc)) {
            result.status = ReadStatus::Damaged;
            return result;
        }
    }
    result.status = ReadStatus::Unreadable;
    return result;
}

namespace {

int Bind(sqlite3_stmt* stmt, int index, const PrefValue& value) {
    if (const int* i = std::get_if<int>(&value)) return sqlite3_bind_int(stmt, index, *i);
    if (const float* f = std::get_if<float>(&value)) return sqlite3_bind_double(stmt, index, *f);
    const std::string& s = std::get<std::string>(value);
    return sqlite3_bind_text64(stmt, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Steps a one-shot statement to completion and readies it for reuse.
int Run(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

}  // namespace

std::optional<PrefValue> SqlitePrefsStore::Get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::vector<PrefEntry> SqlitePrefsStore::All() const {
    std::vector<PrefEntry> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) out.push_back({key, value});
    return out;
}

bool SqlitePrefsStore::Persist(const std::string& key) {
    auto it = values_.find(key);
    sqlite3_stmt* stmt = it == values_.end() ? db_->remove : db_->upsert;
    int rc = sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc == SQLITE_OK && it != values_.end()) rc = Bind(stmt, 2, it->second);
    if (rc == SQLITE_OK) {
        rc = Run(stmt);
    } else {
        sqlite3_clear_bindings(stmt);
    }
    if (rc == SQLITE_DONE) {
        unsaved_.erase(key);
        return true;
    }
    const bool first = unsaved_.insert(key).second;
    if (first)
        Report(LogLevel::Error, "saved progress: could not write key \"" + key + "\" to " + file_.string() + ": " +
                                    sqlite3_errmsg(db_->db) + "; it is kept in memory and retried");
    return false;
}

void SqlitePrefsStore::RetryUnsaved() {
    if (unsaved_.empty()) return;
    const std::vector<std::string> keys(unsaved_.begin(), unsaved_.end());
    for (const std::string& key : keys)
        if (!Persist(key)) return;  // the disk still refuses; try again later
}

void SqlitePrefsStore::Write(const std::string& key, PrefValue value) {
    values_.insert_or_assign(key, std::move(value));  // visible at once, whatever the disk says
    if (Persist(key)) RetryUnsaved();
}

bool SqlitePrefsStore::Delete(const std::string& key) {
    if (values_.erase(key) == 0) return false;
    if (Persist(key)) RetryUnsaved();
    return true;
}

void SqlitePrefsStore::DeleteAll() {
    values_.clear();
    if (Run(db_->clear) == SQLITE_DONE) {
        unsaved_.clear();
    } else {
        Report(LogLevel::Error, "saved progress: could not clear " + file_.string() + ": " + sqlite3_errmsg(db_->db));
    }
}

}  // namespace platform
