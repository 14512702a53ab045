#include "protocol/pelcor_values.h"

#include "foundation/common/ascii.h"
#include "foundation/common/dynamic_value.h"
#include "foundation/common/kavrin_convert.h"
#include "foundation/common/kavrin_format.h"
#include "protocol/pelcor_constants.h"

namespace kavrin::pova::pelcor::wire {

std::string IntText(std::int32_t value) {
    return std::to_string(value);
}

std::string NumberText(double value) {
    return KavrinFormat::FormatNumber(DynamicValue(value), false, codes::kNumberDecimals);
}

std::string FlagText(bool value) {
    return KavrinConvert::ToText(DynamicValue(value));
}

std::int32_t ParseInt(std::string_view text) {
    return KavrinConvert::ToInt(DynamicValue(text));
}

double ParseNumber(std::string_view text) {
    return KavrinConvert::ToDouble(DynamicValue(text));
}

bool ParseFlag(std::string_view text) {
    return ascii::EqualsIgnoreCase(text, codes::kTrueLower);
}

}  // namespace kavrin::pova::pelcor::wire
