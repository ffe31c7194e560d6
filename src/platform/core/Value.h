#pragma once
// The argument of an operation called by name: from a delayed call, a button
// binding, an animation event, a message or the automation interface.
#include <string>
#include <variant>

#include "platform/core/Ref.h"

namespace platform {

class GameObject;

enum class ArgType { None, Int, Float, Bool, String, Object };

using Value = std::variant<std::monostate, int, float, bool, std::string, Ref<GameObject>>;

const char* ArgTypeName(ArgType type);
// Converts `value` to `type` (int and float convert into each other, an
// absent argument becomes the type's zero). Returns false when it cannot.
bool ConvertValue(const Value& value, ArgType type, Value& out);
std::string ValueToString(const Value& value);

}  // namespace platform
