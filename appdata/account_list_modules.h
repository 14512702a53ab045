#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "appdata/cached_data_module.h"

namespace kavrin::pova::pelcor {
class PelcorFeeUseItem;
class PelcorMyBusinessItem;
class PelcorMySmsBusinessItem;
}  // namespace kavrin::pova::pelcor

// The caches of the account queries that answer with a list: the fee usage, the subscribed
// businesses and the subscribed SMS businesses. Each keeps the last list of the logged-in
// subscriber in one file of Documents, one row per item. Main thread.
namespace kavrin::pova::orlen {

// A growable list of cached items with indexed access.
template <class Item>
class CachedItemList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    // None when the index is outside 0 to Count() - 1.
    Item* GetItem(int index) {
        return index >= 0 && index < Count() ? &items_[static_cast<std::size_t>(index)] : nullptr;
    }
    const Item* GetItem(int index) const {
        return index >= 0 && index < Count() ? &items_[static_cast<std::size_t>(index)] : nullptr;
    }
    void Add(Item item) { items_.push_back(std::move(item)); }
    void Clear() { items_.clear(); }
    std::vector<Item>& Items() { return items_; }
    const std::vector<Item>& Items() const { return items_; }

private:
    std::vector<Item> items_;
};

// One period of fee usage.
class FeeUseItem {
public:
    // The reply's item, field for field.
    static FeeUseItem From(const pelcor::PelcorFeeUseItem& item);

    const std::string& Period() const { return period_; }
    void SetPeriod(std::string value) { period_ = std::move(value); }
    double Amount() const { return amount_; }
    void SetAmount(double value) { amount_ = value; }

private:
    std::string period_;
    double amount_ = 0.0;
};

class FeeUseItemList : public CachedItemList<FeeUseItem> {};

// Periods in descending order: the second item's period compared with the first's, culture-aware.
class FeeUseComparer {
public:
    static int Compare(const FeeUseItem& first, const FeeUseItem& second);
    // For the sorts: true when `first` goes before `second`.
    bool operator()(const FeeUseItem& first, const FeeUseItem& second) const {
        return Compare(first, second) < 0;
    }
};

// One subscribed business.
class MyBusinessItem {
public:
    static MyBusinessItem From(const pelcor::PelcorMyBusinessItem& item);

    const std::string& BusinessCode() const { return businessCode_; }
    void SetBusinessCode(std::string value) { businessCode_ = std::move(value); }
    const std::string& ItemText2() const { return itemText2_; }
    void SetItemText2(std::string value) { itemText2_ = std::move(value); }
    const std::string& ItemText3() const { return itemText3_; }
    void SetItemText3(std::string value) { itemText3_ = std::move(value); }
    const std::string& ItemText4() const { return itemText4_; }
    void SetItemText4(std::string value) { itemText4_ = std::move(value); }
    const std::string& FeeText() const { return feeText_; }
    void SetFeeText(std::string value) { feeText_ = std::move(value); }
    bool Flag() const { return flag_; }
    void SetFlag(bool value) { flag_ = value; }

private:
    std::string businessCode_;
    std::string itemText2_;
    std::string itemText3_;
    std::string itemText4_;
    std::string feeText_;
    bool flag_ = false;
};

class MyBusinessItemList : public CachedItemList<MyBusinessItem> {
public:
    // Neither read nor written by the cache.
    const std::string& ListText() const { return listText_; }
    void SetListText(std::string value) { listText_ = std::move(value); }

private:
    std::string listText_;
};

// One subscribed SMS business.
class MySmsBusinessItem {
public:
    static MySmsBusinessItem From(const pelcor::PelcorMySmsBusinessItem& item);

    const std::string& ItemId() const { return itemId_; }
    void SetItemId(std::string value) { itemId_ = std::move(value); }
    const std::string& BusinessCode() const { return businessCode_; }
    void SetBusinessCode(std::string value) { businessCode_ = std::move(value); }
    // With SmsText1, what an online cancellation sends besides the business code.
    const std::string& ItemType() const { return itemType_; }
    void SetItemType(std::string value) { itemType_ = std::move(value); }
    const std::string& SmsText1() const { return smsText1_; }
    void SetSmsText1(std::string value) { smsText1_ = std::move(value); }
    const std::string& ItemText2() const { return itemText2_; }
    void SetItemText2(std::string value) { itemText2_ = std::move(value); }
    const std::string& ItemText3() const { return itemText3_; }
    void SetItemText3(std::string value) { itemText3_ = std::move(value); }
    const std::string& ItemText4() const { return itemText4_; }
    void SetItemText4(std::string value) { itemText4_ = std::move(value); }
    const std::string& FeeText() const { return feeText_; }
    void SetFeeText(std::string value) { feeText_ = std::move(value); }
    bool Flag() const { return flag_; }
    void SetFlag(bool value) { flag_ = value; }

private:
    std::string itemId_;
    std::string businessCode_;
    std::string itemType_;
    std::string smsText1_;
    std::string itemText2_;
    std::string itemText3_;
    std::string itemText4_;
    std::string feeText_;
    bool flag_ = false;
};

class MySmsBusinessItemList : public CachedItemList<MySmsBusinessItem> {
public:
    const std::string& ListText() const { return listText_; }
    void SetListText(std::string value) { listText_ = std::move(value); }

private:
    std::string listText_;
};

// The common shape of the three list caches: Clear empties the owner and the list; Parse takes
// the owner from the file and refuses (an empty list, no message) another subscriber's file; a
// row that cannot be read ends the reading, the rows before it stay.
template <class List>
class CachedListModule : public CachedDataModule {
public:
    List& Items() { return items_; }
    const List& Items() const { return items_; }
    void SetItems(List items) { items_ = std::move(items); }

    void Clear() override {
        SetOwner({});
        items_.Clear();
    }

protected:
    List items_;
};

// The fee usage by period (operation 20); loaded lists come newest period first.
class FeeUseModule : public CachedListModule<FeeUseItemList> {
public:
    FeeUseModule();

    void AddItem(FeeUseItem item) { items_.Add(std::move(item)); }
    // None when the index is outside 0 to count - 1.
    const FeeUseItem* GetItem(int index) const { return items_.GetItem(index); }

    std::unique_ptr<net::NetXmlMessage> Parse(std::string_view text) override;
    void Write(net::NetXmlMessage& message) override;
};

// The subscribed businesses (operation 14).
class MyBusinessModule : public CachedListModule<MyBusinessItemList> {
public:
    MyBusinessModule();

    std::unique_ptr<net::NetXmlMessage> Parse(std::string_view text) override;
    void Write(net::NetXmlMessage& message) override;
};

// The subscribed SMS businesses (operation 15); an item's second SMS text is not kept.
class MySmsBusinessModule : public CachedListModule<MySmsBusinessItemList> {
public:
    MySmsBusinessModule();

    std::unique_ptr<net::NetXmlMessage> Parse(std::string_view text) override;
    void Write(net::NetXmlMessage& message) override;
};

}  // namespace kavrin::pova::orlen
