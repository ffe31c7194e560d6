/*
 * Merges two JSON files and in-memory overrides into one effective document and answers typed
 * reads from it. Each read goes through WithValue, which takes the lock, reloads the files if they
 * are stale and looks the dotted key up. All of it lives in one State, where the effective
 * document is derived data: whatever changes a layer must either call Rebuild or clear the loaded
 * flag.
 */
#include "platform/kits/Settings.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <mutex>
#include <set>
#include <sstream>

#include "platform/core/Assets.h"
#include "platform/core/JsonText.h"
#include "platform/kits/KitLog.h"

namespace platform {

namespace {

using json = nlohmann::json;

// An unusable file leaves doc as an empty object, so merging the layer changes nothing.
struct Layer {
    std::filesystem::path file;
    json doc = json::object();
    bool used = false;  // the file existed and parsed
};

// The mutex guards the fields below. The overrides are kept in call order and may repeat a key;
// Rebuild applies them in turn, so the latest wins.
struct State {
    std::mutex mutex;
    bool loaded = false;
    std::filesystem::path profileDir;
    std::filesystem::path loadedDataDir;
    Layer data, profile;
    std::vector<std::pair<std::string, json>> overrides;
    json effective = json::object();
    std::vector<std::string> faults;
    std::set<std::string> warned;  // keys already reported as the wrong type
};

State& S() {
    static State state;
    return state;
}

// The value at a dotted key, or nullptr; never throws.
const json* Find(const json& doc, const std::string& key) {
    // For "ads.fillRate" the first turn looks up "ads", the second "fillRate", which has no dot
    // after it and is returned. A name that itself contains a dot can't be reached. The pointer
    // leads into doc and is good only until doc changes.
    const json* at = &doc;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = key.find('.', start);
        const std::string part = key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!at->is_object()) return nullptr;
        auto it = at->find(part);
        if (it == at->end()) return nullptr;
        at = &*it;
        if (dot == std::string::npos) return at;
        start = dot + 1;
    }
}

// Objects merge key by key; anything else replaces.
void Merge(json& into, const json& from) {
    // {"ads": {"a": 1, "b": 2}} merged with {"ads": {"b": 3}} gives {"ads": {"a": 1, "b": 3}}. A
    // list replaces a list whole, and a null replaces the value instead of removing the key.
    if (!into.is_object() || !from.is_object()) {
        into = from;
        return;
    }
    for (auto it = from.begin(); it != from.end(); ++it) {
        auto existing = into.find(it.key());
        if (existing != into.end()) Merge(*existing, it.value());
        else into[it.key()] = it.value();
    }
}

void SetAt(json& doc, const std::string& key, const json& value) {
    json* at = &doc;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = key.find('.', start);
        const std::string part = key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // A missing step was just inserted as null and becomes an object here. A plain value in
        // the way is lost: setting "ads.fillRate" over {"ads": 5} leaves only the object.
        if (!at->is_object()) *at = json::object();
        json& child = (*at)[part];
        if (dot == std::string::npos) {
            child = value;
            return;
        }
        at = &child;
        start = dot + 1;
    }
}

// Reads one layer; a missing file is no fault, a broken one is.
void ReadLayer(Layer& layer, std::vector<std::string>& faults) {
    // Cleared before any early return, so a file that has vanished or broken since the last read
    // leaves no old values behind.
    layer.doc = json::object();
    layer.used = false;
    // With an error code, exists reports failure by returning false instead of throwing, so such a
    // file counts as missing.
    std::error_code ec;
    if (layer.file.empty() || !std::filesystem::exists(layer.file, ec)) return;
    std::ifstream in(layer.file, std::ios::binary);
    if (!in) {
        faults.push_back("settings: cannot read " + layer.file.string() + "; its values are not used");
        return;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    json doc;
    JsonTextError error;
    if (!ParseJsonText(text, doc, error)) {
        faults.push_back("settings: " + layer.file.string() + ": line " + std::to_string(error.line) + ", column " +
                         std::to_string(error.column) + ": " + error.reason + "; its values are not used");
        return;
    }
    if (!doc.is_object()) {
        faults.push_back("settings: " + layer.file.string() + ": line 1, column 1: the file must hold a JSON object, not " +
                         std::string(doc.type_name()) + "; its values are not used");
        return;
    }
    layer.doc = std::move(doc);
    layer.used = true;
}

void Rebuild(State& s) {
    // The order gives the precedence. An override goes in through SetAt, so an object given there
    // replaces the old value whole instead of merging with it.
    s.effective = s.data.doc;
    Merge(s.effective, s.profile.doc);
    for (const auto& [key, value] : s.overrides) SetAt(s.effective, key, value);
}

void EnsureLoaded(State& s) {
    // Asked on each access, so a changed data folder is noticed without a call to Reload.
    const std::filesystem::path dataDir = Assets::DefaultDataDir();
    if (s.loaded && dataDir == s.loadedDataDir) return;
    s.loaded = true;
    s.loadedDataDir = dataDir;
    s.faults.clear();
    s.warned.clear();
    s.data.file = dataDir / Settings::kFileName;
    // Without a profile folder the path must stay empty; joining would give a bare
    // "settings.json", looked up in the working directory.
    s.profile.file = s.profileDir.empty() ? std::filesystem::path{} : s.profileDir / Settings::kFileName;
    ReadLayer(s.data, s.faults);
    ReadLayer(s.profile, s.faults);
    Rebuild(s);
    for (const std::string& fault : s.faults) KitError(fault);
}

// Where a key's value came from, for messages.
std::string OriginOf(const State& s, const std::string& key) {
    // An override of "ads" also covers "ads.fillRate", but not "adsExtra", because the dot is part
    // of the prefix compared.
    for (const auto& [k, v] : s.overrides)
        if (key == k || key.rfind(k + ".", 0) == 0) return "an in-memory override";
    if (Find(s.profile.doc, key)) return s.profile.file.string();
    return s.data.file.string();
}

void WarnType(State& s, const std::string& key, const json& value, const char* expected, const std::string& fallback) {
    // One line per key, until a reread, ResetOverrides or an override of that key forgets it.
    if (!s.warned.insert(key).second) return;
    KitWarning("settings: '" + key + "' in " + OriginOf(s, key) + " is " + value.dump() + ", expected " + expected +
               "; using the default " + fallback);
}

// Runs fn with the lock held. The mutex isn't recursive, so fn must not call back into Settings,
// and it must return a copy, as the pointer is protected only while the lock is held.
template <class F>
auto WithValue(const std::string& key, F&& fn) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    return fn(s, Find(s.effective, key));
}

}  // namespace

