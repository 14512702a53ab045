#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/pelcor_constants.h"
#include "protocol/pelcor_message.h"
#include "protocol/texts.h"

// The replies that carry rows in the list table: the update check (12), the bill detail (13),
// the subscribed businesses (14), the subscribed SMS businesses (15), the fee usage (20) and
// the notice list (21). Each turns its rows into items when it is decoded and its items back
// into rows when it is encoded; an item class's table Fields() gives its columns, in order. A
// cell that is missing reads as its default; a malformed number reads as zero; rows are never
// refused, except update rows without a path or group.
namespace kavrin::pova::pelcor {

// IndexOutOfRangeException for a negative index.
void RequireNonNegativeIndex(int index);

// One file of a data update.
class PelcorUpdateFileItem {
public:
    static net::FieldTable<PelcorUpdateFileItem> Fields();

    // Parts separated by '/'.
    HALVEX_PROPERTY(std::string, Path, path_);
    HALVEX_PROPERTY(std::string, GroupName, groupName_);
    HALVEX_PROPERTY(std::int32_t, Size, size_);
};

// The files of one update group and their total size.
class PelcorUpdateGroup {
public:
    const std::vector<PelcorUpdateFileItem>& Items() const { return items_; }
    int Count() const { return static_cast<int>(items_.size()); }
    // nullptr when the index is not below the count; IndexOutOfRangeException when negative.
    const PelcorUpdateFileItem* GetItem(int index) const;
    void Add(PelcorUpdateFileItem file);

    HALVEX_PROPERTY(std::string, Name, name_);
    // The sum of the sizes of the files added with Add.
    HALVEX_PROPERTY(std::int64_t, TotalSize, totalSize_);

private:
    std::vector<PelcorUpdateFileItem> items_;
};

// One line of a bill.
class PelcorBillDetailItem {
public:
    static net::FieldTable<PelcorBillDetailItem> Fields();

    HALVEX_PROPERTY(std::int32_t, Kind, kind_);
    HALVEX_PROPERTY(std::string, ItemText1, itemText1_);
    HALVEX_PROPERTY(std::string, ItemText2, itemText2_);
    HALVEX_PROPERTY(std::string, ItemText3, itemText3_);
    HALVEX_PROPERTY(double, Amount, amount_);
};

// One subscribed business.
class PelcorMyBusinessItem {
public:
    static net::FieldTable<PelcorMyBusinessItem> Fields();

    HALVEX_PROPERTY(std::string, BusinessCode, businessCode_);
    HALVEX_PROPERTY(std::string, ItemText2, itemText2_);
    HALVEX_PROPERTY(std::string, ItemText3, itemText3_);
    HALVEX_PROPERTY(std::string, ItemText4, itemText4_);
    // The fee as the service writes it.
    HALVEX_PROPERTY(std::string, FeeText, feeText_);
    HALVEX_PROPERTY(bool, Flag, flag_);
};

// One subscribed SMS business.
class PelcorMySmsBusinessItem {
public:
    static net::FieldTable<PelcorMySmsBusinessItem> Fields();

    HALVEX_PROPERTY(std::string, ItemId, itemId_);
    HALVEX_PROPERTY(std::string, BusinessCode, businessCode_);
    HALVEX_PROPERTY(std::string, ItemType, itemType_);
    HALVEX_PROPERTY(std::string, SmsText1, smsText1_);
    HALVEX_PROPERTY(std::string, SmsText2, smsText2_);
    HALVEX_PROPERTY(std::string, ItemText2, itemText2_);
    HALVEX_PROPERTY(std::string, ItemText3, itemText3_);
    HALVEX_PROPERTY(std::string, ItemText4, itemText4_);
    HALVEX_PROPERTY(std::string, FeeText, feeText_);
    HALVEX_PROPERTY(bool, Flag, flag_);
};

// One period of fee usage.
class PelcorFeeUseItem {
public:
    static net::FieldTable<PelcorFeeUseItem> Fields();

    HALVEX_PROPERTY(std::string, Period, period_);
    HALVEX_PROPERTY(double, Amount, amount_);
};

// One entry of the notice list: a notice or a recommended service.
class PelcorNoticeItem {
public:
    static net::FieldTable<PelcorNoticeItem> Fields();

