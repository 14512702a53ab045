#pragma once

#include <array>
#include <string_view>

#include "protocol/pelcor_enums.h"
#include "tools/demo-service/texts.h"

// The subscribers of the demo world, for the console, the README and the tests that log in.
// Their numbers lie within the carrier's prefixes; passwords and SMS login codes are fixed.
namespace halvex::demo {

struct DemoSubscriber {
    std::string_view number;
    std::string_view password;
    std::string_view smsCode;
    std::string_view name;
    std::string_view areaCode;
    std::string_view subAreaCode;
    kavrin::pova::pelcor::PelcorFeeInfoKind feeKind;
};

inline constexpr std::array<DemoSubscriber, 3> kDemoSubscribers = {{
    {"13812340001", "123456", "246810", texts::kSubscriberName1, "20", "201",
     kavrin::pova::pelcor::PelcorFeeInfoKind::Prepaid},
    {"15912340002", "654321", "135790", texts::kSubscriberName2, "20", "203",
     kavrin::pova::pelcor::PelcorFeeInfoKind::Postpaid},
    {"18712340003", "888888", "112233", texts::kSubscriberName3, "22", "221",
     kavrin::pova::pelcor::PelcorFeeInfoKind::Combined},
}};

// The carrier's own area, which the client knows as its home area. A client logs in only while
// its user has this area chosen (elsewhere its login screen has no submit button), so another
// area's number that tries is told it belongs elsewhere.
inline constexpr std::string_view kHomeAreaCode = "20";

// The server version the start-up check offers; newer than the client's.
inline constexpr std::string_view kLatestVersion = "2.2.0";
// The path of the service address (any path is answered the same way).
inline constexpr std::string_view kServicePath = "/pova/service";

}  // namespace halvex::demo