void Settings::SetProfileDir(std::filesystem::path dir) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.profileDir = std::move(dir);
    // Nothing is read here; the next access does it.
    s.loaded = false;
}

const std::filesystem::path& Settings::profileDir() { return S().profileDir; }

int Settings::GetInt(const std::string& key, int fallback) {
    return WithValue(key, [&](State& s, const json* v) {
        if (!v) return fallback;
        // Tested first because an unsigned number is an integer to the next branch too. 3000000000
        // ends here and falls through to the warning.
        if (v->is_number_unsigned() && v->get<unsigned long long>() > std::numeric_limits<int>::max()) {
            // past the int range (and past long long's: it would wrap to a negative number)
        } else if (v->is_number_integer()) {
            const auto n = v->get<long long>();
            if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) return static_cast<int>(n);
        } else if (v->is_number_float()) {
            const double d = v->get<double>();
            // A float counts when it has no fraction: 3.0 reads as 3, while 3.5 warns and gives
            // the default.
            if (std::floor(d) == d && std::abs(d) <= std::numeric_limits<int>::max()) return static_cast<int>(d);
        }
        WarnType(s, key, *v, "a whole number", std::to_string(fallback));
        return fallback;
    });
}

float Settings::GetFloat(const std::string& key, float fallback) {
    return WithValue(key, [&](State& s, const json* v) {
        if (!v) return fallback;
        if (v->is_number()) return v->get<float>();
        WarnType(s, key, *v, "a number", json(fallback).dump());
        return fallback;
    });
}

bool Settings::GetBool(const std::string& key, bool fallback) {
    return WithValue(key, [&](State& s, const json* v) {
        if (!v) return fallback;
        if (v->is_boolean()) return v->get<bool>();
        WarnType(s, key, *v, "true or false", fallback ? "true" : "false");
        return fallback;
    });
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) {
    return WithValue(key, [&](State& s, const json* v) {
        if (!v) return fallback;
        if (v->is_string()) return v->get<std::string>();
        WarnType(s, key, *v, "a string", "\"" + fallback + "\"");
        return fallback;
    });
}

Settings::json Settings::GetJson(const std::string& key, const json& fallback) {
    // A null written in a file counts as present, so it is returned instead of the fallback; Has
    // likewise answers true for it.
    return WithValue(key, [&](State&, const json* v) { return v ? *v : fallback; });
}

bool Settings::Has(const std::string& key) {
    return WithValue(key, [](State&, const json* v) { return v != nullptr; });
}

void Settings::Override(const std::string& key, json value) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // The file layers must be in place before Rebuild merges them.
    EnsureLoaded(s);
    s.overrides.emplace_back(key, std::move(value));
    s.warned.erase(key);
    Rebuild(s);
}

void Settings::ResetOverrides() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.overrides.clear();
    s.warned.clear();
    // If the files are still to be read, that read rebuilds anyway.
    if (s.loaded) Rebuild(s);
}

void Settings::Reload() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // Only the files are read again; overrides survive.
    s.loaded = false;
}

std::vector<std::string> Settings::Faults() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    return s.faults;
}

std::vector<std::filesystem::path> Settings::Sources() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    std::vector<std::filesystem::path> out;
    if (s.data.used) out.push_back(s.data.file);
    if (s.profile.used) out.push_back(s.profile.file);
    return out;
}

}  // namespace platform
