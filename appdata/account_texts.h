#pragma once

#include <string_view>

// Fixed texts of the account caches, the bill-detail cache and the notice store: the names of
// their files in Documents, the keys of their fields and columns, and their diary lines. The
// owner key is the one of every cache (CachedDataModule::kOwnerKey).
namespace kavrin::pova::orlen::account_texts {

namespace detail {
constexpr bool HasLength(std::string_view text, std::size_t length) {
    return text.size() == length;
}
}  // namespace detail

// ---- Cache files in Documents.
inline constexpr std::string_view kFeeInfoFile = "fee_summary.xml";
inline constexpr std::string_view kIntegralFile = "points_cache.xml";
inline constexpr std::string_view kPackageFile = "tariff_plan.xml";
inline constexpr std::string_view kHallQueueFile = "hall_queue_and_visit.xml";
inline constexpr std::string_view kFeeUseFile = "fee_use_list.xml";
inline constexpr std::string_view kMyBusinessFile = "my_businesses.xml";
inline constexpr std::string_view kMySmsBusinessFile = "my_sms_biz.xml";
// A bill's file: this prefix, the bill key, the data-file suffix.
inline constexpr std::string_view kBillDetailPrefix = "billdet_";
inline constexpr std::string_view kNoticeStoreFile = "notice_ids.xml";

static_assert(detail::HasLength(kFeeInfoFile, 15) && detail::HasLength(kIntegralFile, 16));
static_assert(detail::HasLength(kPackageFile, 15) && detail::HasLength(kHallQueueFile, 24));
static_assert(detail::HasLength(kFeeUseFile, 16) && detail::HasLength(kMyBusinessFile, 17));
static_assert(detail::HasLength(kMySmsBusinessFile, 14) && detail::HasLength(kBillDetailPrefix, 8));
static_assert(detail::HasLength(kNoticeStoreFile, 14));

// ---- Field keys of the record caches (table 0).
// The kind of the fee summary and of the package share one key.
inline constexpr std::string_view kKeyKind = "kind";
inline constexpr std::string_view kKeyFeeText1 = "feeText1";
inline constexpr std::string_view kKeyFeeText2 = "feeText2";
inline constexpr std::string_view kKeyFeeText3 = "feeText3";
inline constexpr std::string_view kKeyFeeText4 = "feeText4";

inline constexpr std::string_view kKeyIntegralText1 = "pointsText1";
inline constexpr std::string_view kKeyIntegralText2 = "pointsText2";
inline constexpr std::string_view kKeyIntegralText3 = "pointsText3";

inline constexpr std::string_view kKeyPackageText1 = "packageText1";
inline constexpr std::string_view kKeyPackageCount1 = "packageCount1";
inline constexpr std::string_view kKeyPackageCount2 = "packageCount2";
inline constexpr std::string_view kKeyPackageText2 = "packageText2";
inline constexpr std::string_view kKeyPackageCount3 = "packageCount3";
inline constexpr std::string_view kKeyPackageCount4 = "packageCount4";
inline constexpr std::string_view kKeyPackageText3 = "packageText3";
inline constexpr std::string_view kKeyPackageAmount1 = "packageAmount1";
inline constexpr std::string_view kKeyPackageAmount2 = "packageAmount2";

inline constexpr std::string_view kKeyQueueState = "state";
inline constexpr std::string_view kKeyQueueText1 = "queueText1";
inline constexpr std::string_view kKeyQueueText2 = "queueText2";
inline constexpr std::string_view kKeyQueueText3 = "queueText3";
inline constexpr std::string_view kKeyQueueText4 = "queueText4";
inline constexpr std::string_view kKeyQueueCount = "queueCount";
// Read back but never written: they always load as the empty text.
inline constexpr std::string_view kKeyQueueText5 = "queueText5";
inline constexpr std::string_view kKeyQueueText6 = "queueText6";
inline constexpr std::string_view kKeyReplyNote = "replyNote";

// ---- Column keys of the list caches (table 1). The fee-usage period column and the bill's key
// field share one key; the two business caches share the keys of the fields they share.
inline constexpr std::string_view kKeyPeriod = "period";
inline constexpr std::string_view kKeyAmount = "amount";
inline constexpr std::string_view kKeyBusinessCode = "businessCode";
inline constexpr std::string_view kKeyFeeText = "feeText";
inline constexpr std::string_view kKeyItemId = "itemId";
inline constexpr std::string_view kKeyItemText1 = "itemText1";
inline constexpr std::string_view kKeyItemText2 = "itemText2";
inline constexpr std::string_view kKeyItemText3 = "itemText3";
inline constexpr std::string_view kKeyItemText4 = "itemText4";
inline constexpr std::string_view kKeyFlag = "flag";
// The SMS-business cache's values that an online cancellation sends; files written before they
// were kept lack the columns and load them empty.
inline constexpr std::string_view kKeyItemType = "itemType";
inline constexpr std::string_view kKeySmsText1 = "smsText1";

// ---- The bill-detail file: the bill key (kKeyPeriod), the total, lines in table 1.
inline constexpr std::string_view kKeyTotal = "total";
inline constexpr std::string_view kKeyLineKind = "kind";

// ---- The notice store's file.
inline constexpr std::string_view kKeyReadIds = "read";
inline constexpr std::string_view kKeyNewIds = "unread";
static_assert(detail::HasLength(kKeyReadIds, 4) && detail::HasLength(kKeyNewIds, 6));

// ---- Diary lines.
inline constexpr std::string_view kNoticeStoreReading = " reading notice marks";
inline constexpr std::string_view kNoticeStoreUnreadable = "notice marks unreadable: ";
inline constexpr std::string_view kBillKeyRefused = "bill key refused (not a plain file name): ";
inline constexpr std::string_view kQueueStateSaveFailed = "hall queue state not saved: ";

}  // namespace kavrin::pova::orlen::account_texts
