/*
 * Reads parameter descriptions, checks entered values and builds the SMS command with the record
 * that carries it. The readers turn an exception from the message into empty text or zero rows, so
 * their callers need no handling of their own. No state is kept between calls.
 */
#include "screens/business/sms_parameters.h"

#include <exception>

#include "appdata/catalog_texts.h"
#include "appdata/view_definition.h"
#include "screens/business/texts.h"
#include "uitoolkit/log.h"

namespace application::sms_parameters {

namespace orlen = kavrin::pova::orlen;
namespace views = orlen::catalog_texts::views;

std::string Field(const Description& description, std::string_view name) {
    try {
        return description.TryGetField(name, "");
    } catch (const std::exception&) {
        return {};
    }
}

int RowCount(const Description& description) {
    try {
        return description.GetListRowCount();
    } catch (const std::exception&) {
        return 0;
    }
}

std::string RowValue(const Description& description, int row, std::string_view column) {
    try {
        // Callers count rows from 0, the message from 1: row 0 here is list row 1 there.
        return description.TryGetListValue(row + 1, column, "");
    } catch (const std::exception&) {
        return {};
    }
}

namespace {

// The search goes on behind the inserted value, so a value that contains the placeholder is not
// expanded again. Replacing # with ## in a#b gives a##b, and the next search starts at index 3.
// The placeholder must not be empty.
void ReplaceAll(std::string& text, std::string_view placeholder, std::string_view value) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
}

}  // namespace

std::string Compose(std::string_view commandTemplate, const std::optional<std::string>& first,
                    const std::optional<std::string>& second) {
    std::string command(commandTemplate);
    // A missing value removes its placeholder from the command.
    ReplaceAll(command, views::kFirstValue, first.value_or(""));
    ReplaceAll(command, views::kSecondValue, second.value_or(""));
    return command;
}

Verdict Check(std::string_view value, std::string_view condition) {
    // Without a condition even an empty value passes.
    if (condition.empty()) return Verdict::Satisfied;
    try {
        return orlen::ViewCondition::Evaluate(value, condition) ? Verdict::Satisfied : Verdict::Refused;
    } catch (const std::exception& error) {
        kavrin::pova::common::Log::Error(std::string(business_texts::kBadCondition) + error.what());
        // Kept apart from Refused, so a caller can tell a broken condition from a wrong entry.
        return Verdict::Malformed;
    }
}

std::shared_ptr<orlen::BusinessItem> CommandRecord(const std::shared_ptr<orlen::BusinessItem>& business,
                                                   std::string command, std::string number) {
    // A new record is filled, so the catalogue's own record keeps its command and number.
    auto record = std::make_shared<orlen::BusinessItem>();
    if (business) {
        record->SetCode(business->Code());
        record->SetName(business->Name());
    }
    record->SetArea(std::move(command));
    record->SetSubArea(std::move(number));
    return record;
}

}  // namespace application::sms_parameters
