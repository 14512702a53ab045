/*
 * Turns floats into doubles by way of their shortest decimal text, and looks up enum members by
 * name or value, scanning them in the order given.
 */
#include "foundation/common/dynamic_value.h"

#include <charconv>
#include <cmath>

namespace kavrin {

namespace {

// Plain widening turns 0.1f into 0.10000000149011612; its shortest text is "0.1", which reads back
// as the double 0.1.
double ShortestDecimal(float number) {
    double widened = number;
    if (!std::isfinite(number)) return widened;
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
    double shortest = 0;
    if (ec != std::errc() || std::from_chars(buffer, end, shortest).ec != std::errc()) return widened;
    return shortest;
}

}  // namespace

DynamicValue::DynamicValue(float number) : value_(ShortestDecimal(number)) {}

EnumType::EnumType(std::string name, std::vector<std::pair<std::string, std::int64_t>> members)
    : name_(std::move(name)), members_(std::move(members)) {}

std::optional<std::int64_t> EnumType::ValueOf(std::string_view memberName) const {
    for (const auto& [name, value] : members_) {
        if (name == memberName) return value;
    }
    return std::nullopt;
}

// Of several names with one value the first wins. The pointer refers into members_, so it must not
// outlive this EnumType.
const std::string* EnumType::NameOf(std::int64_t value) const {
    for (const auto& member : members_) {
        if (member.second == value) return &member.first;
    }
    return nullptr;
}

}  // namespace kavrin
