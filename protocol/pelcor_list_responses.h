#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/pelcor_message.h"

// The replies that carry rows in the list table: the update check (12), the bill detail (13),
// the subscribed businesses (14), the subscribed SMS businesses (15), the fee usage (20) and
// the notice list (21). Each turns its rows into items when it is decoded and its items back
// into rows when it is encoded. A cell that is missing reads as its default; a malformed
// number reads as zero; rows are never refused, except update rows without a path or group.
namespace kavrin::pova::pelcor {

// One file of a data update.
class PelcorUpdateFileItem {
public:
    // Parts separated by '/'.
    const std::string& Path() const { return path_; }
    void SetPath(std::string value) { path_ = std::move(value); }
    const std::string& GroupName() const { return groupName_; }
    void SetGroupName(std::string value) { groupName_ = std::move(value); }
    std::int32_t Size() const { return size_; }
    void SetSize(std::int32_t value) { size_ = value; }

private:
    std::string path_;
    std::string groupName_;
    std::int32_t size_ = 0;
};

// The files of one update group and their total size.
class PelcorUpdateGroup {
public:
    const std::vector<PelcorUpdateFileItem>& Items() const { return items_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string value) { name_ = std::move(value); }
    // The sum of the sizes of the files added with Add.
    std::int64_t TotalSize() const { return totalSize_; }
    void SetTotalSize(std::int64_t value) { totalSize_ = value; }

    int Count() const { return static_cast<int>(items_.size()); }
    // nullptr when the index is not below the count; IndexOutOfRangeException when negative.
    const PelcorUpdateFileItem* GetItem(int index) const;
    void Add(PelcorUpdateFileItem file);

private:
    std::vector<PelcorUpdateFileItem> items_;
    std::string name_;
    std::int64_t totalSize_ = 0;
};

// One line of a bill.
class PelcorBillDetailItem {
public:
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
    double amount_ = 0;
};

// One subscribed business.
class PelcorMyBusinessItem {
public:
    const std::string& BusinessCode() const { return businessCode_; }
    void SetBusinessCode(std::string value) { businessCode_ = std::move(value); }
    const std::string& ItemText2() const { return itemText2_; }
    void SetItemText2(std::string value) { itemText2_ = std::move(value); }
    const std::string& ItemText3() const { return itemText3_; }
    void SetItemText3(std::string value) { itemText3_ = std::move(value); }
    const std::string& ItemText4() const { return itemText4_; }
    void SetItemText4(std::string value) { itemText4_ = std::move(value); }
    // The fee as the service writes it.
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

// One subscribed SMS business.
class PelcorMySmsBusinessItem {
public:
    const std::string& ItemId() const { return itemId_; }
    void SetItemId(std::string value) { itemId_ = std::move(value); }
    const std::string& BusinessCode() const { return businessCode_; }
    void SetBusinessCode(std::string value) { businessCode_ = std::move(value); }
    const std::string& ItemType() const { return itemType_; }
    void SetItemType(std::string value) { itemType_ = std::move(value); }
    const std::string& SmsText1() const { return smsText1_; }
    void SetSmsText1(std::string value) { smsText1_ = std::move(value); }
    const std::string& SmsText2() const { return smsText2_; }
    void SetSmsText2(std::string value) { smsText2_ = std::move(value); }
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
    std::string smsText2_;
    std::string itemText2_;
    std::string itemText3_;
    std::string itemText4_;
    std::string feeText_;
    bool flag_ = false;
};

// One period of fee usage.
class PelcorFeeUseItem {
public:
    const std::string& Period() const { return period_; }
    void SetPeriod(std::string value) { period_ = std::move(value); }
    double Amount() const { return amount_; }
    void SetAmount(double value) { amount_ = value; }

private:
    std::string period_;
    double amount_ = 0;
};

// One entry of the notice list: a notice or a recommended service.
class PelcorNoticeItem {
public:
    const std::string& Id() const { return id_; }
    void SetId(std::string value) { id_ = std::move(value); }
    const std::string& ItemText1() const { return itemText1_; }
    void SetItemText1(std::string value) { itemText1_ = std::move(value); }
    const std::string& ItemText2() const { return itemText2_; }
    void SetItemText2(std::string value) { itemText2_ = std::move(value); }
    const std::string& ItemText3() const { return itemText3_; }
    void SetItemText3(std::string value) { itemText3_ = std::move(value); }
    const std::string& ItemText4() const { return itemText4_; }
    void SetItemText4(std::string value) { itemText4_ = std::move(value); }

private:
    std::string id_;
    std::string itemText1_;
    std::string itemText2_;
    std::string itemText3_;
    std::string itemText4_;
};

// 12: the update groups, in the order their names first occur, files in row order.
class PelcorUpdateCheckResponse : public PelcorResponse {
public:
    PelcorUpdateCheckResponse();

    const std::vector<PelcorUpdateGroup>& Groups() const { return groups_; }
    // The updater takes the groups it has installed out of the kept reply.
    std::vector<PelcorUpdateGroup>& Groups() { return groups_; }
    int GroupCount() const { return static_cast<int>(groups_.size()); }
    // nullptr when the index is not below the count; IndexOutOfRangeException when negative.
    const PelcorUpdateGroup* GetGroup(int index) const;
    // The first group of exactly that name, or nullptr.
    const PelcorUpdateGroup* FindGroup(std::string_view name) const;
    // Adds a file to the group of that name, creating the group at the end when there is none.
    void AddFile(std::string path, std::int32_t size, std::string groupName);

