#include "screens/settings/setting_menu_view.h"

#include <exception>
#include <string>

#include "appdata/catalog_texts.h"
#include "platform/ui/navigation.h"
#include "screens/settings/about_view.h"
#include "screens/settings/client_setting_view.h"
#include "screens/settings/debug_log_view.h"
#include "screens/settings/open_screen.h"
#include "screens/settings/suggest_submit_view.h"
#include "screens/shell/texts.h"
#include "screens/widgets/screen_factory.h"
#include "screens/widgets/screen_log.h"
#include "screens/widgets/screen_names.h"
#include "uitoolkit/file_path_helper.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace common = kavrin::pova::common;

SettingMenuView::SettingMenuView() : ViewController("SettingMenuView") {}

void SettingMenuView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    tableView->SetSeparatorStyle(platform::TableSeparatorStyle::SingleLine);
    tableView->SetSource(std::make_shared<SettingMenuViewDataSource>(*this));
}

SettingMenuViewDataSource::SettingMenuViewDataSource(SettingMenuView& owner) : owner_(&owner) {
    try {
        menu_.Load(orlen::catalog_texts::files::kSettingsMenu);
    } catch (const std::exception& error) {
        menu_ = orlen::MenuItemList();
        screen_log::Error(std::string(orlen::catalog_texts::files::kSettingsMenu) + ": " + error.what());
    }
}

int SettingMenuViewDataSource::NumberOfRowsInSection(platform::TableView&, int) {
    return menu_.Count();
}

std::shared_ptr<platform::TableViewCell> SettingMenuViewDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    const std::string identifier(shell_texts::kMenuCellId);
    auto cell = table.DequeueReusableCell(identifier);
    if (!cell) cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Subtitle, identifier);
    if (path.row < menu_.Count()) {
        const auto& item = menu_.GetItem(path.row);
        cell->TextLabel()->SetText(item->Title());
        cell->DetailTextLabel()->SetText(item->Detail());
        cell->GetImageView()->SetImage(common::FilePathHelper::LoadImage(
            std::string(orlen::catalog_texts::pictures::kMenuIcons) + item->IconName()));
    }
    cell->SetAccessory(platform::CellAccessory::DisclosureIndicator);
    return cell;
}

void SettingMenuViewDataSource::DidSelectRowAtIndexPath(platform::TableView& table,
                                                        const platform::IndexPath& path) {
    Open(path.row);
    table.DeselectRow(path, true);
}

void SettingMenuViewDataSource::Open(int row) {
    auto* navigation = owner_->GetNavigationController();
    if (!navigation) return;
    switch (row) {
        case 0:
            OpenScreen(*navigation, screen_names::kLoginUserAreaSelectView);
            break;
        case 1:
            navigation->PushViewController(std::make_shared<ClientSettingView>(), true);
            break;
        case 2:
            navigation->PushViewController(std::make_shared<SuggestSubmitView>(), true);
            break;
        case 3:
            OpenScreen(*navigation, screen_names::kUpdateFileListView);
            break;
        case 4: {
            auto about = std::make_shared<AboutView>();
            about->SetHidesBottomBarWhenPushed(true);
            navigation->PushViewController(about, true);
            break;
        }
        case 5:
            navigation->PushViewController(std::make_shared<DebugLogView>(), true);
            break;
        default:
            // Rows a longer menu file adds open nothing.
            break;
    }
}

}  // namespace application
