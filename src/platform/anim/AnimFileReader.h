#pragma once
// The reader the animation files (controllers and clips) share: it walks the
// JSON keeping the path of the entry being read, so every fault names the
// file and the exact place ("layers[0].states[2].length"). Internal to the
// anim module.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/JsonText.h"

namespace platform::animfile {

using nlohmann::json;

class Reader {
public:
    explicit Reader(std::string source) : source_(std::move(source)) {}
    const std::string& source() const { return source_; }

    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
        throw AssetError(source_ + ": " + (path.empty() ? std::string("top level") : path) + ": " + problem);
    }

    void Keys(const json& j, const std::string& path, std::initializer_list<const char*> allowed) const {
        if (!j.is_object()) Fail(path, "expected an object, got " + Shown(j));
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; }))
                Fail(Join(path, it.key()), "unknown key");
    }

    const json& Array(const json& j, const std::string& path, const char* key, bool required) const {
        static const json kEmpty = json::array();
        if (!j.contains(key)) {
            if (required) Fail(Join(path, key), "missing");
            return kEmpty;
        }
        const json& a = j[key];
        if (!a.is_array()) Fail(Join(path, key), "expected an array, got " + Shown(a));
        return a;
    }

    std::string String(const json& j, const std::string& path, const char* key) const {
        if (!j.contains(key)) Fail(Join(path, key), "missing");
        const json& v = j[key];
        if (!v.is_string() || v.get<std::string>().empty())
            Fail(Join(path, key), "expected a non-empty string, got " + Shown(v));
        return v.get<std::string>();
    }

    float Number(const json& j, const std::string& path, const char* key, float fallback) const {
        if (!j.contains(key)) return fallback;
        const json& v = j[key];
        if (!v.is_number()) Fail(Join(path, key), "expected a number, got " + Shown(v));
        return v.get<float>();
    }

    bool Bool(const json& j, const std::string& path, const char* key, bool fallback) const {
        if (!j.contains(key)) return fallback;
        const json& v = j[key];
        if (!v.is_boolean()) Fail(Join(path, key), "expected true or false, got " + Shown(v));
        return v.get<bool>();
    }

    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }
    static std::string Index(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }
    static std::string Shown(const json& j) {
        std::string s = j.dump();
        return s.size() > 40 ? s.substr(0, 37) + "..." : s;
    }

private:
    std::string source_;
};


// The JSON of a file; throws AssetError naming the file when it cannot be
// read or parsed. `what` names the kind of file ("controller file").
inline json ReadJsonFile(const std::filesystem::path& file, const std::string& what) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AssetError(file.string() + ": cannot open the " + what);
    std::stringstream text;
    text << in.rdbuf();
    json data;
    JsonTextError error;
    if (!ParseJsonText(text.str(), data, error)) throw AssetError(file.string() + ": not valid JSON: " + error.message);
    return data;
}

// Names come from data files; keep them inside their folder.
inline bool SafeAssetName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

}  // namespace platform::animfile