    std::string Describe() const override;

protected:
    void WriteFields() override;
    void ReadFields() override;

private:
    std::vector<PelcorUpdateGroup> groups_;
};

// The common shape of replies 13, 14, 15 and 20: a header field and a list of items, reached
// by count and index.
template <class Item>
class PelcorItemList {
public:
    int ItemCount() const { return static_cast<int>(items_.size()); }
    // nullptr when the index is not below the count; IndexOutOfRangeException when negative.
    const Item* GetItem(int index) const;
    void Append(Item item) { items_.push_back(std::move(item)); }
    void Clear() { items_.clear(); }
    const std::vector<Item>& Items() const { return items_; }

private:
    std::vector<Item> items_;
};

// 13
class PelcorBillDetailResponse : public PelcorResponse {
public:
    PelcorBillDetailResponse();

    // The total as the reply states it; AddItem raises it for items of kind 1.
    double Total() const { return total_; }
    void SetTotal(double value) { total_ = value; }

    int ItemCount() const { return items_.ItemCount(); }
    const PelcorBillDetailItem* GetItem(int index) const { return items_.GetItem(index); }
    void AddItem(PelcorBillDetailItem item);

    std::string Describe() const override;

protected:
    void WriteFields() override;
    void ReadFields() override;

private:
    double total_ = 0;
    PelcorItemList<PelcorBillDetailItem> items_;
};

// 14
class PelcorMyBusinessListResponse : public PelcorResponse {
public:
    PelcorMyBusinessListResponse();

    const std::string& ReplyNote() const { return replyNote_; }
    void SetReplyNote(std::string value) { replyNote_ = std::move(value); }

    int ItemCount() const { return items_.ItemCount(); }
    const PelcorMyBusinessItem* GetItem(int index) const { return items_.GetItem(index); }
    void AddItem(PelcorMyBusinessItem item) { items_.Append(std::move(item)); }

    std::string Describe() const override;

protected:
    void WriteFields() override;
    void ReadFields() override;

private:
    std::string replyNote_;
    PelcorItemList<PelcorMyBusinessItem> items_;
};

// 15
class PelcorMySmsBusinessListResponse : public PelcorResponse {
public:
    PelcorMySmsBusinessListResponse();

    const std::string& ReplyNote() const { return replyNote_; }
    void SetReplyNote(std::string value) { replyNote_ = std::move(value); }

    int ItemCount() const { return items_.ItemCount(); }
    const PelcorMySmsBusinessItem* GetItem(int index) const { return items_.GetItem(index); }
    void AddItem(PelcorMySmsBusinessItem item) { items_.Append(std::move(item)); }

    std::string Describe() const override;

protected:
    void WriteFields() override;
    void ReadFields() override;

private:
    std::string replyNote_;
    PelcorItemList<PelcorMySmsBusinessItem> items_;
};

// 20
class PelcorFeeUseListResponse : public PelcorResponse {
public:
    PelcorFeeUseListResponse();

    const std::string& ReplyNote() const { return replyNote_; }
    void SetReplyNote(std::string value) { replyNote_ = std::move(value); }

    int ItemCount() const { return items_.ItemCount(); }
    const PelcorFeeUseItem* GetItem(int index) const { return items_.GetItem(index); }
    void AddItem(PelcorFeeUseItem item) { items_.Append(std::move(item)); }

    std::string Describe() const override;

protected:
    void WriteFields() override;
    void ReadFields() override;

private:
    std::string replyNote_;
    PelcorItemList<PelcorFeeUseItem> items_;
};

// 21: the notices and the recommended services, told apart in the list table by a kind
// marker; rows with any other marker are dropped.
class PelcorNoticeListResponse : public PelcorResponse {
public:
    PelcorNoticeListResponse();

    const std::vector<PelcorNoticeItem>& Notices() const { return notices_; }
    const std::vector<PelcorNoticeItem>& ZumoraItems() const { return zumoraItems_; }
    int NoticeCount() const { return static_cast<int>(notices_.size()); }
    int ZumoraCount() const { return static_cast<int>(zumoraItems_.size()); }
    // std::runtime_error for an index outside the list.
    const PelcorNoticeItem& GetNotice(int index) const;
    const PelcorNoticeItem& GetZumora(int index) const;
    // Append unless the list already holds an item with the same identifier (the first stays).
    // A decoded reply keeps every row, duplicates included.
    void AddNotice(PelcorNoticeItem item);
    void AddZumora(PelcorNoticeItem item);

    // Export one list as an XML-form list file (written to a temporary file beside `path`
    // and renamed into place). Errors of writing pass out.
    void SaveNoticeList(const std::string& path) const;
    void SaveZumoraList(const std::string& path) const;

    std::string Describe() const override;

protected:
    void WriteFields() override;
    void ReadFields() override;

private:
    std::vector<PelcorNoticeItem> notices_;
    std::vector<PelcorNoticeItem> zumoraItems_;
};

}  // namespace kavrin::pova::pelcor
