#include "protocol/pelcor_list_responses.h"

#include <stdexcept>

#include "foundation/common/errors.h"
#include "foundation/net/net_xml_message.h"
#include "protocol/pelcor_codec.h"
#include "protocol/pelcor_constants.h"
#include "protocol/pelcor_values.h"
#include "protocol/texts.h"

namespace kavrin::pova::pelcor {

namespace {

void RequireNonNegative(int index) {
    if (index < 0) throw IndexOutOfRangeException(std::string(texts::kItemIndex) + std::to_string(index));
}

// The list table emptied and given these columns, in order.
void ResetList(net::NetMessage& message, std::initializer_list<std::string_view> names) {
    message.GetListTable().Clear();
    for (std::string_view name : names) message.AddListColumn(name);
}

// Writes one row, cell by cell in column order.
void WriteRow(net::NetMessage& message, int row, std::initializer_list<std::string_view> values) {
    int column = 0;
    for (std::string_view value : values) message.SetListValue(row, column++, value);
}

std::string Cell(const net::NetMessage& message, int row, std::string_view column,
                 std::string_view defaultValue = {}) {
    return message.TryGetListValue(row, column, defaultValue);
}

}  // namespace

template <class Item>
const Item* PelcorItemList<Item>::GetItem(int index) const {
    RequireNonNegative(index);
    return index < ItemCount() ? &items_[static_cast<std::size_t>(index)] : nullptr;
}

template class PelcorItemList<PelcorBillDetailItem>;
template class PelcorItemList<PelcorMyBusinessItem>;
template class PelcorItemList<PelcorMySmsBusinessItem>;
template class PelcorItemList<PelcorFeeUseItem>;

// Update groups

const PelcorUpdateFileItem* PelcorUpdateGroup::GetItem(int index) const {
    RequireNonNegative(index);
    return index < Count() ? &items_[static_cast<std::size_t>(index)] : nullptr;
}

void PelcorUpdateGroup::Add(PelcorUpdateFileItem file) {
    totalSize_ += file.Size();
    items_.push_back(std::move(file));
}

// 12

PelcorUpdateCheckResponse::PelcorUpdateCheckResponse() {
    SetCommandName(PelcorCodec::ResponseName(commands::kCheckDataUpdate));
}

const PelcorUpdateGroup* PelcorUpdateCheckResponse::GetGroup(int index) const {
    RequireNonNegative(index);
    return index < GroupCount() ? &groups_[static_cast<std::size_t>(index)] : nullptr;
}

const PelcorUpdateGroup* PelcorUpdateCheckResponse::FindGroup(std::string_view name) const {
    for (const PelcorUpdateGroup& group : groups_) {
        if (group.Name() == name) return &group;
    }
    return nullptr;
}

void PelcorUpdateCheckResponse::AddFile(std::string path, std::int32_t size, std::string groupName) {
    PelcorUpdateGroup* group = nullptr;
    for (PelcorUpdateGroup& candidate : groups_) {
        if (candidate.Name() == groupName) {
            group = &candidate;
            break;
        }
    }
    if (group == nullptr) {
        group = &groups_.emplace_back();
        group->SetName(groupName);
    }
    PelcorUpdateFileItem file;
    file.SetPath(std::move(path));
    file.SetSize(size);
    file.SetGroupName(std::move(groupName));
    group->Add(std::move(file));
}

std::string PelcorUpdateCheckResponse::Describe() const {
    PelcorDescription description(PelcorResponse::Describe());
    for (const PelcorUpdateGroup& group : groups_) {
        description.Text(labels::kGroup, group.Name()).Int(labels::kCount, group.Count()).End();
    }
    return description.Take();
}

void PelcorUpdateCheckResponse::WriteFields() {
    PelcorResponse::WriteFields();
    ResetList(*this, {columns::kUpdatePath, columns::kUpdateSize, columns::kUpdateGroup});
    int row = 1;
    for (const PelcorUpdateGroup& group : groups_) {
        for (const PelcorUpdateFileItem& file : group.Items()) {
            WriteRow(*this, row++, {file.Path(), wire::IntText(file.Size()), file.GroupName()});
        }
    }
}

void PelcorUpdateCheckResponse::ReadFields() {
    PelcorResponse::ReadFields();
    groups_.clear();
    const int rows = GetListRowCount();
    for (int row = 1; row <= rows; ++row) {
        std::string path = Cell(*this, row, columns::kUpdatePath);
        if (path.empty()) continue;
        std::string group = Cell(*this, row, columns::kUpdateGroup);
        if (group.empty()) continue;
        const std::int32_t size = wire::ParseInt(Cell(*this, row, columns::kUpdateSize, "0"));
        AddFile(std::move(path), size, std::move(group));
    }
}

// 13

PelcorBillDetailResponse::PelcorBillDetailResponse() {
    SetCommandName(PelcorCodec::ResponseName(commands::kQueryBillDetail));
}

void PelcorBillDetailResponse::AddItem(PelcorBillDetailItem item) {
    if (item.Kind() == 1) total_ += item.Amount();
    items_.Append(std::move(item));
}

std::string PelcorBillDetailResponse::Describe() const {
    return PelcorDescription(PelcorResponse::Describe())
        .Number("Total", total_)
        .Int(labels::kCount, ItemCount())
        .End()
        .Take();
}

void PelcorBillDetailResponse::WriteFields() {
    PelcorResponse::WriteFields();
    WriteNumber(keys::kBillTotal, total_);
    ResetList(*this, {columns::kBillText2, columns::kBillText3, columns::kAmount, columns::kBillKind,
                      columns::kBillText1});
    int row = 1;
    for (const PelcorBillDetailItem& item : items_.Items()) {
        WriteRow(*this, row++,
                 {item.ItemText2(), item.ItemText3(), wire::NumberText(item.Amount()),
                  wire::IntText(item.Kind()), item.ItemText1()});
    }
}

void PelcorBillDetailResponse::ReadFields() {
    PelcorResponse::ReadFields();
    total_ = ReadNumber(keys::kBillTotal);
    items_.Clear();
    const int rows = GetListRowCount();
    for (int row = 1; row <= rows; ++row) {
        PelcorBillDetailItem item;
        item.SetItemText2(Cell(*this, row, columns::kBillText2));
        item.SetItemText3(Cell(*this, row, columns::kBillText3));
        item.SetAmount(wire::ParseNumber(Cell(*this, row, columns::kAmount, "0")));
        item.SetKind(wire::ParseInt(Cell(*this, row, columns::kBillKind, codes::kBillKindDefault)));
        item.SetItemText1(Cell(*this, row, columns::kBillText1));
        // Straight into the list: the total is the reply's own figure.
        items_.Append(std::move(item));
    }
}

// 14

PelcorMyBusinessListResponse::PelcorMyBusinessListResponse() {
    SetCommandName(PelcorCodec::ResponseName(commands::kListMyBusinesses));
}

std::string PelcorMyBusinessListResponse::Describe() const {
    return PelcorDescription(PelcorResponse::Describe())
        .Text("ReplyNote", replyNote_)
        .Int(labels::kCount, ItemCount())
        .End()
        .Take();
}

void PelcorMyBusinessListResponse::WriteFields() {
    PelcorResponse::WriteFields();
    WriteText(keys::kReplyNote, replyNote_);
    ResetList(*this, {columns::kBusinessCode, columns::kBusinessName, columns::kBusinessText,
                      columns::kAmount, columns::kBusinessDate, columns::kBusinessFlag});
    int row = 1;
    for (const PelcorMyBusinessItem& item : items_.Items()) {
        WriteRow(*this, row++,
                 {item.BusinessCode(), item.ItemText2(), item.ItemText3(), item.FeeText(), item.ItemText4(),
                  wire::FlagText(item.Flag())});
    }
}

void PelcorMyBusinessListResponse::ReadFields() {
    PelcorResponse::ReadFields();
    replyNote_ = ReadText(keys::kReplyNote);
    items_.Clear();
    const int rows = GetListRowCount();
    for (int row = 1; row <= rows; ++row) {
        PelcorMyBusinessItem item;
        item.SetBusinessCode(Cell(*this, row, columns::kBusinessCode));
        item.SetItemText2(Cell(*this, row, columns::kBusinessName));
        item.SetItemText3(Cell(*this, row, columns::kBusinessText));
        item.SetFeeText(Cell(*this, row, columns::kAmount));
        item.SetItemText4(Cell(*this, row, columns::kBusinessDate));
        item.SetFlag(wire::ParseFlag(Cell(*this, row, columns::kBusinessFlag)));
        items_.Append(std::move(item));
    }
}

// 15

PelcorMySmsBusinessListResponse::PelcorMySmsBusinessListResponse() {
    SetCommandName(PelcorCodec::ResponseName(commands::kListMySmsBusinesses));
}

std::string PelcorMySmsBusinessListResponse::Describe() const {
    return PelcorDescription(PelcorResponse::Describe())
        .Text("ReplyNote", replyNote_)
        .Int(labels::kCount, ItemCount())
        .End()
        .Take();
}

void PelcorMySmsBusinessListResponse::WriteFields() {
    PelcorResponse::WriteFields();
    WriteText(keys::kReplyNote, replyNote_);
    ResetList(*this, {keys::kId, columns::kBusinessCode, keys::kType, columns::kSmsText1, columns::kSmsText2,
                      columns::kBusinessName, columns::kBusinessText, columns::kAmount,
                      columns::kBusinessDate, columns::kBusinessFlag});
    int row = 1;
    for (const PelcorMySmsBusinessItem& item : items_.Items()) {
        WriteRow(*this, row++,
                 {item.ItemId(), item.BusinessCode(), item.ItemType(), item.SmsText1(), item.SmsText2(),
                  item.ItemText2(), item.ItemText3(), item.FeeText(), item.ItemText4(),
                  wire::FlagText(item.Flag())});
    }
}

void PelcorMySmsBusinessListResponse::ReadFields() {
    PelcorResponse::ReadFields();
    replyNote_ = ReadText(keys::kReplyNote);
    items_.Clear();
    const int rows = GetListRowCount();
    for (int row = 1; row <= rows; ++row) {
        PelcorMySmsBusinessItem item;
        item.SetItemId(Cell(*this, row, keys::kId));
        item.SetBusinessCode(Cell(*this, row, columns::kBusinessCode));
        item.SetItemType(Cell(*this, row, keys::kType));
        item.SetSmsText1(Cell(*this, row, columns::kSmsText1));
        item.SetSmsText2(Cell(*this, row, columns::kSmsText2));
        item.SetItemText2(Cell(*this, row, columns::kBusinessName));
        item.SetItemText3(Cell(*this, row, columns::kBusinessText));
        item.SetFeeText(Cell(*this, row, columns::kAmount));
        item.SetItemText4(Cell(*this, row, columns::kBusinessDate));
        item.SetFlag(wire::ParseFlag(Cell(*this, row, columns::kBusinessFlag)));
        items_.Append(std::move(item));
    }
}

// 20

PelcorFeeUseListResponse::PelcorFeeUseListResponse() {
    SetCommandName(PelcorCodec::ResponseName(commands::kListFeeUsage));
}

std::string PelcorFeeUseListResponse::Describe() const {
    return PelcorDescription(PelcorResponse::Describe())
        .Text("ReplyNote", replyNote_)
        .Int(labels::kCount, ItemCount())
        .End()
        .Take();
}

void PelcorFeeUseListResponse::WriteFields() {
    PelcorResponse::WriteFields();
    WriteText(keys::kReplyNote, replyNote_);
    ResetList(*this, {keys::kPeriod, columns::kAmount});
    int row = 1;
    for (const PelcorFeeUseItem& item : items_.Items()) {
        WriteRow(*this, row++, {item.Period(), wire::NumberText(item.Amount())});
    }
}

void PelcorFeeUseListResponse::ReadFields() {
    PelcorResponse::ReadFields();
    replyNote_ = ReadText(keys::kReplyNote);
    items_.Clear();
    const int rows = GetListRowCount();
    for (int row = 1; row <= rows; ++row) {
        PelcorFeeUseItem item;
        item.SetPeriod(Cell(*this, row, keys::kPeriod));
        item.SetAmount(wire::ParseNumber(Cell(*this, row, columns::kAmount, "0")));
        items_.Append(std::move(item));
    }
}

// 21

namespace {

void AddUnique(std::vector<PelcorNoticeItem>& list, PelcorNoticeItem item) {
    for (const PelcorNoticeItem& existing : list) {
        if (existing.Id() == item.Id()) return;
    }
    list.push_back(std::move(item));
}

const PelcorNoticeItem& ItemAt(const std::vector<PelcorNoticeItem>& list, int index, std::string_view error) {
    if (index < 0 || index >= static_cast<int>(list.size())) {
        throw std::runtime_error(std::string(error) + std::to_string(index));
    }
    return list[static_cast<std::size_t>(index)];
}

void SaveList(const std::vector<PelcorNoticeItem>& list, std::string_view listName, const std::string& path) {
    net::NetXmlMessage file;
    ResetList(file, {columns::kNoticeText1, keys::kOutcomeText, columns::kNoticeText3, columns::kNoticeText4,
                     columns::kExportId});
    int row = 1;
    for (const PelcorNoticeItem& item : list) {
        WriteRow(file, row++,
                 {item.ItemText1(), item.ItemText2(), item.ItemText3(), item.ItemText4(), item.Id()});
    }
    file.SetField(keys::kId, listName);
    file.SaveToFile(path);
}

}  // namespace

PelcorNoticeListResponse::PelcorNoticeListResponse() {
    SetCommandName(PelcorCodec::ResponseName(commands::kListNotices));
}

const PelcorNoticeItem& PelcorNoticeListResponse::GetNotice(int index) const {
    return ItemAt(notices_, index, texts::kNoticeIndex);
}

const PelcorNoticeItem& PelcorNoticeListResponse::GetZumora(int index) const {
    return ItemAt(zumoraItems_, index, texts::kZumoraIndex);
}

void PelcorNoticeListResponse::AddNotice(PelcorNoticeItem item) {
    AddUnique(notices_, std::move(item));
}

void PelcorNoticeListResponse::AddZumora(PelcorNoticeItem item) {
    AddUnique(zumoraItems_, std::move(item));
}

void PelcorNoticeListResponse::SaveNoticeList(const std::string& path) const {
    SaveList(notices_, codes::kNoticeListName, path);
}

void PelcorNoticeListResponse::SaveZumoraList(const std::string& path) const {
    SaveList(zumoraItems_, codes::kZumoraListName, path);
}

std::string PelcorNoticeListResponse::Describe() const {
    return PelcorDescription(PelcorResponse::Describe())
        .Int(labels::kNotices, NoticeCount())
        .Int(labels::kZumoras, ZumoraCount())
        .End()
        .Take();
}

void PelcorNoticeListResponse::WriteFields() {
    PelcorResponse::WriteFields();
    ResetList(*this, {keys::kId, columns::kNoticeText1, keys::kOutcomeText, columns::kNoticeText3,
                      columns::kNoticeText4, keys::kType});
    int row = 1;
    for (const auto& [list, marker] :
         {std::pair{&notices_, codes::kNoticeMarker}, std::pair{&zumoraItems_, codes::kZumoraMarker}}) {
        for (const PelcorNoticeItem& item : *list) {
            WriteRow(
                *this, row++,
                {item.Id(), item.ItemText1(), item.ItemText2(), item.ItemText3(), item.ItemText4(), marker});
        }
    }
}

void PelcorNoticeListResponse::ReadFields() {
    PelcorResponse::ReadFields();
    notices_.clear();
    zumoraItems_.clear();
    const int rows = GetListRowCount();
    for (int row = 1; row <= rows; ++row) {
        const std::string kind = Cell(*this, row, keys::kType);
        std::vector<PelcorNoticeItem>* list = kind == codes::kNoticeMarker   ? &notices_
                                              : kind == codes::kZumoraMarker ? &zumoraItems_
                                                                             : nullptr;
        if (list == nullptr) continue;
        PelcorNoticeItem& item = list->emplace_back();
        item.SetId(Cell(*this, row, keys::kId));
        item.SetItemText1(Cell(*this, row, columns::kNoticeText1));
        item.SetItemText2(Cell(*this, row, keys::kOutcomeText));
        item.SetItemText3(Cell(*this, row, columns::kNoticeText3));
        item.SetItemText4(Cell(*this, row, columns::kNoticeText4));
    }
}

}  // namespace kavrin::pova::pelcor
