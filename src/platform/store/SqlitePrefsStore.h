#pragma once
// Saved progress in an SQLite database (WAL journal). Every write is its own
// transaction, written through before Set returns; reads come from a copy in
// memory loaded on open. The database is this process's own while it runs:
// changes made by another process after open are not seen.
//
// On open a damaged file (not a database at all, failing the integrity check,
// or a table not of this shape) is moved aside, with its -wal, -shm and
// -journal files, to "<file>.corrupt-YYYYMMDD-HHMMSS", the move is reported,
// and a fresh empty store begins. A fault of the place the file lives in (the
// file or folder read-only, the disk full, a lock, a file that cannot be
// opened) leaves the file alone: the constructor throws PrefsStoreError, and
// ReadWithoutChanging still reads what the file holds. Nothing on disk is
// deleted.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/store/PrefsStore.h"

namespace platform {

// No database could be opened at all (the folder cannot be written, another
// process holds the database locked, the disk is full).
class PrefsStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SqlitePrefsStore : public PrefsStore {
public:
    enum class Durability {
        // synchronous=NORMAL: a completed write survives the process being
        // killed at any moment; a power cut may lose the last writes, never
        // the database. No disk flush per write, so no frame hitch.
        ProcessCrash,
        // synchronous=FULL: a completed write also survives a power cut, at
        // the cost of a disk flush per write.
        PowerLoss,
    };
    struct Options {
        Durability durability = Durability::ProcessCrash;
        int busyTimeoutMs = 2000;  // how long to wait for another process's lock
    };

    // Opens or creates the database `file`; its folder must exist. Throws
    // PrefsStoreError when no database can be opened there.
    explicit SqlitePrefsStore(std::filesystem::path file, PrefsReporter reporter = {});
    SqlitePrefsStore(std::filesystem::path file, PrefsReporter reporter, Options options);
    ~SqlitePrefsStore() override;

    std::optional<PrefValue> Get(const std::string& key) const override;
    std::vector<PrefEntry> All() const override;
    bool Delete(const std::string& key) override;
    void DeleteAll() override;

    const std::filesystem::path& file() const { return file_; }

    enum class ReadStatus { Missing, Read, Damaged, Unreadable };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::map<std::string, PrefValue, std::less<>> values;  // when Read
        std::vector<std::string> warnings;                    // values that read as absent
        std::string reason;                                   // when Damaged or Unreadable
    };
    // What `file` holds, read without creating, moving or writing anything.
    static ReadResult ReadWithoutChanging(const std::filesystem::path& file);
    // Why the write-ahead log beside `file` is not that database's own (its
    // index file missing or of another log, another page size, not a log), or
    // empty when it is (or there is none). Such a log is never applied: on
    // open it is kept aside as "<file>-wal.foreign-YYYYMMDD-HHMMSS" (with the
    // index file) and reported; ReadWithoutChanging reads without it.
    static std::string ForeignLogReason(const std::filesystem::path& file);

    // Where a damaged database was moved on open; empty when it opened cleanly.
    const std::filesystem::path& movedAsideTo() const { return movedAside_; }
    // Keys whose last write has not reached the disk yet (a write failed);
    // they are retried on every later write and on close.
    std::size_t unsavedCount() const { return unsaved_.size(); }

protected:
    void Write(const std::string& key, PrefValue value) override;

private:
    struct Connection;
    using Values = std::map<std::string, PrefValue, std::less<>>;

    // Opens `file` and checks it through; throws OpenFailure.
    static std::unique_ptr<Connection> OpenChecked(const std::filesystem::path& file, const Options& options,
                                                   Values& values, std::vector<std::string>& warnings);
    static std::filesystem::path KeepForeignLogAside(const std::filesystem::path& file);
    bool Persist(const std::string& key);  // writes the cached value (or its absence) of `key`
    void RetryUnsaved();

    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    std::unique_ptr<Connection> db_;
    Values values_;
    std::set<std::string, std::less<>> unsaved_;
};

}  // namespace platform
