#include "app/PrefsCommand.h"

#include <charconv>
#include <cmath>
#include <ostream>

#include "platform/store/MemoryPrefsStore.h"
#include "platform/store/Prefs.h"
#include "platform/store/ProfileFolder.h"

namespace app {

using namespace platform;

namespace {

std::optional<int> ReadInt(const std::string& text) {
    int v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return v;
}

std::optional<float> ReadFloat(const std::string& text) {
    float v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

const char* TypeWord(PrefsType type) {
    switch (type) {
        case PrefsType::Int: return "an integer";
        case PrefsType::Float: return "a finite number";
        default: return "a value";
    }
}

}  // namespace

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
            if (auto f = ReadFloat(text)) return PrefValue(*f);
            return PrefValue(text);
    }
    return std::nullopt;
}

int RunPrefsCommand(const Options& options, std::ostream& out, std::ostream& err) {
    // Check the value before touching the profile, so a typo creates nothing.
    std::optional<PrefValue> value;
    if (options.command == Command::PrefsSet) {
        value = ParsePrefValue(options.prefsValue, options.prefsType);
        if (!value) {
            err << "prefs set " << options.prefsKey << ": --type " << (options.prefsType == PrefsType::Int ? "int" : "float")
                << " needs " << TypeWord(options.prefsType) << ", got '" << options.prefsValue << "'\n";
            return kExitUsage;
        }
    }

    ProfileFolder profile;
    try {
        profile = ResolveProfileFolder(options.profile);
    } catch (const std::exception& e) {
        err << "prefs: " << e.what() << '\n';
        return kExitFailure;
    }
    bool faulted = false;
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
            const std::size_t n = store->All().size();
            store->DeleteAll();
            out << "deleted " << n << (n == 1 ? " key" : " keys") << " from " << profile.dir.string() << '\n';
            break;
        }
        default:
            err << "prefs: no subcommand\n";
            return kExitUsage;
    }
    return faulted ? kExitFailure : kExitOk;
}

}  // namespace app
