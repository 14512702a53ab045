#include "appdata/area_catalog.h"

#include <stdexcept>

#include "appdata/catalog_singleton.h"
#include "appdata/catalog_texts.h"

namespace kavrin::pova::orlen {

namespace ct = catalog_texts;
namespace columns = catalog_texts::columns;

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
    const net::NetXmlMessage file = ReadDataFile(fileName);
    const ListReader list(file);
    const int code = list.Column(columns::kAreaCode);
    const int name = list.Column(columns::kAreaName);
    for (int row = 1; row <= list.RowCount(); ++row) {
        auto area = std::make_shared<AreaEntry>();
        area->SetCode(list.Text(row, code));
        area->SetName(list.Text(row, name));
        Add(std::move(area));
    }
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
    index_.clear();
    groups_.clear();
    const net::NetXmlMessage file = ReadDataFile(fileName);
    const ListReader list(file);
    const int code = list.Column(columns::kSubAreaCode);
    const int name = list.Column(columns::kSubAreaName);
    const int areaCode = list.Column(columns::kAreaCode);
    for (int row = 1; row <= list.RowCount(); ++row) {
        auto entry = std::make_shared<SubAreaEntry>();
        entry->SetCode(list.Text(row, code));
        entry->SetName(list.Text(row, name));
        entry->SetAreaCode(list.Text(row, areaCode));
        std::shared_ptr<SubAreaList>& group = index_[entry->AreaCode()];
        if (!group) {
            group = std::make_shared<SubAreaList>();
            groups_.push_back(group);
        }
        group->Add(std::move(entry));
    }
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
