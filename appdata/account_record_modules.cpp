#include "appdata/account_record_modules.h"

#include "appdata/account_support.h"
#include "appdata/account_texts.h"
#include "foundation/common/ascii.h"
#include "foundation/common/kavrin_convert.h"
#include "foundation/common/kavrin_format.h"

namespace kavrin::pova::orlen {

namespace keys = account_texts;
using account_support::CurrentUser;
using account_support::MemberIgnoringCase;
using account_support::MemberName;
using account_support::NumberText;

const EnumType& EnumTypeOf(ModuleValueKind) {
    static const EnumType type("ModuleValueKind",
                               {{"None", 0}, {"Prepaid", 1}, {"Postpaid", 2}, {"Combined", 3}});
    return type;
}

const EnumType& EnumTypeOf(HallQueueValueKind) {
    static const EnumType type("HallQueueValueKind", {{"Complete", 0}, {"Waiting", 1}, {"Closed", 2}});
    return type;
}

namespace {

std::unique_ptr<net::NetXmlMessage> ReadMessage(std::string_view text) {
    auto message = std::make_unique<net::NetXmlMessage>();
    message->FromText(text);
    return message;
}

std::string Field(const net::NetXmlMessage& message, std::string_view key) {
    return std::string(message.GetField(key));
}

// A kind text that names no member leaves the kind as it was.
void ReadKind(const net::NetXmlMessage& message, ModuleValueKind& kind) {
    const std::string text = Field(message, keys::kKeyKind);
    if (auto value = MemberIgnoringCase(EnumTypeOf(ModuleValueKind{}), text))
        kind = static_cast<ModuleValueKind>(*value);
}

std::string KindText(ModuleValueKind kind) {
    return MemberName(EnumTypeOf(kind), static_cast<std::int64_t>(kind));
}

}  // namespace

// ---- FeeInfoModule

FeeInfoModule::FeeInfoModule() {
    SetFileName(std::string(keys::kFeeInfoFile));
}

void FeeInfoModule::Clear() {
    SetOwner({});
    feeText1_.clear();
    feeText2_.clear();
    feeText3_.clear();
    feeText4_.clear();
    feeKind_ = ModuleValueKind::None;
}

std::unique_ptr<net::NetXmlMessage> FeeInfoModule::Parse(std::string_view text) {
    auto message = ReadMessage(text);
    SetOwner(Field(*message, kOwnerKey));
    feeText1_ = Field(*message, keys::kKeyFeeText1);
    feeText2_ = Field(*message, keys::kKeyFeeText2);
    feeText3_ = Field(*message, keys::kKeyFeeText3);
    ReadKind(*message, feeKind_);
    feeText4_ = Field(*message, keys::kKeyFeeText4);
    return message;
}

void FeeInfoModule::Write(net::NetXmlMessage& message) {
    message.AddField(keys::kKeyFeeText1, feeText1_);
    message.AddField(keys::kKeyFeeText2, feeText2_);
    message.AddField(keys::kKeyFeeText3, feeText3_);
    message.AddField(keys::kKeyKind, KindText(feeKind_));
    message.AddField(keys::kKeyFeeText4, feeText4_);
}

// ---- IntegralModule

IntegralModule::IntegralModule() {
    SetFileName(std::string(keys::kIntegralFile));
}

void IntegralModule::Clear() {
    SetOwner({});
    integralText1_.clear();
    integralText2_.clear();
    integralText3_.clear();
}

std::unique_ptr<net::NetXmlMessage> IntegralModule::Parse(std::string_view text) {
    auto message = ReadMessage(text);
    integralText1_ = Field(*message, keys::kKeyIntegralText1);
    integralText2_ = Field(*message, keys::kKeyIntegralText2);
    integralText3_ = Field(*message, keys::kKeyIntegralText3);
    return message;
}

void IntegralModule::Write(net::NetXmlMessage& message) {
    message.AddField(keys::kKeyIntegralText1, integralText1_);
    message.AddField(keys::kKeyIntegralText2, integralText2_);
    message.AddField(keys::kKeyIntegralText3, integralText3_);
}

// ---- PackageModule

PackageModule::PackageModule() {
    SetFileName(std::string(keys::kPackageFile));
}

void PackageModule::Clear() {
    SetOwner({});
    packageText1_.clear();
    packageText2_.clear();
    packageText3_.clear();
    packageCount1_ = packageCount2_ = packageCount3_ = packageCount4_ = 0;
    packageAmount1_ = packageAmount2_ = 0.0;
}

std::unique_ptr<net::NetXmlMessage> PackageModule::Parse(std::string_view text) {
    auto message = ReadMessage(text);
    SetOwner(Field(*message, kOwnerKey));
    auto count = [&](std::string_view key) { return KavrinConvert::ToInt(Field(*message, key)); };
    auto amount = [&](std::string_view key) { return KavrinConvert::ToDouble(Field(*message, key)); };
    ReadKind(*message, packageKind_);
    packageText1_ = Field(*message, keys::kKeyPackageText1);
    packageCount1_ = count(keys::kKeyPackageCount1);
    packageCount2_ = count(keys::kKeyPackageCount2);
    packageText2_ = Field(*message, keys::kKeyPackageText2);
    packageCount3_ = count(keys::kKeyPackageCount3);
    packageCount4_ = count(keys::kKeyPackageCount4);
    packageText3_ = Field(*message, keys::kKeyPackageText3);
    packageAmount1_ = amount(keys::kKeyPackageAmount1);
    packageAmount2_ = amount(keys::kKeyPackageAmount2);
    return message;
}

void PackageModule::Write(net::NetXmlMessage& message) {
    message.SetField(keys::kKeyKind, KindText(packageKind_));
    message.SetField(keys::kKeyPackageText1, packageText1_);
    message.SetField(keys::kKeyPackageCount1, std::to_string(packageCount1_));
    message.SetField(keys::kKeyPackageCount2, std::to_string(packageCount2_));
    message.SetField(keys::kKeyPackageText2, packageText2_);
    message.SetField(keys::kKeyPackageCount3, std::to_string(packageCount3_));
    message.SetField(keys::kKeyPackageCount4, std::to_string(packageCount4_));
    message.SetField(keys::kKeyPackageText3, packageText3_);
    message.SetField(keys::kKeyPackageAmount1, NumberText(packageAmount1_));
    message.SetField(keys::kKeyPackageAmount2, NumberText(packageAmount2_));
}

// ---- HallQueueModule

HallQueueModule::HallQueueModule() {
    SetFileName(std::string(keys::kHallQueueFile));
}

void HallQueueModule::Clear() {
    SetOwner({});
    queueText1_.clear();
    queueText2_.clear();
    queueText4_.clear();
    queueText3_.clear();
    queueCount_.clear();
    queueText5_.clear();
    queueText6_.clear();
    replyNote_.clear();
    state_ = HallQueueValueKind::Waiting;
}

std::unique_ptr<net::NetXmlMessage> HallQueueModule::Parse(std::string_view text) {
    auto message = ReadMessage(text);
    auto field = [&](std::string_view key) { return message->TryGetField(key, ""); };
    const auto state = MemberIgnoringCase(EnumTypeOf(HallQueueValueKind{}), field(keys::kKeyQueueState));
    state_ = state ? static_cast<HallQueueValueKind>(*state) : HallQueueValueKind::Complete;
    queueText1_ = field(keys::kKeyQueueText1);
    queueText2_ = field(keys::kKeyQueueText2);
    queueText4_ = field(keys::kKeyQueueText4);
    queueText3_ = field(keys::kKeyQueueText3);
    queueCount_ = field(keys::kKeyQueueCount);
    queueText5_ = field(keys::kKeyQueueText5);
    queueText6_ = field(keys::kKeyQueueText6);
    replyNote_ = field(keys::kKeyReplyNote);

    // A booking dated before today is over, whatever the last reply said; one of today or later
    // stays open until the service closes it. An entry without a date is left as it is.
    const std::string day = queueText4_.empty() ? std::string() : KavrinFormat::DatePart(queueText4_);
    if (state_ == HallQueueValueKind::Waiting && !day.empty() &&
        day < KavrinFormat::DatePart(KavrinFormat::NowText())) {
        state_ = HallQueueValueKind::Closed;
        // The new state is written back only into a file of the logged-in subscriber, once its
        // owner is known: saving before that would take the file for somebody else's and delete
        // it. Another subscriber's file is left alone (the load then empties the module).
        const std::string user = CurrentUser();
        const std::string owner = message->TryGetField(kOwnerKey, "");
        const bool hasOwner =
            message->TableCount() > 0 && message->GetTable(0).GetColumnIndex(kOwnerKey) >= 0;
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

void HallQueueModule::Write(net::NetXmlMessage& message) {
    message.AddField(keys::kKeyQueueState,
                     ascii::ToLower(MemberName(EnumTypeOf(state_), static_cast<std::int64_t>(state_))));
    message.AddField(keys::kKeyQueueText1, queueText1_);
    message.AddField(keys::kKeyQueueText2, queueText2_);
    message.AddField(keys::kKeyQueueText4, queueText4_);
    message.AddField(keys::kKeyQueueText3, queueText3_);
    message.AddField(keys::kKeyQueueCount, queueCount_);
    message.AddField(keys::kKeyReplyNote, replyNote_);
}

}  // namespace kavrin::pova::orlen
