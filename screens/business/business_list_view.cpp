/*
 * Sets up the catalogue table and leaves its rows to BusinessViewDataSource, which is given this
 * screen.
 */
#include "screens/business/business_list_view.h"

#include <string>

#include "screens/business/business_view_data_source.h"
#include "screens/business/texts.h"

namespace application {

BusinessListView::BusinessListView() : ViewController("BusinessListView") {
    SetTitle(std::string(business_texts::kBusinessListTitle));
}

void BusinessListView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    tableView->SetSeparatorStyle(platform::TableSeparatorStyle::SingleLine);
    // The outlet is still null in the constructor, so the source is attached once the view has
    // loaded.
    tableView->SetSource(std::make_shared<BusinessViewDataSource>(*this));
}

}  // namespace application
