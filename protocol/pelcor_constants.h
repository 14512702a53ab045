#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "foundation/common/ascii.h"
#include "protocol/pelcor_enums.h"

// Every fixed text of the service protocol that travels on the wire: the command names of the
// 24 operations and the suffix of their reply names, the field and column keys, the result,
// status and enumeration codes, the kind markers of the notice list and the names of its two
// exported lists. The service and the stored notice lists depend on these texts, so they must
// never change once released.
namespace kavrin::pova::pelcor {

// Command names, one per operation (PelcorCodec::Operations holds them in operation order). A
// reply is named after its request's command followed by kResponseSuffix.
namespace commands {
inline constexpr std::string_view kCheckConnection = "CheckConnection";                // 01
inline constexpr std::string_view kStartupCheck = "StartupCheck";                      // 02
inline constexpr std::string_view kUnsubscribeSmsBusiness = "UnsubscribeSmsBusiness";  // 03
inline constexpr std::string_view kAcceptBusiness = "AcceptBusiness";                  // 04
inline constexpr std::string_view kConfirmAuthorization = "ConfirmAuthorization";      // 05
inline constexpr std::string_view kGetServiceAddress = "GetServiceAddress";            // 06
inline constexpr std::string_view kSubmitSuggestion = "SubmitSuggestion";              // 07
inline constexpr std::string_view kGetFeatureFlags = "GetFeatureFlags";                // 08
inline constexpr std::string_view kCheckLoginNumber = "CheckLoginNumber";              // 09
inline constexpr std::string_view kQueryHallQueue = "QueryHallQueue";                  // 10
inline constexpr std::string_view kBookHallAppointment = "BookHallAppointment";        // 11
inline constexpr std::string_view kCheckDataUpdate = "CheckDataUpdate";                // 12
inline constexpr std::string_view kQueryBillDetail = "QueryBillDetail";                // 13
inline constexpr std::string_view kListMyBusinesses = "ListMyBusinesses";              // 14
inline constexpr std::string_view kListMySmsBusinesses = "ListMySmsBusinesses";        // 15
inline constexpr std::string_view kQueryFeeInfo = "QueryFeeInfo";                      // 16
inline constexpr std::string_view kQueryPoints = "QueryPoints";                        // 17
inline constexpr std::string_view kClientLogin = "ClientLogin";                        // 18
inline constexpr std::string_view kQueryPackageInfo = "QueryPackageInfo";              // 19
inline constexpr std::string_view kListFeeUsage = "ListFeeUsage";                      // 20
inline constexpr std::string_view kListNotices = "ListNotices";                        // 21
inline constexpr std::string_view kGetNoticeDetail = "GetNoticeDetail";                // 22
inline constexpr std::string_view kGetZumoraDetail = "GetZumoraDetail";                // 23
inline constexpr std::string_view kSendZumoraFeedback = "SendZumoraFeedback";          // 24

inline constexpr std::string_view kResponseSuffix = "Reply";
}  // namespace commands

// Field keys (table 0 of every message).
namespace keys {
// Every message.
inline constexpr std::string_view kCommand = "command";
inline constexpr std::string_view kDevice = "device";
inline constexpr std::string_view kResult = "result";
inline constexpr std::string_view kMessage = "message";

// Shared by several operations.
inline constexpr std::string_view kUserNumber = "userNumber";        // requests 03-05, 09-11, 13-20
inline constexpr std::string_view kBusinessCode = "businessCode";    // requests 03, 04
inline constexpr std::string_view kOutcome = "outcome";              // replies 03, 04
inline constexpr std::string_view kOutcomeText = "outcomeText";      // replies 03, 04; a column of reply 21
inline constexpr std::string_view kPassword = "password";            // requests 05, 18
inline constexpr std::string_view kLoginMode = "loginMode";          // requests 05, 18
inline constexpr std::string_view kLoginOption = "loginOption";      // requests 05, 18
inline constexpr std::string_view kClientVersion = "clientVersion";  // requests 02, 06
inline constexpr std::string_view kSystemName = "systemName";        // requests 02, 06 (device text A)
inline constexpr std::string_view kSystemVersion = "systemVersion";  // requests 02, 06 (device text B)
inline constexpr std::string_view kId = "id";                  // requests 10, 11, 22, 23; columns of 15, 21
inline constexpr std::string_view kType = "type";              // request 11; columns of 15, 21
inline constexpr std::string_view kQueueState = "queueState";  // replies 10, 11
inline constexpr std::string_view kReplyNote = "note";         // replies 10, 11, 14, 15, 20
inline constexpr std::string_view kPeriod = "period";          // request 13; a column of reply 20
// One character each: title and body of replies 22 and 23; the body key again in request 24.
inline constexpr std::string_view kDetailTitle = "t";
inline constexpr std::string_view kDetailBody = "b";

// 02
inline constexpr std::string_view kClientTag = "clientTag";
inline constexpr std::string_view kDeviceModel = "deviceModel";
inline constexpr std::string_view kCheckUpdate = "checkUpdate";
inline constexpr std::string_view kLatestVersion = "latestVersion";
// 03
inline constexpr std::string_view kSmsValueA = "smsValueA";
inline constexpr std::string_view kSmsValueB = "smsValueB";
// 05, 09, 18: each reply names its login state its own way.
inline constexpr std::string_view kAuthorizationState = "authState";
inline constexpr std::string_view kNumberState = "numberState";
inline constexpr std::string_view kLoginState = "loginState";
// 06
inline constexpr std::string_view kAddressQuery = "addressQuery";
inline constexpr std::string_view kServiceUrl = "serviceUrl";
inline constexpr std::string_view kFallbackServiceUrl = "fallbackUrl";
inline constexpr std::string_view kFtpServer = "ftpServer";
// 07
inline constexpr std::string_view kSuggestion = "suggestion";
inline constexpr std::string_view kContactNumber = "contactNumber";
// 08
inline constexpr std::string_view kFlagQuery = "flagQuery";
inline constexpr std::string_view kFlags = "flags";
// 10 and 11 (keys A to E are shared by the two hall replies; key B also carries the second
// package text of reply 19).
inline constexpr std::string_view kHallTextA = "text1";
inline constexpr std::string_view kHallTextB = "text2";
inline constexpr std::string_view kHallTextC = "text3";
inline constexpr std::string_view kHallTextD = "text4";
inline constexpr std::string_view kHallCount = "count";
inline constexpr std::string_view kHallText5 = "text5";
inline constexpr std::string_view kHallText6 = "text6";
inline constexpr std::string_view kAppointment = "appointment";
// 12
inline constexpr std::string_view kDataStamp = "dataStamp";
// 13
inline constexpr std::string_view kBillTotal = "total";
// 16
inline constexpr std::string_view kFeeKind = "feeKind";
inline constexpr std::string_view kFeeText1 = "feeText1";
inline constexpr std::string_view kFeeText2 = "feeText2";
inline constexpr std::string_view kFeeText3 = "feeText3";
inline constexpr std::string_view kFeeText4 = "feeText4";
// 17
inline constexpr std::string_view kPointsText1 = "pointsText1";
inline constexpr std::string_view kPointsText2 = "pointsText2";
inline constexpr std::string_view kPointsText3 = "pointsText3";
// 19
inline constexpr std::string_view kPackageText1 = "packageText1";
inline constexpr std::string_view kPackageCount1 = "packageCount1";
inline constexpr std::string_view kPackageCount2 = "packageCount2";
inline constexpr std::string_view kPackageCount3 = "packageCount3";
inline constexpr std::string_view kPackageCount4 = "packageCount4";
inline constexpr std::string_view kPackageText3 = "packageText3";
inline constexpr std::string_view kPackageAmount1 = "packageAmount1";
inline constexpr std::string_view kPackageAmount2 = "packageAmount2";
}  // namespace keys

// Column keys of the list table (table 1) of the list replies.
namespace columns {
// 12
inline constexpr std::string_view kUpdatePath = "path";
inline constexpr std::string_view kUpdateSize = "size";
inline constexpr std::string_view kUpdateGroup = "group";
// 13, 14, 15, 20
inline constexpr std::string_view kAmount = "amount";
// 13
inline constexpr std::string_view kBillKind = "billKind";
inline constexpr std::string_view kBillText1 = "billText1";
inline constexpr std::string_view kBillText2 = "billText2";
inline constexpr std::string_view kBillText3 = "billText3";
// 14, 15
inline constexpr std::string_view kBusinessCode = "bizCode";
inline constexpr std::string_view kBusinessName = "bizName";
inline constexpr std::string_view kBusinessText = "bizText";
inline constexpr std::string_view kBusinessDate = "bizDate";
inline constexpr std::string_view kBusinessFlag = "bizFlag";
// 15
inline constexpr std::string_view kSmsText1 = "smsText1";
inline constexpr std::string_view kSmsText2 = "smsText2";
// 21 (besides keys::kId, keys::kOutcomeText and keys::kType) and its exported list files
inline constexpr std::string_view kNoticeText1 = "noticeText1";
inline constexpr std::string_view kNoticeText3 = "noticeText3";
inline constexpr std::string_view kNoticeText4 = "noticeText4";
inline constexpr std::string_view kExportId = "itemId";
}  // namespace columns

// Codes of the protocol's enumerations.
namespace codes {
// PelcorResultCode 0 to 10, by value; the login states and appointment codes reuse them.
inline constexpr std::array<std::string_view, 11> kResults = {
    "000", "001", "002", "003", "004", "005", "006", "007", "008", "009", "---",
};
// PelcorLoginMode: 1, and every other value; four characters each.
inline constexpr std::string_view kLoginPrimary = "pswd";
inline constexpr std::string_view kLoginSecondary = "smsc";
// The lower-cased member names that replies 04 and 10 compare with: the codes of
// PelcorAcceptState 0 and 1 are seven characters, that of PelcorHallQueueState 0 eight.
inline constexpr std::string_view kGranted = "granted";         // PelcorAcceptState 0
inline constexpr std::string_view kPending = "pending";         // PelcorAcceptState 1
inline constexpr std::string_view kQueueComplete = "complete";  // PelcorHallQueueState 0
// The boolean text as read: a value is true when its lower-cased text equals this.
inline constexpr std::string_view kTrueLower = "true";
// Bill-item kind read when its column is missing.
inline constexpr std::string_view kBillKindDefault = "0";
// Kind markers of the notice list rows (column keys::kType). The recommended-services marker
// is also the key of the first value of request 24.
inline constexpr std::string_view kNoticeMarker = "n";
inline constexpr std::string_view kZumoraMarker = "z";
// Names of the two exported notice lists (field keys::kId of each list file).
inline constexpr std::string_view kNoticeListName = "noticeList";
inline constexpr std::string_view kZumoraListName = "zumoraList";
// Numbers go on the wire with exactly this many decimals (fixed point, '.' separator).
inline constexpr int kNumberDecimals = 2;
}  // namespace codes

namespace detail {
constexpr bool AllDistinct(std::initializer_list<std::string_view> texts) {
    for (auto a = texts.begin(); a != texts.end(); ++a) {
        for (auto b = a + 1; b != texts.end(); ++b) {
            if (*a == *b) return false;
        }
    }
    return true;
}

template <std::size_t N>
constexpr bool AllDistinct(const std::array<std::string_view, N>& texts) {
    for (std::size_t a = 0; a < N; ++a) {
        for (std::size_t b = a + 1; b < N; ++b) {
            if (texts[a] == texts[b]) return false;
        }
    }
    return true;
}

// The name of member `index` of an enumeration declared with HALVEX_ENUM.
template <class E>
constexpr std::string_view MemberNameAt(std::size_t index) {
    return enum_list::NameAt(EnumMemberList(E{}), index);
}

constexpr bool IsLowerCaseOf(std::string_view lower, std::string_view name) {
    if (!ascii::EqualsIgnoreCase(lower, name)) return false;
    for (char c : lower) {
        if (ascii::ToLower(c) != c) return false;
    }
    return true;
}

template <std::size_t N>
constexpr bool AllOfLength(const std::array<std::string_view, N>& texts, std::size_t length) {
    for (std::string_view text : texts) {
        if (text.size() != length) return false;
    }
    return true;
}
}  // namespace detail

// The rules the service relies on.
static_assert(detail::AllDistinct(codes::kResults) && detail::AllOfLength(codes::kResults, 3));
static_assert(detail::AllDistinct({keys::kCommand, keys::kDevice, keys::kResult, keys::kMessage}));
static_assert(keys::kDetailTitle.size() == 1 && keys::kDetailBody.size() == 1);
static_assert(codes::kNoticeMarker.size() == 1 && codes::kZumoraMarker.size() == 1);
// Request 24 carries the recommended-services marker and the body key side by side.
static_assert(detail::AllDistinct({keys::kCommand, keys::kDevice, codes::kZumoraMarker, keys::kDetailBody}));
static_assert(detail::AllDistinct({keys::kDetailTitle, keys::kDetailBody, codes::kNoticeMarker,
                                   codes::kZumoraMarker}));
static_assert(codes::kLoginPrimary != codes::kLoginSecondary);
static_assert(codes::kLoginPrimary.size() == 4 && codes::kLoginSecondary.size() == 4);
static_assert(codes::kGranted.size() == 7 && codes::kPending.size() == 7 &&
              codes::kQueueComplete.size() == 8);
static_assert(detail::IsLowerCaseOf(codes::kGranted, detail::MemberNameAt<PelcorAcceptState>(0)));
static_assert(detail::IsLowerCaseOf(codes::kPending, detail::MemberNameAt<PelcorAcceptState>(1)));
static_assert(detail::IsLowerCaseOf(codes::kQueueComplete, detail::MemberNameAt<PelcorHallQueueState>(0)));

}  // namespace kavrin::pova::pelcor
