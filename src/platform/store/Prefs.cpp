/*
 * Static access to one process-wide preference store. Every getter and setter goes through
 * Current, which creates an empty memory store if none was chosen, so calls work before Use.
 * OpenProfile only builds a store for a profile folder; it takes effect once passed to Use.
 */
#include "platform/store/Prefs.h"

#include "platform/store/MemoryPrefsStore.h"
#include "platform/store/ProfileFolder.h"
#include "platform/store/SqlitePrefsStore.h"

namespace platform {

namespace {

// A function-local static is constructed on first call, so the slot is ready even for code running
// during static initialisation.
std::shared_ptr<PrefsStore>& Slot() {
    static std::shared_ptr<PrefsStore> current;
    return current;
}

// No conversion between types: after SetInt("x", 3), GetFloat("x", 1.5f) returns 1.5, just as for
// a missing key.
template <class T>
T Read(const std::string& key, const T& defaultValue) {
    std::optional<PrefValue> v = Prefs::Current().Get(key);
    if (!v) return defaultValue;
    if (const T* typed = std::get_if<T>(&*v)) return *typed;
    return defaultValue;
}

}  // namespace

int Prefs::GetInt(const std::string& key, int defaultValue) { return Read<int>(key, defaultValue); }
float Prefs::GetFloat(const std::string& key, float defaultValue) { return Read<float>(key, defaultValue); }
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Read<std::string>(key, defaultValue);
}

void Prefs::SetInt(const std::string& key, int value) { Current().Set(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { Current().Set(key, value); }
void Prefs::SetString(const std::string& key, const std::string& value) { Current().Set(key, value); }
bool Prefs::HasKey(const std::string& key) { return Current().Get(key).has_value(); }

std::vector<PrefEntry> Prefs::All() { return Current().All(); }
bool Prefs::Delete(const std::string& key) { return Current().Delete(key); }
void Prefs::DeleteAll() { Current().DeleteAll(); }

void Prefs::Use(std::shared_ptr<PrefsStore> store) {
    // Null does not leave the slot empty but installs a fresh, empty memory store.
    Slot() = store ? std::move(store) : std::make_shared<MemoryPrefsStore>();
}

// The reference does not keep the store alive, and a later Use may destroy it; hold CurrentShared
// to keep it.
PrefsStore& Prefs::Current() { return *CurrentShared(); }

std::shared_ptr<PrefsStore> Prefs::CurrentShared() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<MemoryPrefsStore>();
    return slot;
}

std::shared_ptr<PrefsStore> Prefs::OpenProfile(const std::filesystem::path& profileDir, PrefsReporter reporter) {
    const std::filesystem::path file = PrefsDatabasePath(profileDir);
    try {
        // The reporter is copied, not moved, because the handler below still needs it if the
        // constructor throws.
        return std::make_shared<SqlitePrefsStore>(file, reporter);
    } catch (const std::exception& e) {
        // The file is whole but cannot be written here: play on with what it
        // holds, and leave it as it is.
        auto fallback = std::make_shared<MemoryPrefsStore>(reporter);
        SqlitePrefsStore::ReadResult held = SqlitePrefsStore::ReadWithoutChanging(file);
        for (auto& [key, value] : held.values) fallback->Set(key, value);
        std::string message = e.what();
        // The count is mentioned only if the file was really read, so an unreadable one is not
        // reported as holding 0 values.
        if (held.status == SqlitePrefsStore::ReadStatus::Read)
            message += "; playing on with the " + std::to_string(held.values.size()) + " saved values it holds";
        message += "; progress of this session will not be saved";
        if (reporter)
            reporter(LogLevel::Error, message);
        else
            ReportToEngineLog(LogLevel::Error, message);
        return fallback;
    }
}

}  // namespace platform
