/*
 * Sets the title and the table source from the opener's definition before the base class's load
 * step runs.
 */
#include "screens/business/business_sub_menu_view.h"

#include "screens/business/business_sub_menu_view_data_source.h"

namespace application {

BusinessSubMenuView::BusinessSubMenuView() : ViewController("BusinessSubMenuView") {}

void BusinessSubMenuView::ViewDidLoad() {
    // Without a definition the title is left alone and the table has no rows.
    if (Definition && Definition->Definitions()) SetTitle(Definition->Definitions()->Header2());
    tableView->SetSource(std::make_shared<BusinessSubMenuViewDataSource>(*this));
    ViewController::ViewDidLoad();
}

}  // namespace application
