/*
 * Shows a menu read from a file and decides where each row leads. The data source owns the loaded
 * menu and hands a selected row to Open, which chooses by session state: in the home area the
 * login or the row's account screen, elsewhere a family of functions looked up by the row's key.
 * For a family of several, Open goes back through the table to the data source to find the row's
 * icon.
 */
#include "screens/account/my_mobile_menu.h"

#include <exception>
#include <string>

#include "appdata/catalog_texts.h"
#include "appdata/ranking_catalog.h"
#include "appdata/session_hub.h"
#include "platform/ui/navigation.h"
#include "screens/account/texts.h"
#include "screens/widgets/kvn_detail_message_view.h"
#include "screens/widgets/menu_file.h"
#include "screens/widgets/screen_factory.h"
#include "screens/widgets/screen_log.h"
#include "screens/widgets/screen_names.h"
#include "uitoolkit/file_path_helper.h"
#include "uitoolkit/ui_helper.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace common = kavrin::pova::common;
namespace names = screen_names;
using orlen::SessionHub;

namespace {

// The account screen of each row in the home area.
constexpr std::string_view kRowScreens[MyMobileMenu::kScreens] = {
    names::kMyFeeUseInfo,     names::kMyPackageView,  names::kMyMobileBusiness, names::kMySmsBusiness,
    names::kMyZumoraListView, names::kMyIntegralView, names::kMyBillListVIew};

// Joins the two parts as they stand, with no separator added between them. Both the menu cells and
// the list screen opened by Open get their icon path from here.
std::string IconPath(const orlen::MenuItemList& menu, int row) {
    return std::string(orlen::catalog_texts::pictures::kMenuIcons) + MenuRow(menu, row).IconName();
}

}  // namespace

MyMobileMenu::MyMobileMenu() : ViewController("MyMobileMenu") {
    SetTitle(std::string(account_texts::kMyMobileMenuTitle));
}

void MyMobileMenu::ViewDidLoad() {
    ViewController::ViewDidLoad();
    tableView->SetSeparatorStyle(platform::TableSeparatorStyle::SingleLine);
    tableView->SetSource(std::make_shared<MyMobileMenuViewDataSource>(*this));
}

void MyMobileMenu::Open(int row) {
    auto* navigation = GetNavigationController();
    if (!navigation) return;
    auto& session = SessionHub::Instance();
    if (session.IsHomeArea()) {
        if (!session.IsLoggedIn()) {
            // The tapped row is not passed on to the login screen, so after logging in the
            // subscriber has to tap it again.
            auto login = ScreenFactory::Create(names::kClientLoginView);
            if (ScreenFactory::Show(*navigation, login))
                common::UiHelper::PlayTransition(login->GetView(), account_texts::kMenuTransitionType,
                                                 account_texts::kMenuTransitionSubtype);
            return;
        }
        // The rows come from a file but the screens from a fixed array, hence the range check:
        // rows 0 to 6 open a screen and a row 7 would do nothing.
        if (row >= 0 && row < kScreens) ScreenFactory::OpenOrNotSupported(*navigation, kRowScreens[row]);
        return;
    }
    // A row outside the array gets an empty key instead of a read past the end, and still goes
    // through the lookup below.
    const std::string key =
        row >= 0 && row < kScreens ? std::string(account_texts::kMyMobileGroupKeys[row]) : "";
    std::shared_ptr<orlen::MyMobileFunctionCatalog> functions;
    try {
        auto catalog = orlen::MyMobileFunctionCatalog::Instance();
        catalog->EnsureLoaded();
        functions = catalog->SelectByKey(key);
    } catch (const std::exception& error) {
        screen_log::Error(error.what());
        functions.reset();
    }
    if (!functions || functions->Count() == 0) {
        ShowFunctionNotSupported(*navigation);
        return;
    }
    if (functions->Count() == 1) {
        // With a single function there is nothing to choose, so its title, area and sub-area go
        // straight to the sending screen as business name, command and number.
        const auto& entry = functions->GetItem(0);
        ScreenFactory::OpenOrNotSupported(*navigation, names::kBusinessSmsSendView,
                                          {{std::string(names::kBusinessName), entry->Title()},
                                           {std::string(names::kSmsCommand), entry->Area()},
                                           {std::string(names::kSmsNumber), entry->SubArea()}});
    } else {
        // Source() may be of another type, for which the cast gives null; the list screen then
        // opens with an empty icon path.
        auto source = dynamic_cast<MyMobileMenuViewDataSource*>(tableView->Source());
        ScreenFactory::OpenOrNotSupported(
            *navigation, names::kOtherMyMobileListView,
            {{std::string(names::kGroupKey), key},
             {std::string(names::kIconPath), source ? IconPath(source->Menu(), row) : ""}});
    }
}

// The owner is kept as a plain pointer and must outlive this source. A shared pointer would close
// a ring of screen, table and source that keeps itself alive.
MyMobileMenuViewDataSource::MyMobileMenuViewDataSource(MyMobileMenu& owner)
    : owner_(&owner), menu_(LoadMenuFile(orlen::catalog_texts::files::kMyMobileMenu)) {}

// Follows the menu file, not kScreens, which is why Open checks the row it is given.
int MyMobileMenuViewDataSource::NumberOfRowsInSection(platform::TableView&, int) {
    return menu_.Count();
}

std::shared_ptr<platform::TableViewCell> MyMobileMenuViewDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    const std::string id(account_texts::kMyMobileMenuCellId);
    auto cell = table.DequeueReusableCell(id);
    if (!cell) cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Subtitle, id);
    const auto& item = MenuRow(menu_, path.row);
    cell->TextLabel()->SetText(item.Title());
    cell->DetailTextLabel()->SetText(item.Detail());
    cell->GetImageView()->SetImage(common::FilePathHelper::LoadImage(IconPath(menu_, path.row)));
    cell->SetAccessory(platform::CellAccessory::DisclosureIndicator);
    return cell;
}

void MyMobileMenuViewDataSource::DidSelectRowAtIndexPath(platform::TableView& table,
                                                         const platform::IndexPath& path) {
    owner_->Open(path.row);
    // Deselecting after Open returns clears the highlight whether or not a screen was opened.
    table.DeselectRow(path, true);
}

MyZumoraListView::MyZumoraListView() : ViewController("MyZumoraListView") {
    SetTitle(std::string(account_texts::kMyZumoraListTitle));
}

void MyZumoraListView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    SetTitle(std::string(account_texts::kMyZumoraListTitle));
}

}  // namespace application
