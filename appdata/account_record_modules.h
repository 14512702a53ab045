#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "appdata/cached_data_module.h"
#include "foundation/common/enum_list.h"
#include "foundation/common/property.h"
#include "foundation/net/net_record.h"

// The caches of the account queries that answer with one record: the fee summary, the points,
// the tariff package and the hall queue. Each keeps the last answer of the logged-in subscriber
// in one file of Documents, so its screen shows it at once and then refreshes it; its fields
// are the ones of its table Fields(), in table 0 of the file in table order. Main thread.
namespace kavrin::pova::orlen {

// The kind of a fee summary or of a package, as the screens map the replies' kinds. Stored by
// member name.
HALVEX_ENUM(ModuleValueKind, None, Prepaid, Postpaid, Combined)

// The state of the subscriber's hall booking as the screens read it: Complete (0) nothing
// booked, Waiting (1) the booking is open, Closed (2) its queue is over. Waiting is also the
// state of an emptied cache. Stored by member name in lower case.
HALVEX_ENUM(HallQueueValueKind, Complete, Waiting, Closed)

// Whether Parse takes the owner from the file before the fields (otherwise Load does, after).
enum class OwnerRead { BeforeFields, ByLoad };

// The common shape of the record caches: Clear empties the owner and every field the table does
// not keep; Parse reads the fields in table order with NetMessage::GetField (a missing field
// raises, the fields before it stay read); Write writes them with SetField or AddField.
template <class Self, OwnerRead kOwnerRead, net::FieldWrite kWrite>
class CachedRecordModule : public CachedDataModule {
public:
    void Clear() override {
        SetOwner({});
        net::ResetFields(Self::Fields(), Me());
    }
    std::unique_ptr<net::NetXmlMessage> Parse(std::string_view text) override {
        auto message = std::make_unique<net::NetXmlMessage>();
        message->FromText(text);
        if constexpr (kOwnerRead == OwnerRead::BeforeFields)
            SetOwner(std::string(message->GetField(kOwnerKey)));
        net::ReadFieldsStrict(*message, Self::Fields(), Me());
        return message;
    }
    void Write(net::NetXmlMessage& message) override {
        net::WriteFields(message, Self::Fields(), Me(), kWrite);
    }

protected:
    explicit CachedRecordModule(std::string_view fileName) { SetFileName(std::string(fileName)); }

private:
    Self& Me() { return static_cast<Self&>(*this); }
    const Self& Me() const { return static_cast<const Self&>(*this); }
};

// The fee summary (operation 16). A kind that names no member leaves the kind as it was.
class FeeInfoModule
    : public CachedRecordModule<FeeInfoModule, OwnerRead::BeforeFields, net::FieldWrite::Add> {
public:
    FeeInfoModule();
    static net::FieldTable<FeeInfoModule> Fields();

    HALVEX_PROPERTY(ModuleValueKind, FeeKind, feeKind_);
    HALVEX_PROPERTY(std::string, FeeText1, feeText1_);
    HALVEX_PROPERTY(std::string, FeeText2, feeText2_);
    HALVEX_PROPERTY(std::string, FeeText3, feeText3_);
    HALVEX_PROPERTY(std::string, FeeText4, feeText4_);
};

// The points (operation 17).
class IntegralModule : public CachedRecordModule<IntegralModule, OwnerRead::ByLoad, net::FieldWrite::Add> {
public:
    IntegralModule();
    static net::FieldTable<IntegralModule> Fields();

    HALVEX_PROPERTY(std::string, IntegralText1, integralText1_);
    HALVEX_PROPERTY(std::string, IntegralText2, integralText2_);
    HALVEX_PROPERTY(std::string, IntegralText3, integralText3_);
};

// The tariff package (operation 19). Clear keeps the kind; counts and amounts that do not
// convert read as 0.
class PackageModule
    : public CachedRecordModule<PackageModule, OwnerRead::BeforeFields, net::FieldWrite::Set> {
public:
    PackageModule();
    static net::FieldTable<PackageModule> Fields();

    HALVEX_PROPERTY(ModuleValueKind, PackageKind, packageKind_);
    HALVEX_PROPERTY(std::string, PackageText1, packageText1_);
    HALVEX_PROPERTY(std::int32_t, PackageCount1, packageCount1_);
    HALVEX_PROPERTY(std::int32_t, PackageCount2, packageCount2_);
    HALVEX_PROPERTY(std::string, PackageText2, packageText2_);
    HALVEX_PROPERTY(std::int32_t, PackageCount3, packageCount3_);
    HALVEX_PROPERTY(std::int32_t, PackageCount4, packageCount4_);
    HALVEX_PROPERTY(std::string, PackageText3, packageText3_);
    HALVEX_PROPERTY(double, PackageAmount1, packageAmount1_);
    HALVEX_PROPERTY(double, PackageAmount2, packageAmount2_);
};

// The hall queue ticket or the hall visit (operations 10 and 11).
class HallQueueModule : public CachedRecordModule<HallQueueModule, OwnerRead::ByLoad, net::FieldWrite::Add> {
public:
    HallQueueModule();
    static net::FieldTable<HallQueueModule> Fields();

    // Owner and texts emptied, state Waiting.
    void Clear() override;
    // Missing fields read as the empty text, an unreadable state as Complete. An open booking
    // whose day (the date of the fourth text) has passed becomes Closed, and the file is
    // rewritten with that state when it is the logged-in subscriber's.
    std::unique_ptr<net::NetXmlMessage> Parse(std::string_view text) override;

    HALVEX_PROPERTY(HallQueueValueKind, State, state_);
    HALVEX_PROPERTY(std::string, QueueText1, queueText1_);
    HALVEX_PROPERTY(std::string, QueueText2, queueText2_);
    HALVEX_PROPERTY(std::string, QueueText4, queueText4_);
    HALVEX_PROPERTY(std::string, QueueText3, queueText3_);
    HALVEX_PROPERTY(std::string, QueueCount, queueCount_);
    // Not kept in the file: empty after a load.
    HALVEX_PROPERTY(std::string, QueueText5, queueText5_);
    HALVEX_PROPERTY(std::string, QueueText6, queueText6_);
    HALVEX_PROPERTY(std::string, ReplyNote, replyNote_);
};

}  // namespace kavrin::pova::orlen
