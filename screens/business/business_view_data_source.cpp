/*
 * Fills the catalogue menu's table from a menu file read once at construction, and opens what a
 * tapped row stands for. The row's target key has two uses: inside the home area it may name a
 * view definition, otherwise it is the category code for a catalogue search. Rows, cells and taps
 * read the same stored menu, so their indexes agree.
 */
#include "screens/business/business_view_data_source.h"

#include <exception>
#include <string>

#include "appdata/business_catalog.h"
#include "appdata/catalog_texts.h"
#include "appdata/session_hub.h"
#include "screens/business/business_category_view.h"
#include "screens/business/business_list_view.h"
#include "screens/business/business_navigation.h"
#include "screens/business/texts.h"
#include "screens/widgets/menu_file.h"
#include "screens/widgets/screen_log.h"
#include "uitoolkit/file_path_helper.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace nav = business_navigation;

BusinessViewDataSource::BusinessViewDataSource(BusinessListView& owner)
    : owner_(&owner), menu_(LoadMenuFile(orlen::catalog_texts::files::kBusinessMenu)) {}

int BusinessViewDataSource::NumberOfRowsInSection(platform::TableView&, int) {
    return menu_.Count();
}

std::shared_ptr<platform::TableViewCell> BusinessViewDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    auto cell = table.DequeueReusableCell(nav::CellId());
    if (!cell) cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Subtitle, nav::CellId());
    const auto& item = MenuRow(menu_, path.row);
    cell->TextLabel()->SetText(item.Title());
    cell->DetailTextLabel()->SetText(item.Detail());
    cell->SetAccessory(platform::CellAccessory::DisclosureIndicator);
    // The icon name is joined straight to the folder text; no separator is added here.
    cell->GetImageView()->SetImage(kavrin::pova::common::FilePathHelper::LoadImage(
        std::string(orlen::catalog_texts::pictures::kMenuIcons) + item.IconName()));
    return cell;
}

void BusinessViewDataSource::DidSelectRowAtIndexPath(platform::TableView& table,
                                                     const platform::IndexPath& path) {
    const auto& item = MenuRow(menu_, path.row);
    auto definition = nav::DefinitionOf(item.TargetKey());
    // Both conditions are needed. Outside the home area a row is handled as a category even if a
    // definition exists for its key.
    if (orlen::SessionHub::Instance().IsHomeArea() && definition) {
        if (nav::IsOperationsMenu(*definition)) nav::PushOperationsMenu(*owner_, definition);
    } else {
        // The search only finds out whether the category has a business at all; the category
        // screen gets the code and title, not this result.
        std::shared_ptr<orlen::BusinessCatalog> found;
        try {
            orlen::BusinessItemHolder criteria;
            criteria.Template().SetCategory(item.TargetKey());
            found = orlen::BusinessCatalog::Instance()->Filter(criteria);
        } catch (const std::exception& error) {
            // A failed search ends like an empty one: the user sees the not-supported message and
            // the cause goes to the log.
            screen_log::Write(std::string(business_texts::kFilterFailed) + error.what());
            found = nullptr;
        }
        if (!found || found->Count() == 0) {
            nav::ShowNotSupported(*owner_);
        } else if (auto* navigation = owner_->GetNavigationController()) {
            auto category = std::make_shared<BusinessCategoryView>();
            category->CategoryCode = item.TargetKey();
            category->CategoryTitle = item.Title();
            navigation->PushViewController(category, true);
        }
    }
    // Reached on both branches, so the row does not stay highlighted whatever the tap led to.
    table.DeselectRow(path, true);
}

}  // namespace application
