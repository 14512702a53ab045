/*
 * Supplies the home menu's table with cells and opens the screen behind a tapped row. The
 * constructor reads the menu file once; the cells then take their titles and icons from that list,
 * and the badge, the area and the number from SessionHub at the moment a cell is built. A change
 * to the session or to the notices therefore shows after the table asks for its cells again,
 * whereas a tap reads the session afresh. A tap runs from DidSelectRowAtIndexPath to Open, which
 * reaches the navigation controller through the owning screen.
 */
#include "screens/shell/menu_data_source.h"

#include <exception>
#include <string>

#include "appdata/app_settings.h"
#include "appdata/catalog_texts.h"
#include "appdata/notice_store.h"
#include "appdata/session_hub.h"
#include "platform/graphics/font.h"
#include "screens/shell/main_menu_view.h"
#include "screens/shell/texts.h"
#include "screens/widgets/menu_file.h"
#include "screens/widgets/screen_factory.h"
#include "screens/widgets/screen_names.h"
#include "uitoolkit/file_path_helper.h"
#include "uitoolkit/kvn_badge_view.h"
#include "uitoolkit/message_helper.h"
#include "uitoolkit/ui_helper.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace common = kavrin::pova::common;
namespace names = screen_names;
using platform::CellStyle;

namespace {

constexpr double kRowWidth = 320;
const platform::Color kNoticeBadgeColor{1.0, 0.397, 0.419, 1.0};

// The separator keeps ids apart: without it section 1, row 11 and section 11, row 1 would both end
// in 111.
std::string MenuCellId(const platform::IndexPath& path) {
    return std::string(shell_texts::kMenuCellId) + std::to_string(path.section) +
           std::string(shell_texts::kMenuCellSeparator) + std::to_string(path.row);
}

}  // namespace

// A menu file that cannot be read still leaves the subscriber's row; the menu comes back with
// a readable file.
MenuDataSource::MenuDataSource(MainMenuView& owner)
    : owner_(&owner), menu_(LoadMenuFile(orlen::catalog_texts::files::kHomeMenu)) {}

int MenuDataSource::NumberOfSectionsInTableView(platform::TableView&) {
    return 2;
}

int MenuDataSource::NumberOfRowsInSection(platform::TableView&, int section) {
    return section == 0 ? menu_.Count() : 1;
}

std::shared_ptr<platform::TableViewCell> MenuDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    // Every row gets a new cell: the badge and the subscriber's labels are not reused.
    (void)table.DequeueReusableCell(MenuCellId(path));
    return path.section == 0 ? MenuCell(path) : SubscriberCell();
}

std::shared_ptr<platform::TableViewCell> MenuDataSource::MenuCell(const platform::IndexPath& path) {
    const auto& item = MenuRow(menu_, path.row);
    const auto& fresh = orlen::SessionHub::Instance().NoticeStore().NewIds();
    std::shared_ptr<platform::TableViewCell> cell;
    // With no new notice the row is a plain cell, so a badge never shows 0.
    if (path.row == MainMenuView::kNoticeRow && !fresh.empty()) {
        auto badged = std::make_shared<common::KVNBadgedCell>(CellStyle::Subtitle, MenuCellId(path));
        badged->SetBadgeNumber(static_cast<std::int32_t>(fresh.size()));
        badged->SetBadgeColor(kNoticeBadgeColor);
        cell = badged;
    } else {
        cell = std::make_shared<platform::TableViewCell>(CellStyle::Default, MenuCellId(path));
    }
    cell->TextLabel()->SetText(item.Title());
    cell->GetImageView()->SetImage(common::FilePathHelper::LoadImage(
        std::string(orlen::catalog_texts::pictures::kMenuIcons) + item.IconName()));
    cell->SetAccessory(platform::CellAccessory::DisclosureIndicator);
    return cell;
}

