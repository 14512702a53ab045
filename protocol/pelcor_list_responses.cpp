/*
 * Moves the list replies between rows of the message's list table and vectors of items. Each
 * HALVEX_FIELDS table binds item members to columns, and StartList, WriteRow and ListColumns take
 * that same table, which keeps encoding and decoding in step. Decoding runs the base ReadFields,
 * empties the vectors, then walks the rows from 1 to RowCount; encoding runs the base WriteFields,
 * starts the list, then numbers the rows from 1. Update files are regrouped by name and notices
 * are split over two lists by a marker column, while the other replies rely on the shared template
 * for their rows.
 */
#include "protocol/pelcor_list_responses.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "foundation/common/atomic_file.h"
#include "foundation/common/errors.h"
#include "foundation/net/net_xml_message.h"
#include "protocol/pelcor_values.h"
#include "protocol/texts.h"

namespace kavrin::pova::pelcor {

using net::Field;

// Must run before an index is compared and cast: -1 is below any count, so it would pass the upper
// check and become a huge std::size_t.
void RequireNonNegativeIndex(int index) {
    if (index < 0) throw IndexOutOfRangeException(std::string(texts::kItemIndex) + std::to_string(index));
}

// Items

HALVEX_FIELDS(PelcorUpdateFileItem, Field<wire::Text, &R::path_>(columns::kUpdatePath),
              Field<wire::Int, &R::size_>(columns::kUpdateSize).Missing("0"),
              Field<wire::Text, &R::groupName_>(columns::kUpdateGroup))

HALVEX_FIELDS(PelcorBillDetailItem, Field<wire::Text, &R::itemText2_>(columns::kBillText2),
              Field<wire::Text, &R::itemText3_>(columns::kBillText3),
              Field<wire::Number, &R::amount_>(columns::kAmount).Missing("0"),
              Field<wire::Int, &R::kind_>(columns::kBillKind).Missing(codes::kBillKindDefault),
              Field<wire::Text, &R::itemText1_>(columns::kBillText1))

HALVEX_FIELDS(PelcorMyBusinessItem, Field<wire::Text, &R::businessCode_>(columns::kBusinessCode),
              Field<wire::Text, &R::itemText2_>(columns::kBusinessName),
              Field<wire::Text, &R::itemText3_>(columns::kBusinessText),
              Field<wire::Text, &R::feeText_>(columns::kAmount),
              Field<wire::Text, &R::itemText4_>(columns::kBusinessDate),
              Field<wire::Flag, &R::flag_>(columns::kBusinessFlag))

HALVEX_FIELDS(PelcorMySmsBusinessItem, Field<wire::Text, &R::itemId_>(keys::kId),
              Field<wire::Text, &R::businessCode_>(columns::kBusinessCode),
              Field<wire::Text, &R::itemType_>(keys::kType),
              Field<wire::Text, &R::smsText1_>(columns::kSmsText1),
              Field<wire::Text, &R::smsText2_>(columns::kSmsText2),
              Field<wire::Text, &R::itemText2_>(columns::kBusinessName),
              Field<wire::Text, &R::itemText3_>(columns::kBusinessText),
              Field<wire::Text, &R::feeText_>(columns::kAmount),
              Field<wire::Text, &R::itemText4_>(columns::kBusinessDate),
              Field<wire::Flag, &R::flag_>(columns::kBusinessFlag))

HALVEX_FIELDS(PelcorFeeUseItem, Field<wire::Text, &R::period_>(keys::kPeriod),
              Field<wire::Number, &R::amount_>(columns::kAmount).Missing("0"))

HALVEX_FIELDS(PelcorNoticeItem, Field<wire::Text, &R::id_>(keys::kId),
              Field<wire::Text, &R::itemText1_>(columns::kNoticeText1),
              Field<wire::Text, &R::itemText2_>(keys::kOutcomeText),
              Field<wire::Text, &R::itemText3_>(columns::kNoticeText3),
              Field<wire::Text, &R::itemText4_>(columns::kNoticeText4))

// Update groups

const PelcorUpdateFileItem* PelcorUpdateGroup::GetItem(int index) const {
    RequireNonNegativeIndex(index);
    return index < Count() ? &items_[static_cast<std::size_t>(index)] : nullptr;
}

void PelcorUpdateGroup::Add(PelcorUpdateFileItem file) {
    // The sum is 64-bit although a single size is 32-bit: two files of 2,000,000,000 give
    // 4,000,000,000, which an int32 could not hold.
    totalSize_ += file.Size();
    items_.push_back(std::move(file));
}

// 12

const PelcorUpdateGroup* PelcorUpdateCheckResponse::GetGroup(int index) const {
    RequireNonNegativeIndex(index);
    return index < GroupCount() ? &groups_[static_cast<std::size_t>(index)] : nullptr;
}

// Linear search with an exact, case-sensitive match. The pointer refers into groups_, so adding or
// removing groups can leave it dangling.
const PelcorUpdateGroup* PelcorUpdateCheckResponse::FindGroup(std::string_view name) const {
    for (const PelcorUpdateGroup& group : groups_) {
        if (group.Name() == name) return &group;
    }
    return nullptr;
}

// Files a in G1, b in G2 and c in G1 end up as G1 {a, c} and G2 {b}. Paths are not compared, so a
// path given twice is kept twice and counts twice in the group's total.
void PelcorUpdateCheckResponse::AddFile(std::string path, std::int32_t size, std::string groupName) {
    PelcorUpdateGroup* group = nullptr;
    for (PelcorUpdateGroup& candidate : groups_) {
        if (candidate.Name() == groupName) {
            group = &candidate;
            break;
        }
    }
    if (group == nullptr) {
        // Growing groups_ may move every group, so the pointer is taken from the new element, and
        // no further group is added before its last use.
        group = &groups_.emplace_back();
        // Copies the name, because groupName is still needed for the file below and is moved only
        // there.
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

// One running row number over all groups, in group order, files in file order.
void PelcorUpdateCheckResponse::WriteFields() {
    PelcorResponse::WriteFields();
    net::StartList(*this, PelcorUpdateFileItem::Fields());
    int row = 1;
    for (const PelcorUpdateGroup& group : groups_) {
        for (const PelcorUpdateFileItem& file : group.Items()) {
            // The row's group column comes from the file's own GroupName, not from group.Name();
            // the two must agree, or decoding will rebuild different groups.
            net::WriteRow(*this, row++, PelcorUpdateFileItem::Fields(), file);
        }
    }
}

void PelcorUpdateCheckResponse::ReadFields() {
    PelcorResponse::ReadFields();
    // AddFile appends to whatever is there, so without this a second decode would add to the
    // groups of the first.
    groups_.clear();
    const net::ListColumns<PelcorUpdateFileItem> columns(*this, PelcorUpdateFileItem::Fields());
    for (int row = 1; row <= columns.RowCount(); ++row) {
        PelcorUpdateFileItem file;
        columns.ReadRow(row, file);
        // Skipped before AddFile, so such a row neither creates a nameless group nor adds to a
        // total.
        if (file.Path().empty() || file.GroupName().empty()) continue;
        AddFile(file.Path(), file.Size(), file.GroupName());
    }
}

// 13, 14, 15, 20

HALVEX_FIELDS(PelcorBillDetailResponse, Field<wire::Number, &R::total_>(keys::kBillTotal, "Total"))

void PelcorBillDetailResponse::AddItem(PelcorBillDetailItem item) {
    // With a total of 10.0, an item of kind 1 and amount 2.5 makes it 12.5; another kind leaves
    // 10.0. This method hides the template's AddItem rather than overriding it, so a call through
    // the base type would not touch the total.
    if (item.Kind() == 1) total_ += item.Amount();
    items_.push_back(std::move(item));
}

HALVEX_FIELDS(PelcorMyBusinessListResponse, Field<wire::Text, &R::replyNote_>(keys::kReplyNote, "ReplyNote"))
HALVEX_FIELDS(PelcorMySmsBusinessListResponse,
              Field<wire::Text, &R::replyNote_>(keys::kReplyNote, "ReplyNote"))
HALVEX_FIELDS(PelcorFeeUseListResponse, Field<wire::Text, &R::replyNote_>(keys::kReplyNote, "ReplyNote"))

// 21

namespace {

// Identifiers 7, 8, 7 leave two items. An empty identifier is compared like any other, so only one
// item without an identifier can be added.
void AddUnique(std::vector<PelcorNoticeItem>& list, PelcorNoticeItem item) {
    for (const PelcorNoticeItem& existing : list) {
        if (existing.Id() == item.Id()) return;
    }
    list.push_back(std::move(item));
}

// Returns a reference and so has no null result: both a negative index and one equal to the size
// throw. The reference holds only until the list changes.
const PelcorNoticeItem& ItemAt(const std::vector<PelcorNoticeItem>& list, int index, std::string_view error) {
    if (index < 0 || index >= static_cast<int>(list.size())) {
        throw std::runtime_error(std::string(error) + std::to_string(index));
    }
    return list[static_cast<std::size_t>(index)];
}

// The list file: the item's texts in their columns, then its identifier under the export key.
void SaveList(const std::vector<PelcorNoticeItem>& list, std::string_view listName, const std::string& path) {
    const auto fields = PelcorNoticeItem::Fields();
    // Drops the identifier column, which relies on Id being the first entry of PelcorNoticeItem's
    // table; a field placed before it would be dropped instead.
    const auto texts = fields.subspan(1);
    net::NetXmlMessage file;
    net::StartList(file, texts);
    file.AddListColumn(columns::kExportId);
    // Column indexes count from 0, unlike rows: behind the four text columns, the identifier has
    // index 4.
    const int idColumn = file.GetListColumnCount() - 1;
    int row = 1;
    for (const PelcorNoticeItem& item : list) {
        net::WriteRow(file, row, texts, item);
        // The row number advances only here, after both writes to the same row.
        file.SetListValue(row++, idColumn, item.Id());
    }
    // Here kId holds the list's name as a header field, while the items' identifiers sit under
    // kExportId. An empty list still yields a file with its columns and name.
    file.SetField(keys::kId, listName);
    // The client keeps the lists in its home, which is its owner's alone.
    const std::vector<std::uint8_t> bytes = file.ToBytes();
    AtomicWriteFile(path, bytes.data(), bytes.size(), FileAccess::OwnerOnly);
}

}  // namespace

const PelcorNoticeItem& PelcorNoticeListResponse::GetNotice(int index) const {
    return ItemAt(notices_, index, texts::kNoticeIndex);
}

const PelcorNoticeItem& PelcorNoticeListResponse::GetZumora(int index) const {
    return ItemAt(zumoraItems_, index, texts::kZumoraIndex);
}

// Duplicates are checked within one list only, so a notice and a recommended service may share an
// identifier.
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

// The item columns and then the kind marker: the notices first, then the recommended services.
void PelcorNoticeListResponse::WriteFields() {
    PelcorResponse::WriteFields();
    net::StartList(*this, PelcorNoticeItem::Fields());
    AddListColumn(keys::kType);
    // The marker column is added after the five item columns, giving it index 5.
    const int kindColumn = GetListColumnCount() - 1;
    int row = 1;
    // The pairs hold pointers, so neither list is copied. Two notices and one recommended service
    // fill rows 1 and 2, then row 3.
    for (const auto& [list, marker] :
         {std::pair{&notices_, codes::kNoticeMarker}, std::pair{&zumoraItems_, codes::kZumoraMarker}}) {
        for (const PelcorNoticeItem& item : *list) {
            net::WriteRow(*this, row, PelcorNoticeItem::Fields(), item);
            SetListValue(row++, kindColumn, marker);
        }
    }
}

void PelcorNoticeListResponse::ReadFields() {
    PelcorResponse::ReadFields();
    notices_.clear();
    zumoraItems_.clear();
    const net::ListColumns<PelcorNoticeItem> columns(*this, PelcorNoticeItem::Fields());
    for (int row = 1; row <= columns.RowCount(); ++row) {
        const std::string kind = TryGetListValue(row, keys::kType, {});
        // The marker is looked up by key for each row, so the two kinds may arrive interleaved;
        // each list keeps its own row order.
        std::vector<PelcorNoticeItem>* list = kind == codes::kNoticeMarker   ? &notices_
                                              : kind == codes::kZumoraMarker ? &zumoraItems_
                                                                             : nullptr;
        // The item is created only once its list is known, so a dropped row leaves no blank entry
        // behind.
        if (list != nullptr) columns.ReadRow(row, list->emplace_back());
    }
}

}  // namespace kavrin::pova::pelcor
