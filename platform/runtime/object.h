#pragma once

#include <memory>
#include <string>

namespace platform {

class ClassInfo;

// Base of every object the platform creates by registered name or hands to the program:
// views, controllers, table and picker sources, delegates. Objects live in std::shared_ptr;
// back-references are raw observer pointers or weak_ptr.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The registered class of this object's dynamic type, or nullptr when it was never
    // registered.
    const ClassInfo* Class() const;
    // The registered name of the class, else the C++ type name.
    std::string ClassName() const;
};

}  // namespace platform
