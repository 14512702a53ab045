/*
 * Shows one category's businesses and narrows them by the brand picked in a segment control.
 * CategoryCode and CategoryTitle must be set before loading, because ViewDidLoad() reads them and
 * creates the data source, which filters at once. A brand change updates Criteria, refilters the
 * source and then reloads the table; reloading earlier would show the old rows.
 */
#include "screens/business/business_category_view.h"

#include "appdata/catalog_texts.h"
#include "screens/business/business_category_view_data_source.h"
#include "screens/business/texts.h"
#include "screens/widgets/screen_log.h"

namespace application {

namespace ct = kavrin::pova::orlen::catalog_texts;

BusinessCategoryView::BusinessCategoryView() : ViewController("BusinessCategoryView") {}

void BusinessCategoryView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    SetTitle(CategoryTitle);
    // Starts with any brand; this has to precede the data source, whose constructor filters with
    // Criteria.
    Criteria.Template().SetModeKind(0);
    if (CategoryCode != ct::kBrandCategoryA && CategoryCode != ct::kBrandCategoryB) {
        segmentControl->SetHidden(true);
        auto frame = tableView->Frame();
        frame.origin.y = 0;
        tableView->SetFrame(frame);
    }
    tableView->SetSeparatorStyle(platform::TableSeparatorStyle::SingleLine);
    tableView->SetSource(std::make_shared<BusinessCategoryViewDataSource>(*this));
}

int BusinessCategoryView::SelectedBrand() const {
    return segmentControl ? segmentControl->SelectedSegment() : 0;
}

void BusinessCategoryView::SegmentBrandChange(platform::Object*) {
    screen_log::Debug(business_texts::kBrandChanged);
    const int brand = SelectedBrand();
    // A selection outside 0 to 3, such as -1, keeps the previous brand.
    if (brand >= 0 && brand <= 3) Criteria.Template().SetModeKind(brand);
    if (auto* source = dynamic_cast<BusinessCategoryViewDataSource*>(tableView->Source())) source->Refilter();
    tableView->ReloadData();
}

void BusinessCategoryView::SegmentBarndClick(platform::Object*) {
    screen_log::Debug(business_texts::kBrandClicked);
}

}  // namespace application
