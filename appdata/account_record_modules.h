#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "appdata/cached_data_module.h"
#include "foundation/common/dynamic_value.h"

// The caches of the account queries that answer with one record: the fee summary, the points,
// the tariff package and the hall queue. Each keeps the last answer of the logged-in subscriber
// in one file of Documents, so its screen shows it at once and then refreshes it. Main thread.
namespace kavrin::pova::orlen {

// The kind of a fee summary or of a package, as the screens map the replies' kinds. Stored by
// member name.
enum class ModuleValueKind : std::int32_t {
    None = 0,
    Prepaid = 1,
    Postpaid = 2,
    Combined = 3,
};
const EnumType& EnumTypeOf(ModuleValueKind);

// The state of the subscriber's hall booking as the screens read it: Complete (0) nothing
// booked, Waiting (1) the booking is open, Closed (2) its queue is over. Waiting is also the
// state of an emptied cache. Stored by member name in lower case.
enum class HallQueueValueKind : std::int32_t {
    Complete = 0,
    Waiting = 1,
    Closed = 2,
};
const EnumType& EnumTypeOf(HallQueueValueKind);

// The fee summary (operation 16).
class FeeInfoModule : public CachedDataModule {
public:
    FeeInfoModule();

    ModuleValueKind FeeKind() const { return feeKind_; }
    void SetFeeKind(ModuleValueKind value) { feeKind_ = value; }
    const std::string& FeeText1() const { return feeText1_; }
    void SetFeeText1(std::string value) { feeText1_ = std::move(value); }
    const std::string& FeeText2() const { return feeText2_; }
    void SetFeeText2(std::string value) { feeText2_ = std::move(value); }
    const std::string& FeeText3() const { return feeText3_; }
    void SetFeeText3(std::string value) { feeText3_ = std::move(value); }
    const std::string& FeeText4() const { return feeText4_; }
    void SetFeeText4(std::string value) { feeText4_ = std::move(value); }

    // Owner, texts and kind emptied.
    void Clear() override;
    // Takes the owner from the file first; a missing field ends the reading there.
    std::unique_ptr<net::NetXmlMessage> Parse(std::string_view text) override;
    void Write(net::NetXmlMessage& message) override;

private:
    ModuleValueKind feeKind_ = ModuleValueKind::None;
    std::string feeText1_;
    std::string feeText2_;
    std::string feeText3_;
    std::string feeText4_;
};

// The points (operation 17).
class IntegralModule : public CachedDataModule {
public:
    IntegralModule();

    const std::string& IntegralText1() const { return integralText1_; }
    void SetIntegralText1(std::string value) { integralText1_ = std::move(value); }
    const std::string& IntegralText2() const { return integralText2_; }
    void SetIntegralText2(std::string value) { integralText2_ = std::move(value); }
    const std::string& IntegralText3() const { return integralText3_; }
    void SetIntegralText3(std::string value) { integralText3_ = std::move(value); }

    void Clear() override;
    std::unique_ptr<net::NetXmlMessage> Parse(std::string_view text) override;
    void Write(net::NetXmlMessage& message) override;

private:
    std::string integralText1_;
    std::string integralText2_;
    std::string integralText3_;
};

// The tariff package (operation 19).
class PackageModule : public CachedDataModule {
public:
    PackageModule();

    ModuleValueKind PackageKind() const { return packageKind_; }
    void SetPackageKind(ModuleValueKind value) { packageKind_ = value; }
    const std::string& PackageText1() const { return packageText1_; }
    void SetPackageText1(std::string value) { packageText1_ = std::move(value); }
    std::int32_t PackageCount1() const { return packageCount1_; }
    void SetPackageCount1(std::int32_t value) { packageCount1_ = value; }
    std::int32_t PackageCount2() const { return packageCount2_; }
    void SetPackageCount2(std::int32_t value) { packageCount2_ = value; }
    const std::string& PackageText2() const { return packageText2_; }
    void SetPackageText2(std::string value) { packageText2_ = std::move(value); }
    std::int32_t PackageCount3() const { return packageCount3_; }
    void SetPackageCount3(std::int32_t value) { packageCount3_ = value; }
    std::int32_t PackageCount4() const { return packageCount4_; }
    void SetPackageCount4(std::int32_t value) { packageCount4_ = value; }
    const std::string& PackageText3() const { return packageText3_; }
    void SetPackageText3(std::string value) { packageText3_ = std::move(value); }
    double PackageAmount1() const { return packageAmount1_; }
    void SetPackageAmount1(double value) { packageAmount1_ = value; }
    double PackageAmount2() const { return packageAmount2_; }
    void SetPackageAmount2(double value) { packageAmount2_ = value; }

    // Owner, texts, counts and amounts emptied; the kind stays.
    void Clear() override;
    // Takes the owner from the file first; a missing field ends the reading there. Counts and
    // amounts that do not convert read as 0.
    std::unique_ptr<net::NetXmlMessage> Parse(std::string_view text) override;
    void Write(net::NetXmlMessage& message) override;

private:
    ModuleValueKind packageKind_ = ModuleValueKind::None;
    std::string packageText1_;
    std::int32_t packageCount1_ = 0;
    std::int32_t packageCount2_ = 0;
    std::string packageText2_;
    std::int32_t packageCount3_ = 0;
    std::int32_t packageCount4_ = 0;
    std::string packageText3_;
    double packageAmount1_ = 0.0;
    double packageAmount2_ = 0.0;
};

// The hall queue ticket or the hall visit (operations 10 and 11).
class HallQueueModule : public CachedDataModule {
public:
    HallQueueModule();

    HallQueueValueKind State() const { return state_; }
    void SetState(HallQueueValueKind value) { state_ = value; }
    const std::string& QueueText1() const { return queueText1_; }
    void SetQueueText1(std::string value) { queueText1_ = std::move(value); }
    const std::string& QueueText2() const { return queueText2_; }
    void SetQueueText2(std::string value) { queueText2_ = std::move(value); }
    const std::string& QueueText4() const { return queueText4_; }
    void SetQueueText4(std::string value) { queueText4_ = std::move(value); }
    const std::string& QueueText3() const { return queueText3_; }
    void SetQueueText3(std::string value) { queueText3_ = std::move(value); }
    const std::string& QueueCount() const { return queueCount_; }
    void SetQueueCount(std::string value) { queueCount_ = std::move(value); }
    // Not kept in the file: empty after a load.
    const std::string& QueueText5() const { return queueText5_; }
    void SetQueueText5(std::string value) { queueText5_ = std::move(value); }
    const std::string& QueueText6() const { return queueText6_; }
    void SetQueueText6(std::string value) { queueText6_ = std::move(value); }
    const std::string& ReplyNote() const { return replyNote_; }
    void SetReplyNote(std::string value) { replyNote_ = std::move(value); }

    // Owner and texts emptied, state Waiting.
    void Clear() override;
    // Missing fields read as the empty text, an unreadable state as Complete. An open booking
    // whose day (the date of the fourth text) has passed becomes Closed, and the file is
    // rewritten with that state when it is the logged-in subscriber's.
    std::unique_ptr<net::NetXmlMessage> Parse(std::string_view text) override;
    void Write(net::NetXmlMessage& message) override;

private:
    HallQueueValueKind state_ = HallQueueValueKind::Complete;
    std::string queueText1_;
    std::string queueText2_;
    std::string queueText4_;
    std::string queueText3_;
    std::string queueCount_;
    std::string queueText5_;
    std::string queueText6_;
    std::string replyNote_;
};

}  // namespace kavrin::pova::orlen
