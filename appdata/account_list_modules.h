#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "appdata/account_support.h"
#include "appdata/cached_data_module.h"
#include "protocol/pelcor_list_responses.h"

// The caches of the account queries that answer with a list: the fee usage, the subscribed
// businesses and the subscribed SMS businesses. Each keeps the last list of the logged-in
// subscriber in one file of Documents, one row per item. An item is the reply's item, kept
// with the columns of its table CacheFields(). Main thread.
namespace kavrin::pova::orlen {

// A growable list of cached items with indexed access.
template <class Item>
class CachedItemList {
public:
    using ItemType = Item;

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

// A cached copy of a reply's item: the same properties, and the columns of the cache file.
template <class ReplyItem>
class CachedItem : public ReplyItem {
public:
    // The reply's item, field for field.
    template <class Self>
    static Self CopyOf(const ReplyItem& item) {
        Self copy;
        static_cast<ReplyItem&>(copy) = item;
        return copy;
    }
};

// One period of fee usage.
class FeeUseItem : public CachedItem<pelcor::PelcorFeeUseItem> {
public:
    static FeeUseItem From(const pelcor::PelcorFeeUseItem& item) { return CopyOf<FeeUseItem>(item); }
    static net::FieldTable<pelcor::PelcorFeeUseItem> CacheFields();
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
class MyBusinessItem : public CachedItem<pelcor::PelcorMyBusinessItem> {
public:
    static MyBusinessItem From(const pelcor::PelcorMyBusinessItem& item) {
        return CopyOf<MyBusinessItem>(item);
    }
    static net::FieldTable<pelcor::PelcorMyBusinessItem> CacheFields();
};

class MyBusinessItemList : public CachedItemList<MyBusinessItem> {
public:
    // Neither read nor written by the cache.
    HALVEX_PROPERTY(std::string, ListText, listText_);
};

// One subscribed SMS business. Its second SMS text is not kept in the file: empty after a load.
class MySmsBusinessItem : public CachedItem<pelcor::PelcorMySmsBusinessItem> {
public:
    static MySmsBusinessItem From(const pelcor::PelcorMySmsBusinessItem& item) {
        return CopyOf<MySmsBusinessItem>(item);
    }
    static net::FieldTable<pelcor::PelcorMySmsBusinessItem> CacheFields();
};

class MySmsBusinessItemList : public CachedItemList<MySmsBusinessItem> {
public:
    HALVEX_PROPERTY(std::string, ListText, listText_);
};

// The common shape of the three list caches: Clear empties the owner and the list; Parse takes
// the owner from the file and refuses (an empty list, no message) another subscriber's file; a
// row that cannot be read ends the reading, the rows before it stay.
template <class List>
class CachedListModule : public CachedDataModule {
public:
    using Item = typename List::ItemType;

    List& Items() { return items_; }
    const List& Items() const { return items_; }
    void SetItems(List items) { items_ = std::move(items); }

    void Clear() override {
        SetOwner({});
        items_.Clear();
    }

    std::unique_ptr<net::NetXmlMessage> Parse(std::string_view text) override {
        auto message = std::make_unique<net::NetXmlMessage>();
        message->FromText(text);
        items_.Clear();
        SetOwner(std::string(message->GetField(kOwnerKey)));
        if (Owner() != account_support::CurrentUser()) return nullptr;
        const net::ListColumns columns(*message, Item::CacheFields());
        for (int row = 1; row <= columns.RowCount(); ++row) {
            Item item;
            columns.ReadRowStrict(row, item);
            items_.Add(std::move(item));
        }
        return message;
    }

    void Write(net::NetXmlMessage& message) override {
        net::StartList(message, Item::CacheFields());
        for (int i = 0; i < items_.Count(); ++i)
            net::WriteRow(message, i + 1, Item::CacheFields(), *items_.GetItem(i));
    }

protected:
    explicit CachedListModule(std::string_view fileName) { SetFileName(std::string(fileName)); }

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
};

// The subscribed businesses (operation 14).
class MyBusinessModule : public CachedListModule<MyBusinessItemList> {
public:
    MyBusinessModule();
};

// The subscribed SMS businesses (operation 15); an item's second SMS text is not kept.
class MySmsBusinessModule : public CachedListModule<MySmsBusinessItemList> {
public:
    MySmsBusinessModule();
};

}  // namespace kavrin::pova::orlen
