/*
 * Turns the operations in the owner screen's definition into table rows and, on a tap, into the
 * next screen. A tap splits on the operation's options key: an empty one leads by kind to a
 * detail, SMS or WLAN screen, a filled one to a parameter form or picker that receives the options
 * and the business. The operations are read from the owner on each call and not kept here, so the
 * definition must stay in place while the table shows its rows.
 */
#include "screens/business/business_sub_menu_view_data_source.h"

#include <string>

#include "appdata/app_settings.h"
#include "appdata/catalog_texts.h"
#include "platform/ui/navigation.h"
#include "screens/business/business_detail_view.h"
#include "screens/business/business_navigation.h"
#include "screens/business/business_ranking_list_view.h"
#include "screens/business/business_sms_property_edit_picker_desc.h"
#include "screens/business/business_sms_property_edit_picker_view.h"
#include "screens/business/business_sms_property_edit_view.h"
#include "screens/business/business_sub_menu_view.h"
#include "screens/business/new_business_detail.h"
#include "screens/business/texts.h"
#include "screens/widgets/screen_factory.h"
#include "screens/widgets/screen_names.h"
#include "uitoolkit/kvn_location_manager.h"
#include "uitoolkit/log.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace views = orlen::catalog_texts::views;
namespace nav = business_navigation;
using kavrin::pova::common::Log;

namespace {

// Null when the owner has no definition or the definition has no list. The row count turns that
// into zero rows, so the cell and tap methods, which work on existing rows, use the result
// directly. The pointer is borrowed and lasts only as long as the definition holds the list.
const orlen::ViewDefinitionList* Operations(const BusinessSubMenuView& owner) {
    return owner.Definition ? owner.Definition->Definitions().get() : nullptr;
}

}  // namespace

BusinessSubMenuViewDataSource::BusinessSubMenuViewDataSource(BusinessSubMenuView& owner) : owner_(&owner) {}

int BusinessSubMenuViewDataSource::NumberOfRowsInSection(platform::TableView&, int) {
    const auto* operations = Operations(*owner_);
    return operations ? operations->Count() : 0;
}

// The detail line: the operation's description, unless it only repeats the title (the data files
// load the description equal to the title).
std::shared_ptr<platform::TableViewCell> BusinessSubMenuViewDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    auto cell = table.DequeueReusableCell(nav::CellId());
    if (!cell) cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Subtitle, nav::CellId());
    const auto& operation = Operations(*owner_)->GetItem(path.row);
    cell->TextLabel()->SetText(operation->Title());
    // A reused cell still carries the detail text of its former row, so an empty string is written
    // instead of leaving the label alone.
    cell->DetailTextLabel()->SetText(operation->Caption() == operation->Title() ? std::string()
                                                                                : operation->Caption());
    cell->SetAccessory(platform::CellAccessory::DisclosureIndicator);
    return cell;
}

void BusinessSubMenuViewDataSource::DidSelectRowAtIndexPath(platform::TableView&,
                                                            const platform::IndexPath& path) {
    const auto& operation = Operations(*owner_)->GetItem(path.row);
    // The key picks the branch before the kind is looked at. A form operation with an empty key
    // therefore ends as an unknown action in OpenPlain, and an unknown kind with a key ends in
    // OpenParameters.
    if (operation->OptionsKey().empty()) {
        OpenPlain(*operation);
    } else {
        OpenParameters(*operation);
    }
}

// A data file the business-data update replaced may name an action this client does not know:
// it is written to the diary and nothing opens.
void BusinessSubMenuViewDataSource::OpenPlain(const orlen::ViewDefinition& operation) {
    const auto& kind = operation.Kind();
    const auto& parameters = operation.Parameters();
    if (kind == views::kDetailKind) {
        auto view = CreateDetailView();
        auto business = nav::FindBusiness(owner_->Definition->Key());
        // CreateDetailView returns the common base class, so the casts find out which of the two
        // detail screens was made and fill its own Business field.
        if (auto* detail = dynamic_cast<BusinessDetailView*>(view.get())) {
            detail->Business = business;
        } else if (auto* fresh = dynamic_cast<NewBusinessDetail*>(view.get())) {
            fresh->Business = business;
        }
        owner_->GetNavigationController()->PushViewController(view, true);
    } else if (kind == views::kSmsKind) {
        // The parameters go over in the order name, command, number. For row 3 of the VA2005 menu
        // the command is QXHZ and the number 10658203.
        nav::PushSmsSend(*owner_, parameters[0], parameters[1], parameters[2]);
    } else if (kind == views::kScreenKind) {
        OpenScreen(parameters[0]);
    } else {
        Log::Error(std::string(business_texts::kUnknownAction) + owner_->Definition->Key() + "/" +
                   operation.Key() + " " + kind);
    }
}

