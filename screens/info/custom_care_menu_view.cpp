#include "screens/info/custom_care_menu_view.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "appdata/catalog_texts.h"
#include "platform/ui/navigation.h"
#include "screens/info/ask_bar_list_view.h"
#include "screens/info/custom_online_service_view.h"
#include "screens/info/texts.h"
#include "screens/shell/texts.h"
#include "screens/widgets/kvn_detail_message_view.h"
#include "screens/widgets/screen_factory.h"
#include "screens/widgets/screen_log.h"
#include "screens/widgets/screen_names.h"
#include "uitoolkit/file_path_helper.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace texts = info_texts;

namespace {

// A screen of another folder; one not built yet (or not there) shows the not-supported screen.
void OpenOther(platform::NavigationController& navigation, std::string_view name) {
    try {
        ScreenFactory::Open(navigation, name);
    } catch (const std::invalid_argument& error) {
        screen_log::Error(std::string(texts::kScreenMissing) + error.what());
        ShowFunctionNotSupported(navigation);
    }
}

}  // namespace

CustomCareMenuView::CustomCareMenuView() : ViewController("CustomCareMenuView") {
    SetTitle(std::string(texts::kCustomCareMenuTitle));
}

void CustomCareMenuView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    tableView->SetSeparatorStyle(platform::TableSeparatorStyle::SingleLine);
    tableView->SetSource(std::make_shared<CustomCareMenuViewDataSource>(*this));
}

CustomCareMenuViewDataSource::CustomCareMenuViewDataSource(CustomCareMenuView& owner) : owner_(&owner) {
    try {
        menu_.Load(orlen::catalog_texts::files::kCustomerCareMenu);
    } catch (const std::exception& error) {
        menu_ = orlen::MenuItemList();
        screen_log::Error(std::string(texts::kListUnreadable) + error.what());
    }
}

int CustomCareMenuViewDataSource::NumberOfRowsInSection(platform::TableView&, int) {
    return menu_.Count();
}

std::shared_ptr<platform::TableViewCell> CustomCareMenuViewDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    const std::string identifier(shell_texts::kMenuCellId);
    auto cell = table.DequeueReusableCell(identifier);
    if (!cell) cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Subtitle, identifier);
    const auto& item = menu_.GetItem(path.row);
    cell->TextLabel()->SetText(item->Title());
    cell->DetailTextLabel()->SetText(item->Detail());
    cell->GetImageView()->SetImage(kavrin::pova::common::FilePathHelper::LoadImage(
        std::string(orlen::catalog_texts::pictures::kMenuIcons) + item->IconName()));
    cell->SetAccessory(platform::CellAccessory::DisclosureIndicator);
    return cell;
}

void CustomCareMenuViewDataSource::DidSelectRowAtIndexPath(platform::TableView& table,
                                                           const platform::IndexPath& path) {
    Open(path.row);
    table.DeselectRow(path, true);
}

void CustomCareMenuViewDataSource::Open(int row) {
    auto* navigation = owner_->GetNavigationController();
    if (!navigation) return;
    switch (row) {
        case 0:
            OpenOther(*navigation, screen_names::kVelmoraHallMenuView);
            break;
        case 1:
            navigation->PushViewController(std::make_shared<AskBarListView>(), true);
            break;
        case 2:
            OpenOther(*navigation, screen_names::kVelmoraWLanMenuView);
            break;
        case 3:
            navigation->PushViewController(std::make_shared<CustomOnlineServiceView>(), true);
            break;
        default:
            // Rows a longer menu file adds open nothing.
            break;
    }
}

}  // namespace application
