#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "appdata/account_list_modules.h"
#include "appdata/cached_data_module.h"

// The bill details of the logged-in subscriber, cached per bill: one module and one file in
// Documents per bill key, gathered in the registry the session hub holds. Main thread.
namespace kavrin::pova::orlen {

// One line of a bill.
class BillDetailItem : public CachedItem<pelcor::PelcorBillDetailItem> {
public:
    // Kind is 2 for a line with a first text, 1 for one without; a loaded line always has the
    // kind its texts give, whatever the file says.
    static BillDetailItem From(const pelcor::PelcorBillDetailItem& item) {
        return CopyOf<BillDetailItem>(item);
    }
    static net::FieldTable<pelcor::PelcorBillDetailItem> CacheFields();
};

// The lines of one bill, with the subscriber they belong to, the bill's key and its total.
class BillDetailItemList : public CachedItemList<BillDetailItem> {
public:
    // The bill key and the total, in table 0 of the file.
    static net::FieldTable<BillDetailItemList> Fields();

    // Appends a line with these values and the kind its first text gives.
    void AddItem(std::string itemText2, std::string itemText3, double amount, std::string itemText1);

    HALVEX_PROPERTY(std::string, Owner, owner_);
    HALVEX_PROPERTY(std::string, BillKey, billKey_);
    HALVEX_PROPERTY(double, Total, total_);
};

// A record of eleven values that belongs with the bill details; nothing fills it yet.
class BillDetailExtraRecord {
public:
    HALVEX_PROPERTY(std::string, Text1, text1_);
    HALVEX_PROPERTY(std::int32_t, Number1, number1_);
    HALVEX_PROPERTY(std::string, Text2, text2_);
    HALVEX_PROPERTY(std::int32_t, Number2, number2_);
    HALVEX_PROPERTY(std::int32_t, Number3, number3_);
    HALVEX_PROPERTY(std::string, Text3, text3_);
    HALVEX_PROPERTY(std::int32_t, Number4, number4_);
    HALVEX_PROPERTY(std::int32_t, Number5, number5_);
    HALVEX_PROPERTY(std::string, Text4, text4_);
    HALVEX_PROPERTY(double, Amount1, amount1_);
    HALVEX_PROPERTY(double, Amount2, amount2_);
};

// The cached lines of one bill.
class BillDetailModule : public CachedDataModule {
public:
    // The file is the bill prefix, the key and the data-file suffix. The key becomes part of a
    // path, so a key that is not one plain file name (empty, a separator, ".", "..") is refused
    // with a diary line: the module then has no file name, loading it reads nothing and saving
    // it raises IOException.
    explicit BillDetailModule(std::string key);

    // A new empty list at first; none after Clear or after a load refused another
    // subscriber's file.
    BillDetailItemList* Items() { return items_.get(); }
    const BillDetailItemList* Items() const { return items_.get(); }
    void SetItems(std::unique_ptr<BillDetailItemList> items) { items_ = std::move(items); }

    // A key that can be part of a file name in Documents.
    static bool IsSafeKey(std::string_view key);

    // The list goes; the owner stays.
    void Clear() override;
    // Refuses another subscriber's file (no list, no message).
    std::unique_ptr<net::NetXmlMessage> Parse(std::string_view text) override;
    // InvalidOperationException for a module without a list.
    void Write(net::NetXmlMessage& message) override;

    HALVEX_PROPERTY(std::string, Key, key_);

private:
    std::unique_ptr<BillDetailItemList> items_ = std::make_unique<BillDetailItemList>();
};

// The bill modules loaded or created since the registry was made (the session hub makes a new
// registry when the user data is cleared). The modules are shared: a screen that shows one keeps
// it when the registry goes.
class BillDetailRegistry {
public:
    using ModuleTable = std::unordered_map<std::string, std::shared_ptr<BillDetailModule>>;

    const ModuleTable& Modules() const { return modules_; }
    // The key LoadModule reads; the bill screen sets it to the bill it shows.
    const std::string& CurrentKey() const { return currentKey_; }
    void SetCurrentKey(std::string key) { currentKey_ = std::move(key); }

    // The module under the key; when there is none yet, LoadModule runs first (with
    // CurrentKey). None when there is still no module.
    std::shared_ptr<BillDetailModule> GetModule(const std::string& key);
    // ArgumentException when the key is already taken or the module is none.
    void Add(const std::string& key, std::shared_ptr<BillDetailModule> module);
    // Reads the cached bill of CurrentKey and keeps it only when it has lines of the logged-in
    // subscriber and a total other than 0.
    void LoadModule();
    // Saves every module; errors reach the caller.
    void SaveAll();

private:
    ModuleTable modules_;
    std::string currentKey_;
};

}  // namespace kavrin::pova::orlen
