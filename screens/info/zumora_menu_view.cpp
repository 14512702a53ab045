/*
 * Shows a numbered list of services read from a menu file and opens the tapped service's detail
 * screen. The view gives its table a data source when it loads; the source reads the list once, in
 * its constructor, and answers the table from that copy.
 */
#include "screens/info/zumora_menu_view.h"

#include <string>

#include "appdata/catalog_texts.h"
#include "platform/ui/navigation.h"
#include "screens/info/numbered_cell.h"
#include "screens/info/texts.h"
#include "screens/info/zumora_detail_view.h"
#include "screens/widgets/menu_file.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace texts = info_texts;

ZumoraMenuView::ZumoraMenuView() : ViewController("ZumoraMenuView") {
    SetTitle(std::string(texts::kZumoraMenuTitle));
}

void ZumoraMenuView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    tableView->SetSeparatorStyle(platform::TableSeparatorStyle::SingleLine);
    tableView->SetSource(std::make_shared<ZumoraMenuViewDataSource>(*this));
}

// The view is held by plain pointer, so the source must not handle a tap after the view is gone.
ZumoraMenuViewDataSource::ZumoraMenuViewDataSource(ZumoraMenuView& owner)
    : owner_(&owner), menu_(LoadMenuFile(orlen::catalog_texts::files::kRecommendedList)) {}

int ZumoraMenuViewDataSource::NumberOfRowsInSection(platform::TableView&, int) {
    return menu_.Count();
}

std::shared_ptr<platform::TableViewCell> ZumoraMenuViewDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    return NumberedCell(table, path, MenuRow(menu_, path.row));
}

void ZumoraMenuViewDataSource::DidSelectRowAtIndexPath(platform::TableView& table,
                                                       const platform::IndexPath& path) {
    if (auto* navigation = owner_->GetNavigationController()) {
        auto detail = std::make_shared<ZumoraDetailView>();
        // The key goes in before the push, so it is there when the detail screen loads. Without a
        // navigation controller nothing opens, but the row is still deselected.
        detail->SetServiceKey(MenuRow(menu_, path.row).TargetKey());
        navigation->PushViewController(detail, true);
    }
    table.DeselectRow(path, true);
}

double ZumoraMenuViewDataSource::HeightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) {
    return 50;
}

}  // namespace application
