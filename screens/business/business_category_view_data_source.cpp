/*
 * Feeds the category table from its own filtered catalogue and opens the business of a tapped row.
 * The owner supplies the criteria, and Refilter() replaces the whole item list, so earlier row
 * numbers no longer apply and the owner must reload the table afterwards.
 */
#include "screens/business/business_category_view_data_source.h"

#include <exception>
#include <string>

#include "screens/business/business_category_view.h"
#include "screens/business/business_navigation.h"
#include "screens/business/texts.h"
#include "screens/widgets/screen_log.h"
#include "uitoolkit/file_path_helper.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace nav = business_navigation;

// The first filtering happens here, so the owner's category and brand must be set already.
BusinessCategoryViewDataSource::BusinessCategoryViewDataSource(BusinessCategoryView& owner) : owner_(&owner) {
    Refilter();
}

// A catalogue that cannot be read (a broken data update) leaves the list empty instead of
// ending the app.
void BusinessCategoryViewDataSource::Refilter() {
    // Only the category is written here; the brand in the same template comes from the view.
    owner_->Criteria.Template().SetCategory(owner_->CategoryCode);
    try {
        items_ = orlen::BusinessCatalog::Instance()->Filter(owner_->Criteria);
    } catch (const std::exception& error) {
        screen_log::Error(std::string(business_texts::kFilterFailed) + error.what());
        // The empty catalogue replaces the old rows, so a failed brand change does not leave the
        // previous brand's businesses listed.
        items_ = std::make_shared<orlen::BusinessCatalog>();
    }
}

int BusinessCategoryViewDataSource::NumberOfRowsInSection(platform::TableView&, int) {
    return items_ ? items_->Count() : 0;
}

std::shared_ptr<platform::TableViewCell> BusinessCategoryViewDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    // The selected brand goes into the id, which keeps the cells of different brands apart for
    // reuse.
    const std::string id = nav::CellId(std::to_string(owner_->SelectedBrand()));
    auto cell = table.DequeueReusableCell(id);
    if (!cell) {
        cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Subtitle, id);
        cell->SetAccessory(platform::CellAccessory::DisclosureIndicator);
    }
    const auto& business = items_->GetItem(path.row);
    // A reused cell still carries an earlier row's name and image, so both are set on every call.
    cell->TextLabel()->SetText(business->Name());
    cell->GetImageView()->SetImage(
        kavrin::pova::common::FilePathHelper::LoadImage(business->BuildImagePath()));
    return cell;
}

void BusinessCategoryViewDataSource::DidSelectRowAtIndexPath(platform::TableView& table,
                                                             const platform::IndexPath& path) {
    nav::OpenBusiness(*owner_, items_->GetItem(path.row), nav::RowOrigin::Category);
    table.DeselectRow(path, true);
}

}  // namespace application