void BusinessSubMenuViewDataSource::OpenParameters(const orlen::ViewDefinition& operation) {
    const auto& kind = operation.Kind();
    // Other kinds leave here without a diary entry. With them out of the way, the last else below
    // can only mean the described picker.
    if (kind != views::kNumberPickerKind && kind != views::kFormKind && kind != views::kDescribedPickerKind)
        return;
    // The operation names a description but none is loaded. The diary entry ends in the menu key
    // and the operation key, for example VA2005/x.
    if (!operation.Options()) {
        Log::Error(std::string(business_texts::kNoOptions) + owner_->Definition->Key() + "/" +
                   operation.Key());
        return;
    }
    // The lookup uses the menu's key, not the operation's, so the operations of one menu act on
    // the same business.
    auto business = nav::FindBusiness(owner_->Definition->Key());
    std::shared_ptr<platform::ViewController> screen;
    if (kind == views::kNumberPickerKind) {
        auto picker = std::make_shared<BusinessSmsPropertyEditPickerView>();
        picker->PropertyMessage = operation.Options();
        picker->Business = business;
        screen = picker;
    } else if (kind == views::kFormKind) {
        auto form = std::make_shared<BusinessSmsPropertyEditView>();
        form->PropertyMessage = operation.Options();
        form->Business = business;
        screen = form;
    } else {
        auto described = std::make_shared<BusinessSmsPropertyEditPickerDesc>();
        described->PropertyMessage = operation.Options();
        described->Business = business;
        screen = described;
    }
    owner_->GetNavigationController()->PushViewController(screen, true);
}

// The root screen of the owner's navigation stack tells which tab the menu is in. Without a
// navigation controller the catalogue's detail is used.
std::shared_ptr<platform::ViewController> BusinessSubMenuViewDataSource::CreateDetailView() {
    auto* navigation = owner_->GetNavigationController();
    if (navigation && dynamic_cast<BusinessRankingListView*>(navigation->RootViewController()))
        return std::make_shared<NewBusinessDetail>();
    return std::make_shared<BusinessDetailView>();
}

void BusinessSubMenuViewDataSource::OpenScreen(std::string_view name) {
    if (name == views::kWlanSearchScreen) {
        nav::OpenOther(*owner_, screen_names::kVelmoraWLanSearchView);
    } else if (name == views::kWlanMapScreen) {
        OpenWlanMap();
    }
}

void BusinessSubMenuViewDataSource::OpenWlanMap() {
    namespace common = kavrin::pova::common;
    auto& locator = common::KVNLocationManager::Instance();
    // With the location service off, the manager shows its message and no map screen is built.
    if (!common::KVNLocationManager::IsServiceEnabled()) {
        locator.ShowMessage();
        return;
    }
    auto* navigation = owner_->GetNavigationController();
    if (!navigation) return;
    std::shared_ptr<platform::ViewController> map;
    // The factory throws for a name it cannot build; that becomes the not-supported message, and
    // the menu stays on top.
    try {
        map = ScreenFactory::Create(screen_names::kVelmoraWlanView);
    } catch (const std::invalid_argument&) {
        nav::ShowNotSupported(*owner_);
        return;
    }
    // Only the device-location setting waits for a position; with another setting the map is shown
    // at once by the last line.
    if (common::KVNLocationManager::IsServiceEnabled() &&
        orlen::AppSettings::Instance().LocationMode() == orlen::SettingsEnumB::DeviceLocation) {
        locator.StartUpdatingLocation();
        if (locator.HasFix()) {
            ScreenFactory::Show(*navigation, map);
        } else {
            // The manager pushes the map once the first position arrives.
            for (const auto& screen : navigation->ViewControllers()) {
                // This source has only a plain pointer to its owner, while the manager is given
                // the shared one from the stack. The search finds it by address, and the host is
                // set before the target.
                if (screen.get() == owner_) locator.SetPendingHost(screen);
            }
            locator.SetPendingTarget(map);
        }
        return;
    }
    ScreenFactory::Show(*navigation, map);
}

}  // namespace application
