#include "appdata/menu_item_list.h"

#include <array>

#include "appdata/catalog_texts.h"

namespace kavrin::pova::orlen {

namespace columns = catalog_texts::columns;

namespace {

constexpr std::array<std::string_view, 5> kColumns = {
    columns::kMenuTitle, columns::kMenuDetail, columns::kMenuIcon, columns::kMenuNote, columns::kMenuTarget};

}  // namespace

std::string MenuItem::ToString() const {
    std::string text = title_;
    for (const std::string* field : {&detail_, &iconName_, &note_, &targetKey_}) {
        text += catalog_texts::kSeparator;
        text += *field;
    }
    return text;
}

void MenuItemList::Load(std::string_view fileName) {
    const net::NetXmlMessage file = ReadDataFile(fileName);
    const ListReader list(file);
    std::array<int, 5> at{};
    for (std::size_t i = 0; i < kColumns.size(); ++i) at[i] = list.Column(kColumns[i]);
    for (int row = 1; row <= list.RowCount(); ++row) {
        auto item = std::make_shared<MenuItem>();
        item->SetTitle(list.Text(row, at[0]));
        item->SetDetail(list.Text(row, at[1]));
        item->SetIconName(list.Text(row, at[2]));
        item->SetNote(list.Text(row, at[3]));
        item->SetTargetKey(list.Text(row, at[4]));
        Add(std::move(item));
    }
}

void MenuItemList::Save(const std::string& path) const {
    net::NetXmlMessage file;
    for (std::string_view column : kColumns) file.AddListColumn(column);
    int row = 1;
    for (const Item& item : items_) {
        const MenuItem empty;
        const MenuItem& source = item ? *item : empty;
        const std::array<const std::string*, 5> values = {
            &source.Title(), &source.Detail(), &source.IconName(), &source.Note(), &source.TargetKey()};
        for (std::size_t i = 0; i < kColumns.size(); ++i) file.SetListValue(row, kColumns[i], *values[i]);
        ++row;
    }
    file.SaveToFile(path);
}

}  // namespace kavrin::pova::orlen
