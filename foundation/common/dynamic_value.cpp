#include "foundation/common/dynamic_value.h"

namespace kavrin {

EnumType::EnumType(std::string name, std::vector<std::pair<std::string, std::int64_t>> members)
    : name_(std::move(name)), members_(std::move(members)) {}

std::optional<std::int64_t> EnumType::ValueOf(std::string_view memberName) const {
    for (const auto& [name, value] : members_) {
        if (name == memberName) return value;
    }
    return std::nullopt;
}

const std::string* EnumType::NameOf(std::int64_t value) const {
    for (const auto& member : members_) {
        if (member.second == value) return &member.first;
    }
    return nullptr;
}

}  // namespace kavrin