// The area and the number side by side, centred on the row with 50 points between the start of
// the number and the end of the area.
std::shared_ptr<platform::TableViewCell> MenuDataSource::SubscriberCell() {
    auto cell =
        std::make_shared<platform::TableViewCell>(CellStyle::Value1, std::string(shell_texts::kMenuCellId));
    auto& session = orlen::SessionHub::Instance();
    const auto& settings = orlen::AppSettings::Instance();

    std::string area = session.AreaName();
    // A sub-area with the same name as the area is left out, so the name is not written twice.
    if (session.SubAreaName() != session.AreaName()) area += session.SubAreaName();
    std::string number = session.UserNumber();
    // The area is checked first: outside the home area the hint replaces even a logged-in number,
    // and an empty number is looked at in the home area alone.
    if (!session.IsHomeArea()) {
        number = std::string(shell_texts::kOtherAreaNumber);
    } else if (number.empty()) {
        number = std::string(shell_texts::kNotLoggedIn);
    }

    const platform::Font measure =
        platform::Font::Named(settings.BoldFontName(), platform::Font::kLabelFontSize);
    const double areaWidth = platform::TextMetrics::Width(area, measure);
    const double numberWidth = platform::TextMetrics::Width(number, measure);
    // The 60 and the two widths come off the row's 320, and half the rest is the left margin. With
    // widths of 70 and 90 that is (320 - 70 - 60 - 90) / 2 = 50, which puts the number at 50 + 70
    // + 50 = 170.
    const double x = (kRowWidth - areaWidth - 60 - numberWidth) / 2;

    auto areaLabel = std::make_shared<platform::Label>(platform::Rect{x, 13, areaWidth + 5, 20});
    areaLabel->SetFont(platform::Font::Named(settings.BoldFontName(), platform::Font::kSystemFontSize));
    areaLabel->SetText(area);
    auto numberLabel =
        std::make_shared<platform::Label>(platform::Rect{x + areaWidth + 50, 13, numberWidth + 5, 20});
    numberLabel->SetText(number);
    // The colour a detail text of this cell style has.
    numberLabel->SetTextColor(platform::TableViewCell(CellStyle::Value1).DetailTextLabel()->TextColor());
    cell->ContentView()->AddSubview(areaLabel);
    cell->ContentView()->AddSubview(numberLabel);
    return cell;
}

void MenuDataSource::DidSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) {
    // A std::exception thrown while a screen is made or opened ends here: its text goes into an
    // alert, and the row is deselected whether or not a screen opened.
    try {
        Open(path);
    } catch (const std::exception& error) {
        common::MessageHelper::Show("", error.what(), shell_texts::kOpenFailedButton);
    }
    table.DeselectRow(path, true);
}

void MenuDataSource::Open(const platform::IndexPath& path) {
    auto* navigation = owner_->GetNavigationController();
    // A menu outside a navigation stack has nowhere to put a screen, so the tap does nothing more.
    if (!navigation) return;
    auto& session = orlen::SessionHub::Instance();
    if (path.section != 0) {
        if (session.IsLoggedIn()) {
            ScreenFactory::Open(*navigation, names::kLogoutView);
            return;
        }
        // Created and shown in two steps, because the transition needs the login screen's view; it
        // plays only if Show reports success.
        auto login = ScreenFactory::Create(names::kClientLoginView);
        if (ScreenFactory::Show(*navigation, login)) {
            common::UiHelper::PlayTransition(login->GetView(), shell_texts::kLoginTransitionType,
                                             shell_texts::kLoginTransitionSubtype);
        }
        return;
    }
    // The screen follows from the row's position, not its title. Changing the order in the menu
    // file would put titles over the wrong screens.
    switch (path.row) {
        case 0:
            ScreenFactory::Open(*navigation, names::kMyMobileMenu);
            break;
        case 1:
            ScreenFactory::Open(*navigation, names::kBusinessListView);
            break;
        case 2:
            ScreenFactory::Open(*navigation, names::kZumoraMenuView);
            break;
        case 3:
            if (session.IsHomeArea()) {
                ScreenFactory::Open(*navigation, names::kCustomCareMenuView);
            } else {
                ScreenFactory::Open(*navigation, names::kAskBarListView,
                                    {{std::string(names::kShowOnlineButton), std::string(names::kNo)}});
            }
            break;
        case MainMenuView::kNoticeRow:
            ScreenFactory::Open(*navigation, names::kNoticeListView);
            break;
        default:
            // Rows a longer menu file adds open nothing.
            break;
    }
}

}  // namespace application
