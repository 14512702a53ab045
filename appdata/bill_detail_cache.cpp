#include "appdata/bill_detail_cache.h"

#include "appdata/account_support.h"
#include "appdata/account_texts.h"
#include "appdata/catalog_texts.h"
#include "foundation/common/errors.h"
#include "foundation/common/kavrin_convert.h"
#include "protocol/pelcor_list_responses.h"

namespace kavrin::pova::orlen {

namespace keys = account_texts;

namespace {

std::int32_t KindOfLine(const std::string& itemText1) {
    return itemText1.empty() ? 1 : 2;
}

}  // namespace

BillDetailItem BillDetailItem::From(const pelcor::PelcorBillDetailItem& item) {
    BillDetailItem copy;
    copy.SetKind(item.Kind());
    copy.SetItemText1(item.ItemText1());
    copy.SetItemText2(item.ItemText2());
    copy.SetItemText3(item.ItemText3());
    copy.SetAmount(item.Amount());
    return copy;
}

void BillDetailItemList::AddItem(std::string itemText2, std::string itemText3, double amount,
                                 std::string itemText1) {
    BillDetailItem item;
    item.SetKind(KindOfLine(itemText1));
    item.SetItemText1(std::move(itemText1));
    item.SetItemText2(std::move(itemText2));
    item.SetItemText3(std::move(itemText3));
    item.SetAmount(amount);
    Add(std::move(item));
}

// ---- BillDetailModule

bool BillDetailModule::IsSafeKey(std::string_view key) {
    return CachedDataModule::IsPlainFileName(key);
}

BillDetailModule::BillDetailModule(std::string key) {
    if (IsSafeKey(key)) {
        SetFileName(std::string(keys::kBillDetailPrefix) + key + std::string(catalog_texts::kDataSuffix));
    } else {
        account_support::LogError(std::string(keys::kBillKeyRefused) + key);
    }
}

void BillDetailModule::Clear() {
    items_.reset();
}

std::unique_ptr<net::NetXmlMessage> BillDetailModule::Parse(std::string_view text) {
    auto message = std::make_unique<net::NetXmlMessage>();
    message->FromText(text);
    items_ = std::make_unique<BillDetailItemList>();
    items_->SetOwner(std::string(message->GetField(kOwnerKey)));
    if (items_->Owner() != account_support::CurrentUser()) {
        items_.reset();
        return nullptr;
    }
    items_->SetBillKey(std::string(message->GetField(keys::kKeyPeriod)));
    items_->SetTotal(KavrinConvert::ToDouble(DynamicValue(message->GetField(keys::kKeyTotal))));
    const net::NetTable& list = message->GetListTable();
    for (int row = 1; row <= list.RowCount(); ++row) {
        BillDetailItem line;
        line.SetItemText2(std::string(list.GetValue(row, keys::kKeyItemText2)));
        line.SetItemText3(std::string(list.GetValue(row, keys::kKeyItemText3)));
        line.SetAmount(list.GetDoubleValue(row, keys::kKeyAmount));
        line.SetItemText1(std::string(list.GetValue(row, keys::kKeyItemText1)));
        // The stored kind is not trusted: the first text decides.
        line.SetKind(KindOfLine(line.ItemText1()));
        items_->Add(std::move(line));
    }
    return message;
}

void BillDetailModule::Write(net::NetXmlMessage& message) {
    if (!items_) throw InvalidOperationException("bill detail module without lines: " + key_);
    message.SetField(keys::kKeyPeriod, items_->BillKey());
    message.SetField(keys::kKeyTotal, account_support::NumberText(items_->Total()));
    net::NetTable& list = message.GetListTable();
    list.Clear();
    for (std::string_view column : {keys::kKeyItemText2, keys::kKeyItemText3, keys::kKeyAmount,
                                    keys::kKeyLineKind, keys::kKeyItemText1}) {
        list.AddColumn(column);
    }
    for (int i = 0; i < items_->Count(); ++i) {
        const BillDetailItem& line = *items_->GetItem(i);
        const int row = i + 1;
        list.SetValue(row, 0, line.ItemText2());
        list.SetValue(row, 1, line.ItemText3());
        list.SetValue(row, 2, account_support::NumberText(line.Amount()));
        list.SetValue(row, 3, std::to_string(line.Kind()));
        list.SetValue(row, 4, line.ItemText1());
    }
}

// ---- BillDetailRegistry

BillDetailModule* BillDetailRegistry::GetModule(const std::string& key) {
    if (modules_.find(key) == modules_.end()) LoadModule();
    auto found = modules_.find(key);
    return found != modules_.end() ? found->second.get() : nullptr;
}

void BillDetailRegistry::Add(const std::string& key, std::unique_ptr<BillDetailModule> module) {
    if (!module) throw ArgumentNullException("bill detail module");
    if (modules_.count(key) != 0)
        throw ArgumentException("a bill detail module is already registered under " + key);
    modules_.emplace(key, std::move(module));
}

void BillDetailRegistry::LoadModule() {
    if (!BillDetailModule::IsSafeKey(currentKey_)) {
        account_support::LogError(std::string(keys::kBillKeyRefused) + currentKey_);
        return;
    }
    auto module = std::make_unique<BillDetailModule>(currentKey_);
    module->SetKey(currentKey_);
    module->Load();
    const BillDetailItemList* items = module->Items();
    if (items == nullptr || items->Owner() != account_support::CurrentUser() || items->Total() == 0.0) return;
    // A module already under the key is kept, as the table refuses a second one.
    modules_.emplace(currentKey_, std::move(module));
}

void BillDetailRegistry::SaveAll() {
    for (auto& [key, module] : modules_) module->Save();
}

}  // namespace kavrin::pova::orlen
