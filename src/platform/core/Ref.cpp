/*
 * Turns a compiler type name into a bare readable one, falling back to the raw name if demangling
 * fails.
 */
#include "platform/core/Ref.h"

#include <cxxabi.h>

#include <cstdlib>

namespace platform {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && raw ? raw : type.name();
    std::free(raw);
    // Drop namespaces: component names are bare.
    const std::size_t colon = name.rfind("::");
    // Template names stay whole, as the last :: may lie inside the angle brackets.
    if (colon != std::string::npos && name.find('<') == std::string::npos) name = name.substr(colon + 2);
    return name;
}

}  // namespace platform
