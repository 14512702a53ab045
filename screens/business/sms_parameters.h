#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "appdata/business_catalog.h"
#include "foundation/net/net_xml_message.h"

// The parameter description of an SMS command (header fields and one list table), the command
// template with its two value placeholders and the checks of what the subscriber typed, shared
// by the parameter form and the pickers.
namespace application::sms_parameters {

using Description = kavrin::net::NetXmlMessage;

// A header field; empty when missing.
std::string Field(const Description& description, std::string_view name);
int RowCount(const Description& description);
// A column of list row `row` (from 0); empty when missing.
std::string RowValue(const Description& description, int row, std::string_view column);

// Every occurrence of each placeholder replaced by its value; a placeholder without value is
// removed, so that no placeholder reaches the SMS.
std::string Compose(std::string_view commandTemplate, const std::optional<std::string>& first,
                    const std::optional<std::string>& second);

enum class Verdict { Satisfied, Refused, Malformed };
// The value against a condition text; an empty condition is always satisfied. A condition the
// language does not know (a broken data file) is written to the diary as Malformed.
Verdict Check(std::string_view value, std::string_view condition);

// The record the accept action sends: code and name of the business, the finished command and
// the number.
std::shared_ptr<kavrin::pova::orlen::BusinessItem> CommandRecord(
    const std::shared_ptr<kavrin::pova::orlen::BusinessItem>& business, std::string command,
    std::string number);

}  // namespace application::sms_parameters
