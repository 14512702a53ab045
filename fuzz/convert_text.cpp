// Feeds arbitrary text to every reader of dates and numbers: each must answer with a value,
// its default or a FormatException, and a date it accepts must survive a round trip.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/common/errors.h"
#include "foundation/common/kavrin_convert.h"
#include "foundation/common/kavrin_format.h"

using kavrin::KavrinConvert;
using kavrin::KavrinFormat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const kavrin::DynamicValue value(text);

    (void)KavrinConvert::ToInt(value);
    (void)KavrinConvert::ToBool(value);
    (void)KavrinConvert::ToDouble(value);
    (void)KavrinConvert::ToDecimal(value);
    (void)KavrinFormat::FormatNumber(value, true, 2);
    (void)KavrinFormat::IsTimeStamp(text);
    (void)KavrinFormat::FormatDateValue(value);

    try {
        const kavrin::DateTime parsed = KavrinFormat::Parse(text);
        const std::string stamp = KavrinFormat::TimeStampText(parsed);
        if (KavrinFormat::TimeStampText(KavrinFormat::Parse(stamp)) != stamp) __builtin_trap();
        (void)KavrinFormat::AddDaysText(text, 40);
        (void)KavrinFormat::MonthEndOf(text);
    } catch (const kavrin::FormatException&) {
        // A refused text is a fine outcome; only a crash or a broken round trip is a finding.
    } catch (const kavrin::ArgumentException&) {
        // Likewise.
    }
    try {
        (void)KavrinFormat::DateOfValue(value, "-");  // a text is no date-time: refused
        __builtin_trap();
    } catch (const kavrin::InvalidCastException&) {
        // The refusal the step above expects.
    }
    return 0;
}
