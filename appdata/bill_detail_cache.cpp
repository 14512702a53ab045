/*
 * Keeps the lines of each bill in a cache file of its own and hands them out through a registry.
 * GetModule looks in the table first, and on a miss LoadModule builds a module for the current
 * key, loads its file and keeps it only if owner and total pass. Parse and Write are the two
 * directions of the file format, and both go through the same column tables. The current key must
 * be set before GetModule, since that key, not the argument, picks the file.
 */
#include "appdata/bill_detail_cache.h"

#include "appdata/account_support.h"
#include "appdata/account_texts.h"
#include "appdata/catalog_texts.h"
#include "foundation/common/errors.h"

namespace kavrin::pova::orlen {

namespace keys = account_texts;

using account_support::StoredCellNumber;
using account_support::StoredInt;
using account_support::StoredNumber;
using net::Field;
using net::TextCodec;

namespace {

using Line = pelcor::PelcorBillDetailItem;

// The kind column is written but never read: the first text decides.
constexpr net::RecordField<Line> kLineColumns[] = {
    Field<TextCodec, &Line::ItemText2, &Line::SetItemText2>(keys::kKeyItemText2),
    Field<TextCodec, &Line::ItemText3, &Line::SetItemText3>(keys::kKeyItemText3),
    Field<StoredCellNumber, &Line::Amount, &Line::SetAmount>(keys::kKeyAmount),
    Field<StoredInt, &Line::Kind, &Line::SetKind>(keys::kKeyLineKind).NotRead(),
    Field<TextCodec, &Line::ItemText1, &Line::SetItemText1>(keys::kKeyItemText1),
};

// Used for added lines and for loaded ones, so both follow the same rule: an empty first text
// gives 1, any other text gives 2.
std::int32_t KindOfLine(const std::string& itemText1) {
    return itemText1.empty() ? 1 : 2;
}

}  // namespace

net::FieldTable<Line> BillDetailItem::CacheFields() {
    return kLineColumns;
}

HALVEX_FIELDS(BillDetailItemList, Field<TextCodec, &R::billKey_>(keys::kKeyPeriod),
              Field<StoredNumber, &R::total_>(keys::kKeyTotal))

void BillDetailItemList::AddItem(std::string itemText2, std::string itemText3, double amount,
                                 std::string itemText1) {
    BillDetailItem item;
    // The kind has to be worked out before the next line moves itemText1 away.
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
        // For the key 202611 the name is billdet_202611.xml.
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
    // The owner is compared before any bill field is read. On a mismatch the new list is dropped
    // too, and the previous one was already replaced, so Items answers null.
    if (items_->Owner() != account_support::CurrentUser()) {
        items_.reset();
        return nullptr;
    }
    net::ReadFieldsStrict(*message, BillDetailItemList::Fields(), *items_);
    const net::ListColumns lines(*message, BillDetailItem::CacheFields());
    // Rows of the message count from 1 and list items from 0, which is why Write passes i + 1.
    for (int row = 1; row <= lines.RowCount(); ++row) {
        BillDetailItem line;
        lines.ReadRowStrict(row, line);
        // The kind column is marked as not read, so the kind must be set here, once the row has
        // supplied the first text.
        line.SetKind(KindOfLine(line.ItemText1()));
        items_->Add(std::move(line));
    }
    return message;
}

void BillDetailModule::Write(net::NetXmlMessage& message) {
    // Raised before anything is put into the message.
    if (!items_) throw InvalidOperationException("bill detail module without lines: " + key_);
    net::WriteFields(message, BillDetailItemList::Fields(), *items_);
    net::StartList(message, BillDetailItem::CacheFields());
    for (int i = 0; i < items_->Count(); ++i) {
        net::WriteRow(message, i + 1, BillDetailItem::CacheFields(), *items_->GetItem(i));
    }
}

// ---- BillDetailRegistry

std::shared_ptr<BillDetailModule> BillDetailRegistry::GetModule(const std::string& key) {
    if (modules_.find(key) == modules_.end()) LoadModule();
    // The second lookup is needed because LoadModule files its module under the current key. If
    // that is 202612 while 202611 is asked for, 202612 may be loaded and the answer is still null.
    auto found = modules_.find(key);
    return found != modules_.end() ? found->second : nullptr;
}

void BillDetailRegistry::Add(const std::string& key, std::shared_ptr<BillDetailModule> module) {
    if (!module) throw ArgumentNullException("bill detail module");
    // Checked explicitly because emplace would silently keep the old module and discard the new
    // one.
    if (modules_.count(key) != 0)
        throw ArgumentException("a bill detail module is already registered under " + key);
    modules_.emplace(key, std::move(module));
}

void BillDetailRegistry::LoadModule() {
    // Tested before a module is made, so the refusal is logged once and not again by the
    // constructor.
    if (!BillDetailModule::IsSafeKey(currentKey_)) {
        account_support::LogError(std::string(keys::kBillKeyRefused) + currentKey_);
        return;
    }
    auto module = std::make_unique<BillDetailModule>(currentKey_);
    module->SetKey(currentKey_);
    module->Load();
    const BillDetailItemList* items = module->Items();
    // A bill turned away here never enters the table, so the next GetModule for it reads the file
    // again.
    if (items == nullptr || items->Owner() != account_support::CurrentUser() || items->Total() == 0.0) return;
    // A module already under the key is kept, as the table refuses a second one.
    modules_.emplace(currentKey_, std::move(module));
}

void BillDetailRegistry::SaveAll() {
    // An exception from one Save ends the loop, and the table has no fixed order, so which modules
    // were saved by then is not defined.
    for (auto& [key, module] : modules_) module->Save();
}

}  // namespace kavrin::pova::orlen
