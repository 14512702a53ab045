#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "appdata/account_list_modules.h"
#include "appdata/cached_data_module.h"

namespace kavrin::pova::pelcor {
class PelcorBillDetailItem;
}  // namespace kavrin::pova::pelcor

// The bill details of the logged-in subscriber, cached per bill: one module and one file in
// Documents per bill key, gathered in the registry the session hub holds. Main thread.
namespace kavrin::pova::orlen {

// One line of a bill.
class BillDetailItem {
public:
    static BillDetailItem From(const pelcor::PelcorBillDetailItem& item);

    // 2 for a line with a first text, 1 for one without; a loaded line always has the kind its
    // texts give, whatever the file says.
    std::int32_t Kind() const { return kind_; }
    void SetKind(std::int32_t value) { kind_ = value; }
    const std::string& ItemText1() const { return itemText1_; }
    void SetItemText1(std::string value) { itemText1_ = std::move(value); }
    const std::string& ItemText2() const { return itemText2_; }
    void SetItemText2(std::string value) { itemText2_ = std::move(value); }
    const std::string& ItemText3() const { return itemText3_; }
    void SetItemText3(std::string value) { itemText3_ = std::move(value); }
    double Amount() const { return amount_; }
    void SetAmount(double value) { amount_ = value; }

private:
    std::int32_t kind_ = 0;
    std::string itemText1_;
    std::string itemText2_;
    std::string itemText3_;
    double amount_ = 0.0;
};

// The lines of one bill, with the subscriber they belong to, the bill's key and its total.
class BillDetailItemList : public CachedItemList<BillDetailItem> {
public:
    const std::string& Owner() const { return owner_; }
    void SetOwner(std::string value) { owner_ = std::move(value); }
    const std::string& BillKey() const { return billKey_; }
    void SetBillKey(std::string value) { billKey_ = std::move(value); }
    double Total() const { return total_; }
    void SetTotal(double value) { total_ = value; }

    // Appends a line with these values and the kind its first text gives.
    void AddItem(std::string itemText2, std::string itemText3, double amount, std::string itemText1);

private:
    std::string owner_;
    std::string billKey_;
    double total_ = 0.0;
};

// A record of eleven values that belongs with the bill details; nothing fills it yet.
class BillDetailExtraRecord {
public:
    const std::string& Text1() const { return text1_; }
    void SetText1(std::string value) { text1_ = std::move(value); }
    std::int32_t Number1() const { return number1_; }
    void SetNumber1(std::int32_t value) { number1_ = value; }
    const std::string& Text2() const { return text2_; }
    void SetText2(std::string value) { text2_ = std::move(value); }
    std::int32_t Number2() const { return number2_; }
    void SetNumber2(std::int32_t value) { number2_ = value; }
    std::int32_t Number3() const { return number3_; }
    void SetNumber3(std::int32_t value) { number3_ = value; }
    const std::string& Text3() const { return text3_; }
    void SetText3(std::string value) { text3_ = std::move(value); }
    std::int32_t Number4() const { return number4_; }
    void SetNumber4(std::int32_t value) { number4_ = value; }
    std::int32_t Number5() const { return number5_; }
    void SetNumber5(std::int32_t value) { number5_ = value; }
    const std::string& Text4() const { return text4_; }
    void SetText4(std::string value) { text4_ = std::move(value); }
    double Amount1() const { return amount1_; }
    void SetAmount1(double value) { amount1_ = value; }
    double Amount2() const { return amount2_; }
    void SetAmount2(double value) { amount2_ = value; }

private:
    std::string text1_;
    std::int32_t number1_ = 0;
    std::string text2_;
    std::int32_t number2_ = 0;
    std::int32_t number3_ = 0;
    std::string text3_;
    std::int32_t number4_ = 0;
    std::int32_t number5_ = 0;
    std::string text4_;
    double amount1_ = 0.0;
    double amount2_ = 0.0;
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
    const std::string& Key() const { return key_; }
    void SetKey(std::string value) { key_ = std::move(value); }

    // A key that can be part of a file name in Documents.
    static bool IsSafeKey(std::string_view key);

    // The list goes; the owner stays.
    void Clear() override;
    // Refuses another subscriber's file (no list, no message).
    std::unique_ptr<net::NetXmlMessage> Parse(std::string_view text) override;
    // InvalidOperationException for a module without a list.
    void Write(net::NetXmlMessage& message) override;

private:
    std::unique_ptr<BillDetailItemList> items_ = std::make_unique<BillDetailItemList>();
    std::string key_;
};

// The bill modules loaded or created since the registry was made (the session hub makes a new
// registry when the user data is cleared).
class BillDetailRegistry {
public:
    using ModuleTable = std::unordered_map<std::string, std::unique_ptr<BillDetailModule>>;

    const ModuleTable& Modules() const { return modules_; }
    // The key LoadModule reads; the bill screen sets it to the bill it shows.
    const std::string& CurrentKey() const { return currentKey_; }
    void SetCurrentKey(std::string key) { currentKey_ = std::move(key); }

    // The module under the key; when there is none yet, LoadModule runs first (with
    // CurrentKey). None when there is still no module.
    BillDetailModule* GetModule(const std::string& key);
    // ArgumentException when the key is already taken or the module is none.
    void Add(const std::string& key, std::unique_ptr<BillDetailModule> module);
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