    HALVEX_PROPERTY(std::string, Id, id_);
    HALVEX_PROPERTY(std::string, ItemText1, itemText1_);
    HALVEX_PROPERTY(std::string, ItemText2, itemText2_);
    HALVEX_PROPERTY(std::string, ItemText3, itemText3_);
    HALVEX_PROPERTY(std::string, ItemText4, itemText4_);
};

// 12: the update groups, in the order their names first occur, files in row order.
class PelcorUpdateCheckResponse : public PelcorResponse {
public:
    PelcorUpdateCheckResponse() : PelcorResponse(commands::kCheckDataUpdate) {}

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

// The common shape of replies 13, 14, 15 and 20: header fields (Self's table) and a list of
// items, reached by count and index; Describe shows the header fields and the item count.
template <class Self, class Item>
class PelcorListResponse : public PelcorRecord<Self, PelcorResponse> {
public:
    int ItemCount() const { return static_cast<int>(items_.size()); }
    // nullptr when the index is not below the count; IndexOutOfRangeException when negative.
    const Item* GetItem(int index) const {
        RequireNonNegativeIndex(index);
        return index < ItemCount() ? &items_[static_cast<std::size_t>(index)] : nullptr;
    }
    void AddItem(Item item) { items_.push_back(std::move(item)); }

    std::string Describe() const override {
        PelcorDescription description(PelcorResponse::Describe());
        this->DescribeOwnFields(description);
        return description.Int(labels::kCount, ItemCount()).End().Take();
    }

protected:
    using PelcorRecord<Self, PelcorResponse>::PelcorRecord;

    void WriteFields() override {
        PelcorRecord<Self, PelcorResponse>::WriteFields();
        net::StartList(*this, Item::Fields());
        for (std::size_t i = 0; i < items_.size(); ++i) {
            net::WriteRow(*this, static_cast<int>(i) + 1, Item::Fields(), items_[i]);
        }
    }
    // Every row becomes an item, appended directly (a reply's own totals stay as it states them).
    void ReadFields() override {
        PelcorRecord<Self, PelcorResponse>::ReadFields();
        items_.clear();
        const net::ListColumns<Item> columns(*this, Item::Fields());
        items_.reserve(static_cast<std::size_t>(columns.RowCount()));
        for (int row = 1; row <= columns.RowCount(); ++row) columns.ReadRow(row, items_.emplace_back());
    }

    std::vector<Item> items_;
};

// 13
class PelcorBillDetailResponse : public PelcorListResponse<PelcorBillDetailResponse, PelcorBillDetailItem> {
public:
    PelcorBillDetailResponse() : PelcorListResponse(commands::kQueryBillDetail) {}
    static net::FieldTable<PelcorBillDetailResponse> Fields();

    // Also raises the total for an item of kind 1.
    void AddItem(PelcorBillDetailItem item);

    // The total as the reply states it.
    HALVEX_PROPERTY(double, Total, total_);
};

// 14
class PelcorMyBusinessListResponse
    : public PelcorListResponse<PelcorMyBusinessListResponse, PelcorMyBusinessItem> {
public:
    PelcorMyBusinessListResponse() : PelcorListResponse(commands::kListMyBusinesses) {}
    static net::FieldTable<PelcorMyBusinessListResponse> Fields();

    HALVEX_PROPERTY(std::string, ReplyNote, replyNote_);
};

// 15
class PelcorMySmsBusinessListResponse
    : public PelcorListResponse<PelcorMySmsBusinessListResponse, PelcorMySmsBusinessItem> {
public:
    PelcorMySmsBusinessListResponse() : PelcorListResponse(commands::kListMySmsBusinesses) {}
    static net::FieldTable<PelcorMySmsBusinessListResponse> Fields();

    HALVEX_PROPERTY(std::string, ReplyNote, replyNote_);
};

// 20
class PelcorFeeUseListResponse : public PelcorListResponse<PelcorFeeUseListResponse, PelcorFeeUseItem> {
public:
    PelcorFeeUseListResponse() : PelcorListResponse(commands::kListFeeUsage) {}
    static net::FieldTable<PelcorFeeUseListResponse> Fields();

    HALVEX_PROPERTY(std::string, ReplyNote, replyNote_);
};

// 21: the notices and the recommended services, told apart in the list table by a kind
// marker; rows with any other marker are dropped.
class PelcorNoticeListResponse : public PelcorResponse {
public:
    PelcorNoticeListResponse() : PelcorResponse(commands::kListNotices) {}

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

    // Export one list as an XML-form list file, its owner's alone (written to a temporary file
    // beside `path` and renamed into place). Errors of writing pass out.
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
