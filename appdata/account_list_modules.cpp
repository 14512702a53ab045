/*
 * Binds the three list caches to their files: it names each file and lists the columns that its
 * rows are kept in. Saving and loading share these tables, because CachedListModule hands the same
 * CacheFields() to Write and to Parse; a column changed here changes both directions. The fee
 * usage goes one step further and sorts its rows once the base class has read them, while the
 * other two lists keep the order of the file.
 */
#include "appdata/account_list_modules.h"

#include <algorithm>

#include "appdata/account_texts.h"

namespace kavrin::pova::orlen {

namespace keys = account_texts;
using account_support::StoredCellNumber;
using account_support::StoredFlag;
using net::Field;
using net::TextCodec;

namespace {

using FeeUse = pelcor::PelcorFeeUseItem;
using Business = pelcor::PelcorMyBusinessItem;
using SmsBusiness = pelcor::PelcorMySmsBusinessItem;

// An amount such as "about 3" does not convert, which makes its row fail and ends the reading; the
// package cache reads such a number as 0 instead.
constexpr net::RecordField<FeeUse> kFeeUseColumns[] = {
    Field<TextCodec, &FeeUse::Period, &FeeUse::SetPeriod>(keys::kKeyPeriod),
    Field<StoredCellNumber, &FeeUse::Amount, &FeeUse::SetAmount>(keys::kKeyAmount),
};

constexpr net::RecordField<Business> kBusinessColumns[] = {
    Field<TextCodec, &Business::BusinessCode, &Business::SetBusinessCode>(keys::kKeyBusinessCode),
    Field<TextCodec, &Business::FeeText, &Business::SetFeeText>(keys::kKeyFeeText),
    Field<TextCodec, &Business::ItemText3, &Business::SetItemText3>(keys::kKeyItemText3),
    Field<TextCodec, &Business::ItemText2, &Business::SetItemText2>(keys::kKeyItemText2),
    Field<StoredFlag, &Business::Flag, &Business::SetFlag>(keys::kKeyFlag),
    Field<TextCodec, &Business::ItemText4, &Business::SetItemText4>(keys::kKeyItemText4),
};

constexpr net::RecordField<SmsBusiness> kSmsBusinessColumns[] = {
    Field<TextCodec, &SmsBusiness::ItemId, &SmsBusiness::SetItemId>(keys::kKeyItemId),
    Field<TextCodec, &SmsBusiness::BusinessCode, &SmsBusiness::SetBusinessCode>(keys::kKeyBusinessCode),
    Field<TextCodec, &SmsBusiness::FeeText, &SmsBusiness::SetFeeText>(keys::kKeyFeeText),
    Field<TextCodec, &SmsBusiness::ItemText3, &SmsBusiness::SetItemText3>(keys::kKeyItemText3),
    Field<TextCodec, &SmsBusiness::ItemText2, &SmsBusiness::SetItemText2>(keys::kKeyItemText2),
    Field<StoredFlag, &SmsBusiness::Flag, &SmsBusiness::SetFlag>(keys::kKeyFlag),
    Field<TextCodec, &SmsBusiness::ItemText4, &SmsBusiness::SetItemText4>(keys::kKeyItemText4),
    // What an online cancellation sends besides the business code; files written before these
    // columns existed load with them empty.
    Field<TextCodec, &SmsBusiness::ItemType, &SmsBusiness::SetItemType>(keys::kKeyItemType).Optional(),
    Field<TextCodec, &SmsBusiness::SmsText1, &SmsBusiness::SetSmsText1>(keys::kKeySmsText1).Optional(),
};

}  // namespace

// The table is typed for the reply's item, the base class of FeeUseItem, so its getters and
// setters work on the cached copy too.
net::FieldTable<FeeUse> FeeUseItem::CacheFields() {
    return kFeeUseColumns;
}

net::FieldTable<Business> MyBusinessItem::CacheFields() {
    return kBusinessColumns;
}

net::FieldTable<SmsBusiness> MySmsBusinessItem::CacheFields() {
    return kSmsBusinessColumns;
}

int FeeUseComparer::Compare(const FeeUseItem& first, const FeeUseItem& second) {
    // Swapping the arguments gives the descending order: for 2026-12 and 2026-11 this compares
    // 2026-11 with 2026-12, which is negative, so 2026-12 goes first.
    return account_support::CultureCompare(second.Period(), first.Period());
}

FeeUseModule::FeeUseModule() : CachedListModule(keys::kFeeUseFile) {}

std::unique_ptr<net::NetXmlMessage> FeeUseModule::Parse(std::string_view text) {
    auto message = CachedListModule::Parse(text);
    // Without a message the owner did not match and the list is already empty. The stable sort
    // leaves rows of equal periods in file order.
    if (message) std::stable_sort(items_.Items().begin(), items_.Items().end(), FeeUseComparer());
    return message;
}

MyBusinessModule::MyBusinessModule() : CachedListModule(keys::kMyBusinessFile) {}

MySmsBusinessModule::MySmsBusinessModule() : CachedListModule(keys::kMySmsBusinessFile) {}

}  // namespace kavrin::pova::orlen
