#pragma once

#include <type_traits>
#include <utility>

namespace kavrin {

// What a property's getter gives: scalars by value, everything else by constant reference.
template <class T>
using PropertyValue = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

}  // namespace kavrin

// A plain property in a class body: the member `member` (value-initialised, or initialised with
// the optional last arguments), its getter Name() and its setter SetName(value), which does not
// validate. The class body's access is private after it.
#define HALVEX_PROPERTY(Type, Name, member, ...) \
public:                                          \
    ::kavrin::PropertyValue<Type> Name() const { \
        return member;                           \
    }                                            \
    void Set##Name(Type value) {                 \
        member = std::move(value);               \
    }                                            \
                                                 \
private:                                         \
    Type member {                                \
        __VA_ARGS__                              \
    }
