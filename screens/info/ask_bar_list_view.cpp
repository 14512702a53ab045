/*
 * Lists the common questions from a menu file and leads on to their answers. The data source loads
 * the menu once, in its constructor, and serves row counts, cells and taps from that copy, so a
 * file changed later shows only through a new source. A tapped row passes its target key to a
 * fresh detail screen.
 */
#include "screens/info/ask_bar_list_view.h"

#include <string>

#include "appdata/catalog_texts.h"
#include "screens/info/ask_bar_detial_view.h"
#include "screens/info/custom_online_service_view.h"
#include "screens/info/numbered_cell.h"
#include "screens/info/texts.h"
#include "screens/widgets/menu_file.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace texts = info_texts;

AskBarListView::AskBarListView() : ViewController("AskBarListView") {}

void AskBarListView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    SetTitle(std::string(texts::kAskBarListTitle));
    // Decided once at load: SetShowOnlineButton has to be called before that, and without the
    // button OnlineButton stays null.
    if (showOnlineButton_) {
        onlineButton_ = std::make_shared<platform::BarButtonItem>(std::string(texts::kOnlineQuestionTitle));
        onlineButton_->Clicked().Connect([this](platform::Object*) { OnOnlineQuestionClicked(); });
        GetNavigationItem()->SetRightBarButtonItem(onlineButton_);
    }
    TableView->SetSeparatorStyle(platform::TableSeparatorStyle::SingleLine);
    TableView->SetSource(std::make_shared<AskBarListViewDataSource>(*this));
}

void AskBarListView::OnOnlineQuestionClicked() {
    // Disabled during the push so that a second tap can't stack another screen, then enabled again
    // because this list stays underneath for the return.
    onlineButton_->SetEnabled(false);
    if (auto* navigation = GetNavigationController())
        navigation->PushViewController(std::make_shared<CustomOnlineServiceView>(), true);
    onlineButton_->SetEnabled(true);
}

AskBarListViewDataSource::AskBarListViewDataSource(AskBarListView& owner)
    : owner_(&owner), menu_(LoadMenuFile(orlen::catalog_texts::files::kQuestionList)) {}

int AskBarListViewDataSource::NumberOfRowsInSection(platform::TableView&, int) {
    return menu_.Count();
}

std::shared_ptr<platform::TableViewCell> AskBarListViewDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    return NumberedCell(table, path, MenuRow(menu_, path.row));
}

void AskBarListViewDataSource::DidSelectRowAtIndexPath(platform::TableView& table,
                                                       const platform::IndexPath& path) {
    if (auto* navigation = owner_->GetNavigationController()) {
        auto detail = std::make_shared<AskBarDetialView>();
        // The key goes in before the push, as the detail screen picks its file by it in
        // ViewDidLoad.
        detail->SetQuestionKey(MenuRow(menu_, path.row).TargetKey());
        navigation->PushViewController(detail, true);
    }
    table.DeselectRow(path, true);
}

}  // namespace application
