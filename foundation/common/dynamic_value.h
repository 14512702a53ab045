#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "foundation/common/date_time.h"
#include "foundation/common/decimal.h"

namespace kavrin {

// The database-null marker: what table and message readers hand out for a missing field.
struct DbNull {
    friend bool operator==(DbNull, DbNull) { return true; }
};
inline constexpr DbNull kDbNull{};

// The description of one enumeration type: its name and its members (name, value) in
// declaration order. Instances are meant to live for the process (function-local statics).
class EnumType {
public:
    EnumType(std::string name, std::vector<std::pair<std::string, std::int64_t>> members);

    const std::string& Name() const { return name_; }
    const std::vector<std::pair<std::string, std::int64_t>>& Members() const { return members_; }
    // Exact, case-sensitive member name.
    std::optional<std::int64_t> ValueOf(std::string_view memberName) const;
    // The first member with this value, or nullptr.
    const std::string* NameOf(std::int64_t value) const;

private:
    std::string name_;
    std::vector<std::pair<std::string, std::int64_t>> members_;
};

// An enumeration member: its type and its value (a value that names no member is allowed,
// as a cast would make it; its text form is then its decimal value).
struct EnumMember {
    const EnumType* type = nullptr;
    std::int64_t value = 0;

    // The member's name, or nullptr when the value names no member.
    const std::string* Name() const { return type != nullptr ? type->NameOf(value) : nullptr; }
    friend bool operator==(const EnumMember& a, const EnumMember& b) {
        return a.type == b.type && a.value == b.value;
    }
};

// A C++ enumeration takes part by an EnumTypeOf overload found by argument-dependent lookup:
//
//   enum class Mode { None, FeeInfo };
//   inline const kavrin::EnumType& EnumTypeOf(Mode) {
//       static const kavrin::EnumType type("Mode", {{"None", 0}, {"FeeInfo", 1}});
//       return type;
//   }
template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumTypeOf(e) } -> std::convertible_to<const EnumType&>;
};

// Any other object that has a text form.
class DynamicObject {
public:
    virtual ~DynamicObject() = default;
    virtual std::string ToString() const = 0;
};

// A loosely typed value as message fields, table-file fields and settings hand it over.
// Default-constructed it is absent (null).
class DynamicValue {
public:
    enum class Kind {
        Absent,
        DbNull,
        Text,
        Int32,
        Int64,   // any signed integer of another width (8, 16, 64 bits)
        UInt64,  // any unsigned integer
        Double,  // float and double
        Decimal,
        Bool,
        DateTime,
        Enum,
        Object,
    };

    DynamicValue() = default;
    DynamicValue(std::nullptr_t) {}  // absent
    DynamicValue(DbNull) : value_(kDbNull) {}
    DynamicValue(std::string text) : value_(std::move(text)) {}
    DynamicValue(std::string_view text) : value_(std::string(text)) {}
    // A null pointer is absent.
    DynamicValue(const char* text) : value_(text != nullptr ? Storage(std::string(text)) : Storage()) {}
    DynamicValue(bool flag) : value_(flag) {}
    DynamicValue(std::int32_t number) : value_(number) {}
    template <std::signed_integral T>
    requires(!std::same_as<T, std::int32_t> && !std::same_as<T, char> && !std::same_as<T, bool>)
        DynamicValue(T number)
        : value_(static_cast<std::int64_t>(number)) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
             !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>)
        DynamicValue(T number)
        : value_(static_cast<std::uint64_t>(number)) {}
    DynamicValue(double number) : value_(number) {}
    // A float is held as the double of its shortest decimal text (0.1f as 0.1), which is
    // the number its writer meant; widening it bit for bit would show 0.100000001490116.
    DynamicValue(float number);
    DynamicValue(const kavrin::Decimal& number) : value_(number) {}
    DynamicValue(const kavrin::DateTime& time) : value_(time) {}
    DynamicValue(EnumMember member) : value_(member) {}
    template <DescribedEnum E>
    DynamicValue(E member) : value_(EnumMember{&EnumTypeOf(member), static_cast<std::int64_t>(member)}) {}
    // A null pointer is absent.
    template <class T>
    requires std::derived_from<std::remove_cv_t<T>, DynamicObject> DynamicValue(std::shared_ptr<T> object)
        : value_(object != nullptr ? Storage(std::shared_ptr<const DynamicObject>(std::move(object)))
                                   : Storage()) {}

    Kind GetKind() const { return static_cast<Kind>(value_.index()); }
    bool IsAbsent() const { return GetKind() == Kind::Absent; }
    bool IsDbNull() const { return GetKind() == Kind::DbNull; }
    // Absent or the database-null marker.
    bool IsNullLike() const { return IsAbsent() || IsDbNull(); }

    // The held value when it is of that type, else nullptr. T is one of std::string,
    // std::int32_t, std::int64_t, std::uint64_t, double, Decimal, bool, DateTime, EnumMember,
    // std::shared_ptr<const DynamicObject>.
    template <class T>
    const T* Get() const {
        return std::get_if<T>(&value_);
    }

    // The member as enumeration E when the value is a member of E's type, else nullopt.
    template <DescribedEnum E>
    std::optional<E> GetEnum() const {
        const EnumMember* member = Get<EnumMember>();
        if (member == nullptr || member->type != &EnumTypeOf(E{})) return std::nullopt;
        return static_cast<E>(member->value);
    }

    // Same kind and same value (texts byte for byte, objects by identity).
    friend bool operator==(const DynamicValue& a, const DynamicValue& b) { return a.value_ == b.value_; }

private:
    using Storage = std::variant<std::monostate, DbNull, std::string, std::int32_t, std::int64_t,
                                 std::uint64_t, double, kavrin::Decimal, bool, kavrin::DateTime, EnumMember,
                                 std::shared_ptr<const DynamicObject>>;
    Storage value_;
};

}  // namespace kavrin
