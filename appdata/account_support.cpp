/*
 * Converts numbers, flags and enumeration values between memory and the texts kept in cache
 * fields, and orders texts for display. The header's codecs write through NumberText, FlagText and
 * MemberName, and read through the Read functions and MemberIgnoringCase here. The one piece of
 * shared state is the collator, built at the first comparison.
 */
#include "appdata/account_support.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

#include <memory>

#include "appdata/session_hub.h"
#include "foundation/common/ascii.h"
#include "foundation/common/kavrin_convert.h"
#include "foundation/net/net_table.h"
#include "platform/base/console.h"
#include "uitoolkit/log.h"

namespace kavrin::pova::orlen::account_support {

std::string CurrentUser() {
    return SessionHub::Instance().UserNumber();
}

void LogError(std::string_view message) {
    try {
        common::Log::Error(message);
    } catch (const std::exception&) {
        // Log::Error has written the console line before the diary failed.
    }
}

std::string NumberText(double value) {
    return KavrinConvert::ToText(DynamicValue(value));
}

std::string FlagText(bool value) {
    return KavrinConvert::ToText(DynamicValue(value));
}

void StoredNumber::Read(Value& value, std::string_view text) {
    value = KavrinConvert::ToDouble(DynamicValue(text));
}

// Hides the inherited Read by name, while Text is still StoredNumber's, so a cell is written
// exactly like a field.
void StoredCellNumber::Read(Value& value, std::string_view text) {
    value = net::NetTable::DoubleValueOf(text);
}

void StoredInt::Read(Value& value, std::string_view text) {
    value = KavrinConvert::ToInt(DynamicValue(text));
}

void StoredFlag::Read(Value& value, std::string_view text) {
    value = KavrinConvert::ToBoolOr(DynamicValue(text), false);
}

// The first match in member order wins. An empty result leaves the choice to the caller:
// StoredKind keeps its value, StoredLowerKind takes E{}.
std::optional<std::int64_t> MemberIgnoringCase(const EnumType& type, std::string_view name) {
    for (const auto& [member, value] : type.Members()) {
        if (ascii::EqualsIgnoreCase(member, name)) return value;
    }
    return std::nullopt;
}

std::string MemberName(const EnumType& type, std::int64_t value) {
    const std::string* name = type.NameOf(value);
    return name != nullptr ? *name : std::to_string(value);
}

namespace {

// Made once and only read afterwards, which ICU allows from any thread.
const icu::Collator* Collator() {
    static const std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(icu::Locale("zh"), status));
        // A failure is kept as null and not tried again, so later comparisons go straight to the
        // fallback.
        if (U_FAILURE(status)) made.reset();
        return made;
    }();
    return collator.get();
}

}  // namespace

int CultureCompare(std::string_view first, std::string_view second) {
    if (const icu::Collator* collator = Collator()) {
        UErrorCode status = U_ZERO_ERROR;
        // The lengths are passed along because a string_view need not end in a null character.
        const UCollationResult result = collator->compareUTF8(
            icu::StringPiece(first.data(), static_cast<std::int32_t>(first.size())),
            icu::StringPiece(second.data(), static_cast<std::int32_t>(second.size())), status);
        if (U_SUCCESS(status)) return static_cast<int>(result);
    }
    // Without the collation (an ICU without Chinese data) the texts keep their code point order.
    return first.compare(second) < 0 ? -1 : (first == second ? 0 : 1);
}

}  // namespace kavrin::pova::orlen::account_support
