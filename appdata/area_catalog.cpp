/*
 * Fills the area and sub-area catalogues from their data files and builds the text shown for one
 * entry. Each Instance hands its file name to LoadOnce, and a Load drops the earlier contents
 * before it takes in records one at a time. Areas stay one flat list, while sub-areas are split by
 * area code into shared lists, found by code or by position.
 */
#include "appdata/area_catalog.h"

#include <stdexcept>

#include "appdata/catalog_singleton.h"
#include "appdata/catalog_texts.h"

namespace kavrin::pova::orlen {

namespace ct = catalog_texts;
namespace columns = catalog_texts::columns;
using net::Field;

HALVEX_FIELDS(AreaEntry, Field<cells::Text, &R::code_>(columns::kAreaCode),
              Field<cells::Text, &R::name_>(columns::kAreaName))

HALVEX_FIELDS(SubAreaEntry, Field<cells::Text, &R::code_>(columns::kSubAreaCode),
              Field<cells::Text, &R::name_>(columns::kSubAreaName),
              Field<cells::Text, &R::areaCode_>(columns::kAreaCode))

std::string AreaEntry::ToString() const {
    std::string text = name_;
    text += ct::kOpen;
    text += code_;
    text += ct::kClose;
    return text;
}

std::shared_ptr<AreaCatalog> AreaCatalog::Instance() {
    return LoadOnce<AreaCatalog>(ct::files::kAreas);
}

void AreaCatalog::Load(std::string_view fileName) {
    ClearItems();
    ReadRecords<AreaEntry>(fileName, [this](Item area) { Add(std::move(area)); });
}

std::string SubAreaEntry::ToString() const {
    std::string text = name_;
    text += ct::kSubAreaOpen;
    text += code_;
    text += ct::kClose;
    return text;
}

std::shared_ptr<SubAreaCatalog> SubAreaCatalog::Instance() {
    return LoadOnce<SubAreaCatalog>(ct::files::kSubAreas);
}

void SubAreaCatalog::Load(std::string_view fileName) {
    // Both containers point at the same lists, so they are emptied together; otherwise lookup by
    // code and by position would disagree.
    index_.clear();
    groups_.clear();
    ReadRecords<SubAreaEntry>(fileName, [this](std::shared_ptr<SubAreaEntry> entry) {
        // An unseen area code gets a null entry here, which marks its first appearance. Rows of X,
        // Y, X make two groups, and the third row joins group 0.
        std::shared_ptr<SubAreaList>& group = index_[entry->AreaCode()];
        if (!group) {
            group = std::make_shared<SubAreaList>();
            groups_.push_back(group);
        }
        group->Add(std::move(entry));
    });
}

const std::shared_ptr<SubAreaList>& SubAreaCatalog::GetGroup(std::string_view areaCode) const {
    auto found = index_.find(std::string(areaCode));
    if (found == index_.end())
        throw std::runtime_error(std::string(ct::kUnknownArea) + std::string(areaCode));
    return found->second;
}

const std::shared_ptr<SubAreaList>& SubAreaCatalog::GetGroupAt(int index) const {
    if (index < 0) ThrowIndex(index, GroupCount());
    if (index >= GroupCount()) throw std::runtime_error(std::string(ct::kGroupIndex) + std::to_string(index));
    return groups_[static_cast<std::size_t>(index)];
}

}  // namespace kavrin::pova::orlen
