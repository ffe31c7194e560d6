/*
 * Names, converts and prints the variant argument that operations called by name receive.
 * ConvertValue fits an argument to the type a receiver wants, ArgTypeName supplies the word for
 * that type, and ValueToString renders what was actually passed. None of them keeps state, so they
 * may be called in any order.
 */
#include "platform/core/Value.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace platform {

// The returned strings are literals, so nobody frees them. The "?" is reached only by a number
// cast to ArgType that matches no enumerator.
const char* ArgTypeName(ArgType type) {
    switch (type) {
        case ArgType::None: return "none";
        case ArgType::Int: return "int";
        case ArgType::Float: return "float";
        case ArgType::Bool: return "bool";
        case ArgType::String: return "string";
        case ArgType::Object: return "object";
    }
    return "?";
}

// Each failing branch returns before `out` is assigned, so a refused conversion leaves the old
// content there. ArgType::None accepts every value and drops it.
bool ConvertValue(const Value& v, ArgType type, Value& out) {
    const bool absent = std::holds_alternative<std::monostate>(v);
    switch (type) {
        case ArgType::None: out = std::monostate{}; return true;
        case ArgType::Int:
            // A float passes only when it is whole: 2.0f becomes 2, while 2.5f is refused rather
            // than rounded. A NaN is refused too, since it never equals its own floor.
            if (absent) out = 0;
            else if (auto* i = std::get_if<int>(&v)) out = *i;
            else if (auto* f = std::get_if<float>(&v); f && std::floor(*f) == *f) out = static_cast<int>(*f);
            else return false;
            return true;
        case ArgType::Float:
            // Each int is accepted, but a float holds only 24 significant bits: 16777217 arrives
            // as 16777216.
            if (absent) out = 0.0f;
            else if (auto* f = std::get_if<float>(&v)) out = *f;
            else if (auto* i = std::get_if<int>(&v)) out = static_cast<float>(*i);
            else return false;
            return true;
        case ArgType::Bool:
            // Numbers are not read as truth values: an int 1 is refused here.
            if (absent) out = false;
            else if (auto* b = std::get_if<bool>(&v)) out = *b;
            else return false;
            return true;
        case ArgType::String:
            if (absent) out = std::string();
            else if (auto* s = std::get_if<std::string>(&v)) out = *s;
            else return false;
            return true;
        case ArgType::Object:
            if (absent) out = Ref<GameObject>();
            else if (auto* r = std::get_if<Ref<GameObject>>(&v)) out = *r;
            else return false;
            return true;
    }
    return false;
}

// Strings are quoted so that an empty one or one with spaces stays visible. Floats print with six
// decimals, so 1.5f gives "float 1.500000".
std::string ValueToString(const Value& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "nothing"; }
        std::string operator()(int i) const { return "int " + std::to_string(i); }
        std::string operator()(float f) const { return "float " + std::to_string(f); }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        // The Ref is tested before get() is followed, so one that tests false prints as "null
        // object" instead of being asked for its path.
        std::string operator()(const Ref<GameObject>& r) const {
            return r ? "object " + r.get()->Path() : std::string("null object");
        }
    };
    return std::visit(Visitor{}, v);
}

}  // namespace platform
