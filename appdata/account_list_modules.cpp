#include "appdata/account_list_modules.h"

#include <algorithm>

#include "appdata/account_support.h"
#include "appdata/account_texts.h"
#include "foundation/common/kavrin_convert.h"
#include "protocol/pelcor_list_responses.h"

namespace kavrin::pova::orlen {

namespace keys = account_texts;
using account_support::FlagText;
using account_support::NumberText;

namespace {

// Reads the file into `items` (emptied first) when it belongs to the logged-in subscriber;
// `readRow` turns row n of the list table into an item.
template <class List, class ReadRow>
std::unique_ptr<net::NetXmlMessage> ParseList(CachedDataModule& module, List& items, std::string_view text,
                                              ReadRow readRow) {
    auto message = std::make_unique<net::NetXmlMessage>();
    message->FromText(text);
    items.Clear();
    module.SetOwner(std::string(message->GetField(CachedDataModule::kOwnerKey)));
    if (module.Owner() != account_support::CurrentUser()) return nullptr;
    const int rows = message->GetListRowCount();
    for (int row = 1; row <= rows; ++row) items.Add(readRow(*message, row));
    return message;
}

std::string Cell(const net::NetXmlMessage& message, int row, std::string_view column) {
    return std::string(message.GetListValue(row, column));
}

bool FlagCell(const net::NetXmlMessage& message, int row) {
    return KavrinConvert::ToBoolOr(DynamicValue(message.GetListValue(row, keys::kKeyFlag)), false);
}

// Empties the list table and adds the columns in order.
void StartList(net::NetXmlMessage& message, std::initializer_list<std::string_view> columns) {
    message.GetListTable().Clear();
    for (std::string_view column : columns) message.AddListColumn(column);
}

}  // namespace

// ---- Items

FeeUseItem FeeUseItem::From(const pelcor::PelcorFeeUseItem& item) {
    FeeUseItem copy;
    copy.SetPeriod(item.Period());
    copy.SetAmount(item.Amount());
    return copy;
}

int FeeUseComparer::Compare(const FeeUseItem& first, const FeeUseItem& second) {
    return account_support::CultureCompare(second.Period(), first.Period());
}

MyBusinessItem MyBusinessItem::From(const pelcor::PelcorMyBusinessItem& item) {
    MyBusinessItem copy;
    copy.SetBusinessCode(item.BusinessCode());
    copy.SetItemText2(item.ItemText2());
    copy.SetItemText3(item.ItemText3());
    copy.SetItemText4(item.ItemText4());
    copy.SetFeeText(item.FeeText());
    copy.SetFlag(item.Flag());
    return copy;
}

MySmsBusinessItem MySmsBusinessItem::From(const pelcor::PelcorMySmsBusinessItem& item) {
    MySmsBusinessItem copy;
    copy.SetItemId(item.ItemId());
    copy.SetBusinessCode(item.BusinessCode());
    copy.SetItemType(item.ItemType());
    copy.SetSmsText1(item.SmsText1());
    copy.SetItemText2(item.ItemText2());
    copy.SetItemText3(item.ItemText3());
    copy.SetItemText4(item.ItemText4());
    copy.SetFeeText(item.FeeText());
    copy.SetFlag(item.Flag());
    return copy;
}

// ---- FeeUseModule

FeeUseModule::FeeUseModule() {
    SetFileName(std::string(keys::kFeeUseFile));
}

std::unique_ptr<net::NetXmlMessage> FeeUseModule::Parse(std::string_view text) {
    auto message = ParseList(*this, items_, text, [](const net::NetXmlMessage& file, int row) {
        FeeUseItem item;
        item.SetPeriod(Cell(file, row, keys::kKeyPeriod));
        item.SetAmount(file.GetListTable().GetDoubleValue(row, keys::kKeyAmount));
        return item;
    });
    if (message) std::stable_sort(items_.Items().begin(), items_.Items().end(), FeeUseComparer());
    return message;
}

void FeeUseModule::Write(net::NetXmlMessage& message) {
    StartList(message, {keys::kKeyPeriod, keys::kKeyAmount});
    for (int i = 0; i < items_.Count(); ++i) {
        const FeeUseItem& item = *items_.GetItem(i);
        message.SetListValue(i + 1, keys::kKeyPeriod, item.Period());
        message.SetListValue(i + 1, keys::kKeyAmount, NumberText(item.Amount()));
    }
}

// ---- MyBusinessModule

MyBusinessModule::MyBusinessModule() {
    SetFileName(std::string(keys::kMyBusinessFile));
}

std::unique_ptr<net::NetXmlMessage> MyBusinessModule::Parse(std::string_view text) {
    return ParseList(*this, items_, text, [](const net::NetXmlMessage& file, int row) {
        MyBusinessItem item;
        item.SetBusinessCode(Cell(file, row, keys::kKeyBusinessCode));
        item.SetFeeText(Cell(file, row, keys::kKeyFeeText));
        item.SetItemText3(Cell(file, row, keys::kKeyItemText3));
        item.SetItemText2(Cell(file, row, keys::kKeyItemText2));
        item.SetFlag(FlagCell(file, row));
        item.SetItemText4(Cell(file, row, keys::kKeyItemText4));
        return item;
    });
}

void MyBusinessModule::Write(net::NetXmlMessage& message) {
    StartList(message, {keys::kKeyBusinessCode, keys::kKeyFeeText, keys::kKeyItemText3, keys::kKeyItemText2,
                        keys::kKeyFlag, keys::kKeyItemText4});
    for (int i = 0; i < items_.Count(); ++i) {
        const MyBusinessItem& item = *items_.GetItem(i);
        const int row = i + 1;
        message.SetListValue(row, keys::kKeyBusinessCode, item.BusinessCode());
        message.SetListValue(row, keys::kKeyFeeText, item.FeeText());
        message.SetListValue(row, keys::kKeyItemText3, item.ItemText3());
        message.SetListValue(row, keys::kKeyItemText2, item.ItemText2());
        message.SetListValue(row, keys::kKeyFlag, FlagText(item.Flag()));
        message.SetListValue(row, keys::kKeyItemText4, item.ItemText4());
    }
}

// ---- MySmsBusinessModule

MySmsBusinessModule::MySmsBusinessModule() {
    SetFileName(std::string(keys::kMySmsBusinessFile));
}

std::unique_ptr<net::NetXmlMessage> MySmsBusinessModule::Parse(std::string_view text) {
    return ParseList(*this, items_, text, [](const net::NetXmlMessage& file, int row) {
        MySmsBusinessItem item;
        item.SetItemId(Cell(file, row, keys::kKeyItemId));
        item.SetBusinessCode(Cell(file, row, keys::kKeyBusinessCode));
        item.SetFeeText(Cell(file, row, keys::kKeyFeeText));
        item.SetItemText3(Cell(file, row, keys::kKeyItemText3));
        item.SetItemText2(Cell(file, row, keys::kKeyItemText2));
        item.SetFlag(FlagCell(file, row));
        item.SetItemText4(Cell(file, row, keys::kKeyItemText4));
        item.SetItemType(file.TryGetListValue(row, keys::kKeyItemType, ""));
        item.SetSmsText1(file.TryGetListValue(row, keys::kKeySmsText1, ""));
        return item;
    });
}

void MySmsBusinessModule::Write(net::NetXmlMessage& message) {
    StartList(message, {keys::kKeyItemId, keys::kKeyBusinessCode, keys::kKeyFeeText, keys::kKeyItemText3,
                        keys::kKeyItemText2, keys::kKeyFlag, keys::kKeyItemText4, keys::kKeyItemType,
                        keys::kKeySmsText1});
    for (int i = 0; i < items_.Count(); ++i) {
        const MySmsBusinessItem& item = *items_.GetItem(i);
        const int row = i + 1;
        message.SetListValue(row, keys::kKeyItemId, item.ItemId());
        message.SetListValue(row, keys::kKeyBusinessCode, item.BusinessCode());
        message.SetListValue(row, keys::kKeyFeeText, item.FeeText());
        message.SetListValue(row, keys::kKeyItemText3, item.ItemText3());
        message.SetListValue(row, keys::kKeyItemText2, item.ItemText2());
        message.SetListValue(row, keys::kKeyFlag, FlagText(item.Flag()));
        message.SetListValue(row, keys::kKeyItemText4, item.ItemText4());
        message.SetListValue(row, keys::kKeyItemType, item.ItemType());
        message.SetListValue(row, keys::kKeySmsText1, item.SmsText1());
    }
}

}  // namespace kavrin::pova::orlen
