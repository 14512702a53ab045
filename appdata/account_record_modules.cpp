#include "appdata/account_record_modules.h"

#include "appdata/account_support.h"
#include "appdata/account_texts.h"
#include "foundation/common/kavrin_format.h"

namespace kavrin::pova::orlen {

namespace keys = account_texts;
using account_support::StoredInt;
using account_support::StoredKind;
using account_support::StoredLowerKind;
using account_support::StoredNumber;
using net::Field;
using net::TextCodec;

// ---- FeeInfoModule

FeeInfoModule::FeeInfoModule() : CachedRecordModule(keys::kFeeInfoFile) {}

HALVEX_FIELDS(FeeInfoModule, Field<TextCodec, &R::feeText1_>(keys::kKeyFeeText1),
              Field<TextCodec, &R::feeText2_>(keys::kKeyFeeText2),
              Field<TextCodec, &R::feeText3_>(keys::kKeyFeeText3),
              Field<StoredKind<ModuleValueKind>, &R::feeKind_>(keys::kKeyKind),
              Field<TextCodec, &R::feeText4_>(keys::kKeyFeeText4))

// ---- IntegralModule

IntegralModule::IntegralModule() : CachedRecordModule(keys::kIntegralFile) {}

HALVEX_FIELDS(IntegralModule, Field<TextCodec, &R::integralText1_>(keys::kKeyIntegralText1),
              Field<TextCodec, &R::integralText2_>(keys::kKeyIntegralText2),
              Field<TextCodec, &R::integralText3_>(keys::kKeyIntegralText3))

// ---- PackageModule

PackageModule::PackageModule() : CachedRecordModule(keys::kPackageFile) {}

HALVEX_FIELDS(PackageModule,
              Field<StoredKind<ModuleValueKind>, &R::packageKind_>(keys::kKeyKind).KeptByReset(),
              Field<TextCodec, &R::packageText1_>(keys::kKeyPackageText1),
              Field<StoredInt, &R::packageCount1_>(keys::kKeyPackageCount1),
              Field<StoredInt, &R::packageCount2_>(keys::kKeyPackageCount2),
              Field<TextCodec, &R::packageText2_>(keys::kKeyPackageText2),
              Field<StoredInt, &R::packageCount3_>(keys::kKeyPackageCount3),
              Field<StoredInt, &R::packageCount4_>(keys::kKeyPackageCount4),
              Field<TextCodec, &R::packageText3_>(keys::kKeyPackageText3),
              Field<StoredNumber, &R::packageAmount1_>(keys::kKeyPackageAmount1),
              Field<StoredNumber, &R::packageAmount2_>(keys::kKeyPackageAmount2))

// ---- HallQueueModule

HallQueueModule::HallQueueModule() : CachedRecordModule(keys::kHallQueueFile) {}

HALVEX_FIELDS(HallQueueModule, Field<StoredLowerKind<HallQueueValueKind>, &R::state_>(keys::kKeyQueueState),
              Field<TextCodec, &R::queueText1_>(keys::kKeyQueueText1),
              Field<TextCodec, &R::queueText2_>(keys::kKeyQueueText2),
              Field<TextCodec, &R::queueText4_>(keys::kKeyQueueText4),
              Field<TextCodec, &R::queueText3_>(keys::kKeyQueueText3),
              Field<TextCodec, &R::queueCount_>(keys::kKeyQueueCount),
              Field<TextCodec, &R::queueText5_>(keys::kKeyQueueText5).NotWritten(),
              Field<TextCodec, &R::queueText6_>(keys::kKeyQueueText6).NotWritten(),
              Field<TextCodec, &R::replyNote_>(keys::kKeyReplyNote))

void HallQueueModule::Clear() {
    CachedRecordModule::Clear();
    state_ = HallQueueValueKind::Waiting;
}

std::unique_ptr<net::NetXmlMessage> HallQueueModule::Parse(std::string_view text) {
    auto message = std::make_unique<net::NetXmlMessage>();
    message->FromText(text);
    net::ReadFields(*message, Fields(), *this);

    // A booking dated before today is over, whatever the last reply said; one of today or later
    // stays open until the service closes it. An entry without a date is left as it is.
    const std::string day = queueText4_.empty() ? std::string() : KavrinFormat::DatePart(queueText4_);
    if (state_ == HallQueueValueKind::Waiting && !day.empty() &&
        day < KavrinFormat::DatePart(KavrinFormat::NowText())) {
        state_ = HallQueueValueKind::Closed;
        // The new state is written back only into a file of the logged-in subscriber, once its
        // owner is known: saving before that would take the file for somebody else's and delete
        // it. Another subscriber's file is left alone (the load then empties the module).
        const std::string user = account_support::CurrentUser();
        const std::string owner = message->TryGetField(kOwnerKey, "");
        const bool hasOwner = message->TableCount() > 0 && message->GetTable(0).FindColumn(kOwnerKey) >= 0;
        if (hasOwner && !user.empty() && owner == user) {
            SetOwner(owner);
            try {
                Save();
            } catch (const std::exception& error) {
                // The state stays in memory; the next load derives it again.
                account_support::LogError(std::string(keys::kQueueStateSaveFailed) + error.what());
            }
        }
    }
    return message;
}

}  // namespace kavrin::pova::orlen
