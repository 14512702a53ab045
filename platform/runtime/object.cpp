/*
 * Resolves an object's class from its dynamic type: Class asks the shared registry, and ClassName
 * falls back to the demangled C++ name when the registry has no entry.
 */
#include "platform/runtime/object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeindex>

#include "platform/runtime/class_registry.h"

namespace platform {

const ClassInfo* Object::Class() const {
    return ClassRegistry::Shared().FindByType(typeid(*this));
}

std::string Object::ClassName() const {
    if (const auto* info = Class()) return info->Name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(*this).name();
    // The demangler allocates with malloc and returns null on failure, which free accepts.
    std::free(demangled);
    return name;
}

}  // namespace platform
