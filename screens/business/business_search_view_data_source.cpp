/*
 * Turns one search text into table rows. The constructor asks BusinessSearchIndex for the matching
 * entries and keeps them; count, cells and taps then work on that fixed list. A tap hands the
 * entry's business to OpenBusiness, which picks the screen to show.
 */
#include "screens/business/business_search_view_data_source.h"

#include <exception>

#include "screens/business/business_navigation.h"
#include "screens/business/business_search.h"
#include "screens/business/texts.h"
#include "screens/widgets/screen_log.h"
#include "uitoolkit/file_path_helper.h"
#include "uitoolkit/image_helper.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace common = kavrin::pova::common;
namespace nav = business_navigation;

namespace {
constexpr double kSearchRowHeight = 50;
// A picture 50 wide is shown as it is, one 51 wide is scaled with 29 for both sides. The height
// plays no part in the choice.
constexpr double kLargestUnscaledWidth = 50;
constexpr float kScaledSide = 29;
}  // namespace

// A failed search is logged and leaves entries_ null, so the screen shows an empty table instead
// of an error escaping from a keystroke.
BusinessSearchViewDataSource::BusinessSearchViewDataSource(BusinessSearch& owner, const std::string& text)
    : owner_(&owner) {
    try {
        entries_ = std::make_unique<orlen::SearchEntryList>(
            orlen::BusinessSearchIndex::Instance().BuildEntries(text));
    } catch (const std::exception& error) {
        screen_log::Write(std::string(business_texts::kSearchFailed) + error.what());
        entries_.reset();
    }
}

int BusinessSearchViewDataSource::NumberOfRowsInSection(platform::TableView&, int) {
    // Zero rows for a null list keeps the table from asking for cells, which read entries_
    // unchecked.
    return entries_ ? entries_->Count() : 0;
}

double BusinessSearchViewDataSource::HeightForRowAtIndexPath(platform::TableView&,
                                                             const platform::IndexPath&) {
    return kSearchRowHeight;
}

std::shared_ptr<platform::TableViewCell> BusinessSearchViewDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    auto cell = table.DequeueReusableCell(nav::CellId());
    if (!cell) cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Subtitle, nav::CellId());
    const auto& entry = entries_->GetItem(path.row);
    cell->TextLabel()->SetText(entry->Title());
    cell->DetailTextLabel()->SetText(entry->Description());
    cell->SetAccessory(platform::CellAccessory::DisclosureIndicator);
    // Stays null when the entry has no path or loading fails. It is assigned to the cell even
    // then, which clears the picture a reused cell had from another row.
    std::shared_ptr<platform::Image> picture;
    if (!entry->ImagePath().empty()) {
        picture = common::FilePathHelper::LoadImage(entry->ImagePath());
        if (picture && picture->GetSize().width > kLargestUnscaledWidth)
            picture = common::ImageHelper::Scale(picture, kScaledSide, kScaledSide);
    }
    cell->GetImageView()->SetImage(picture);
    return cell;
}

void BusinessSearchViewDataSource::DidSelectRowAtIndexPath(platform::TableView& table,
                                                           const platform::IndexPath& path) {
    const auto& entry = entries_->GetItem(path.row);
    // The origin matters: in the home area a quick business without a definition opens its SMS
    // command at once from the search, while the category opens its detail.
    nav::OpenBusiness(*owner_, std::dynamic_pointer_cast<orlen::BusinessItem>(entry->Source()),
                      nav::RowOrigin::Search);
    table.DeselectRow(path, true);
}

}  // namespace application
