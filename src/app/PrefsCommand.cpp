/*
 * Runs the prefs subcommands in one of two ways. Listing and getting read the profile's database
 * through a call that leaves it unchanged, while setting and resetting open a live store that
 * reports problems through a callback. A value to set is parsed and checked first, then the
 * profile folder is resolved, and only then is a store opened. Results go to `out`; warnings,
 * errors and notes about missing keys go to `err`, so piped output holds only data.
 */
#include "app/PrefsCommand.h"

#include <charconv>
#include <cmath>
#include <ostream>

#include "platform/store/MemoryPrefsStore.h"
#include "platform/store/Prefs.h"
#include "platform/store/ProfileFolder.h"
#include "platform/store/SqlitePrefsStore.h"

namespace app {

using namespace platform;

namespace {

// Succeeds only when the whole text is consumed: "12" gives 12, while "12x" stops at the x and
// "7.5" at the point, so both give nothing. A number too large for int sets `ec` and is refused as
// well.
std::optional<int> ReadInt(const std::string& text) {
    int v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return v;
}

// Follows the same whole-text rule as ReadInt. from_chars also accepts "inf" and "nan", so the
// isfinite test is what keeps those out.
std::optional<float> ReadFloat(const std::string& text) {
    float v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

// True for text written as a whole number ("-2147483649"), whatever its size.
bool LooksWhole(const std::string& text) {
    // A sign is skipped only when something follows it, so a lone "-" reaches the digit loop and
    // is refused there.
    std::size_t i = text.size() > 1 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// A key `prefs list` can print unambiguously: one line, key and fields apart.
bool IsListableKey(const std::string& key) {
    if (key.empty()) return false;
    // The unsigned type matters: as a signed char, a UTF-8 byte of 0x80 or above would be negative
    // and pass for a control character.
    for (unsigned char c : key)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

const char* TypeWord(PrefsType type) {
    switch (type) {
        case PrefsType::Int: return "an integer";
        case PrefsType::Float: return "a finite number";
        default: return "a value";
    }
}

// prefs list and prefs get, on what the database holds as it stands.
int ShowSaved(const Options& options, const ProfileFolder& profile, std::ostream& out, std::ostream& err) {
    const auto file = PrefsDatabasePath(profile.dir);
    SqlitePrefsStore::ReadResult held = SqlitePrefsStore::ReadWithoutChanging(file);
    switch (held.status) {
        case SqlitePrefsStore::ReadStatus::Damaged:
            err << "prefs: the saved progress in " << file.string() << " is damaged (" << held.reason
                << "); left as it is (the game moves it aside when it next starts)\n";
            return kExitFailure;
        case SqlitePrefsStore::ReadStatus::Unreadable:
            err << "prefs: the saved progress in " << file.string() << " cannot be read (" << held.reason << ")\n";
            return kExitFailure;
        // A missing database is not an error in itself and takes the same path as one that was
        // read.
        case SqlitePrefsStore::ReadStatus::Missing:
        case SqlitePrefsStore::ReadStatus::Read: break;
    }
    for (const std::string& w : held.warnings) err << "[warning] " << w << '\n';
    if (options.command == Command::PrefsGet) {
        auto it = held.values.find(options.prefsKey);
        if (it == held.values.end()) {
            err << "prefs get: no key '" << options.prefsKey << "' in " << profile.dir.string() << '\n';
            return kExitFailure;
        }
        out << PrefValueToString(it->second) << '\n';
        return kExitOk;
    }
    // The cast from the variant's index needs PrefType's enumerators to stay in the order of
    // PrefValue's alternatives.
    for (const auto& [key, value] : held.values)
        out << key << '\t' << PrefTypeName(static_cast<PrefType>(value.index())) << '\t' << PrefValueToString(value)
            << '\n';
    // An empty profile still counts as success; the note goes to `err` so that `out` stays empty.
    if (held.values.empty()) err << "no saved keys in " << profile.dir.string() << '\n';
    return kExitOk;
}

}  // namespace

// Under Auto the order of attempts decides the type: "7" becomes an int, "7.5" fails as an int and
// becomes a float, and "abc" fails both and stays a string. "2147483648" overflows int but is all
// digits, so it gives nothing instead of being rounded to a float.
std::optional<PrefValue> ParsePrefValue(const std::string& text, PrefsType type) {
    switch (type) {
        case PrefsType::Int:
            if (auto i = ReadInt(text)) return PrefValue(*i);
            return std::nullopt;
        case PrefsType::Float:
            if (auto f = ReadFloat(text)) return PrefValue(*f);
            return std::nullopt;
        case PrefsType::String: return PrefValue(text);
        case PrefsType::Auto:
            if (auto i = ReadInt(text)) return PrefValue(*i);
            // A whole number past the int range is no float by accident.
            if (LooksWhole(text)) return std::nullopt;
            if (auto f = ReadFloat(text)) return PrefValue(*f);
            return PrefValue(text);
    }
    // Each case above returns, so only a value outside the named enumerators gets here.
    return std::nullopt;
}

int RunPrefsCommand(const Options& options, std::ostream& out, std::ostream& err) {
    // Check the value before touching the profile, so a typo creates nothing.
    std::optional<PrefValue> value;
    if (options.command == Command::PrefsSet) {
        // A tab or line break in a key would break the one-line, tab-separated output of the
        // listing.
        if (!IsListableKey(options.prefsKey)) {
            err << "prefs set: a key must be non-empty, without tabs, line breaks or other control characters\n";
            return kExitUsage;
        }
        value = ParsePrefValue(options.prefsValue, options.prefsType);
        if (!value && options.prefsType == PrefsType::Auto) {
            err << "prefs set " << options.prefsKey << ": " << options.prefsValue
                << " is outside the integer range (-2147483648 to 2147483647); give --type float or --type string to "
                   "save it as such\n";
            return kExitUsage;
        }
        // Only an explicit int or float can still be without a value here, since String accepts
        // any text; that is why the message chooses between just two type names.
        if (!value) {
            err << "prefs set " << options.prefsKey << ": --type " << (options.prefsType == PrefsType::Int ? "int" : "float")
                << " needs " << TypeWord(options.prefsType) << ", got '" << options.prefsValue << "'\n";
            return kExitUsage;
        }
    }

    ProfileFolder profile;
    try {
        // Resolving the folder may throw; the catch turns that into a message and a failure exit
        // code.
        profile = ResolveProfileFolder(options.profile);
    } catch (const std::exception& e) {
        err << "prefs: " << e.what() << '\n';
        return kExitFailure;
    }
    // Looking never changes anything: no file made, moved or written.
    if (options.command == Command::PrefsList || options.command == Command::PrefsGet)
        return ShowSaved(options, profile, out, err);

    bool faulted = false;
    // Captures `faulted` and `err` by reference, so it must not be called after this function
    // returns. Lower levels are only printed; an Error also changes the final exit code.
    auto reporter = [&](LogLevel level, const std::string& message) {
        err << "[" << Log::LevelName(level) << "] " << message << '\n';
        if (level == LogLevel::Error) faulted = true;
    };
    std::shared_ptr<PrefsStore> store = Prefs::OpenProfile(profile.dir, reporter);
    // The store falls back to memory when the database cannot be opened; a
    // command-line change would then vanish, so say so and stop.
    if (dynamic_cast<MemoryPrefsStore*>(store.get())) {
        err << "prefs: the saved progress in " << PrefsDatabasePath(profile.dir).string() << " could not be opened\n";
        return kExitFailure;
    }

    switch (options.command) {
        case Command::PrefsList: {
            auto entries = store->All();
            for (const PrefEntry& e : entries)
                out << e.key << '\t' << PrefTypeName(e.type()) << '\t' << PrefValueToString(e.value) << '\n';
            if (entries.empty()) err << "no saved keys in " << profile.dir.string() << '\n';
            break;
        }
        case Command::PrefsGet: {
            auto v = store->Get(options.prefsKey);
            if (!v) {
                err << "prefs get: no key '" << options.prefsKey << "' in " << profile.dir.string() << '\n';
                return kExitFailure;
            }
            out << PrefValueToString(*v) << '\n';
            break;
        }
        case Command::PrefsSet: {
            // `*value` is sure to be set, because the check at the top returned otherwise. Reading
            // the key back confirms the write, and the variant comparison covers type as well as
            // content: an int 1 does not equal a float 1.
            store->Set(options.prefsKey, *value);
            auto stored = store->Get(options.prefsKey);
            if (!stored || *stored != *value) {
                err << "prefs set: " << options.prefsKey << " was not saved\n";
                return kExitFailure;
            }
            out << options.prefsKey << '\t' << PrefTypeName(static_cast<PrefType>(value->index())) << '\t'
                << PrefValueToString(*value) << '\n';
            break;
        }
        case Command::PrefsReset: {
            // Counted before the deletion, as the store could not tell the number afterwards.
            const std::size_t n = store->All().size();
            store->DeleteAll();
            out << "deleted " << n << (n == 1 ? " key" : " keys") << " from " << profile.dir.string() << '\n';
            break;
        }
        default:
            err << "prefs: no subcommand\n";
            return kExitUsage;
    }
    // An Error reported along the way makes the command fail even if its result line was already
    // printed.
    return faulted ? kExitFailure : kExitOk;
}

}  // namespace app
