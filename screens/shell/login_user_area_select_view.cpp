/*
 * Drives a two-wheel picker whose state lives in the view: the chosen row of each wheel, the
 * sub-area list and the chosen entry. The delegate and data source hold only a pointer to the view
 * and read that list for the second wheel. Loading attaches them, appearing moves the wheels to
 * the session's stored codes, and each later pick goes through RowChosen. Nothing reaches the
 * session until Save, which stores the entry, leaves the screen and then has the shell apply the
 * area.
 */
#include "screens/shell/login_user_area_select_view.h"

#include <exception>
#include <string>

#include "appdata/catalog_mode_switch.h"
#include "appdata/session_hub.h"
#include "platform/base/console.h"
#include "platform/ui/navigation.h"
#include "platform/ui/tab_bar.h"
#include "screens/shell/main_menu_view.h"
#include "screens/shell/texts.h"
#include "screens/widgets/application_shell.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
using orlen::SessionHub;

namespace {

// Positions in the shell's tab bar, so they have to follow the order of its tabs.
constexpr int kHomeTab = 0;
constexpr int kSettingsTab = 4;

}  // namespace

LoginUserAreaSelectView::LoginUserAreaSelectView() : ViewController("LoginUserAreaSelectView") {
    SetTitle(std::string(shell_texts::kAreaPickerTitle));
}

void LoginUserAreaSelectView::ViewDidLoad() {
    SetTitle(std::string(shell_texts::kAreaPickerTitle));
    auto* item = GetNavigationItem().get();
    auto save = std::make_shared<platform::BarButtonItem>(std::string(shell_texts::kSaveButton));
    save->Clicked().Connect([this](platform::Object*) { Save(); });
    item->SetRightBarButtonItem(save);
    item->SetHidesBackButton(true);
    auto close = std::make_shared<platform::BarButtonItem>(std::string(shell_texts::kCloseButton));
    close->Clicked().Connect([this](platform::Object*) {
        if (auto* navigation = GetNavigationController()) navigation->PopViewController(true);
    });
    item->SetLeftBarButtonItem(close);
    ViewController::ViewDidLoad();
    // The list is filled before the data source is attached, so the second wheel has its rows from
    // the first query. The pickerView outlet must be set by now, as it is used unchecked.
    subAreas_ = SubAreasOf(SessionHub::Instance().AreaCode());
    pickerView->SetDelegate(std::make_shared<AreaPickerDelegate>(*this));
    pickerView->SetDataSource(std::make_shared<AreaPickerDataSource>(*this));
}

std::shared_ptr<orlen::SubAreaList> LoginUserAreaSelectView::SubAreasOf(const std::string& areaCode) {
    auto catalog = orlen::SubAreaCatalog::Instance();
    try {
        // GetGroup reports an unknown code by throwing. With a stored code such as "99" the catch
        // below supplies group 0, or an empty list when there are no groups, so callers never get
        // null from the fallback.
        return catalog->GetGroup(areaCode);
    } catch (const std::exception&) {
        // A stored area the catalogue no longer knows: start on the first entries.
        if (catalog->GroupCount() > 0) return catalog->GetGroupAt(0);
        return std::make_shared<orlen::SubAreaList>();
    }
}

// An area or sub-area the catalogue does not know starts the wheel on its first entry, and that
// entry is then the chosen one: what the picker shows is what Save stores.
void LoginUserAreaSelectView::ViewDidAppear(bool animated) {
    const auto& session = SessionHub::Instance();
    const auto areas = orlen::AreaCatalog::Instance();
    areaRow_ = 0;
    for (int row = 0; row < areas->Count(); ++row) {
        if (areas->GetItem(row)->Code() == session.AreaCode()) {
            areaRow_ = row;
            break;
        }
    }
    pickerView->SelectRow(areaRow_, 0, false);
    // List, reload, then selection: the second wheel takes its row count from subAreas_, so
    // selecting a row before the reload would work against the old list.
    subAreas_ = SubAreasOf(session.AreaCode());
    pickerView->ReloadComponent(1);
    subAreaRow_ = 0;
    chosenEntry_ = subAreas_->Count() > 0 ? subAreas_->GetItem(0) : nullptr;
    for (int row = 0; row < subAreas_->Count(); ++row) {
        if (subAreas_->GetItem(row)->Code() == session.SubAreaCode()) {
            subAreaRow_ = row;
            chosenEntry_ = subAreas_->GetItem(row);
            break;
        }
    }
    pickerView->SelectRow(subAreaRow_, 1, false);
    ViewController::ViewDidAppear(animated);
}

void LoginUserAreaSelectView::RowChosen(int row, int component) {
    if (component == 0) {
        // Settling again on the same area keeps the sub-area already picked.
        if (row == areaRow_) return;
        areaRow_ = row;
        auto catalog = orlen::SubAreaCatalog::Instance();
        // The group is found by position, so area row n has to correspond to group n. A row past
        // the last group, say row 3 with three groups, gets an empty list and a null chosenEntry_.
        subAreas_ =
            row < catalog->GroupCount() ? catalog->GetGroupAt(row) : std::make_shared<orlen::SubAreaList>();
        pickerView->ReloadComponent(1);
        subAreaRow_ = 0;
        // The first entry is chosen here directly, so Save works even if the user never touches
        // the second wheel.
        chosenEntry_ = subAreas_->Count() > 0 ? subAreas_->GetItem(0) : nullptr;
        pickerView->SelectRow(0, 1, true);
        return;
    }
    if (row >= 0 && row < subAreas_->Count()) {
        subAreaRow_ = row;
        chosenEntry_ = subAreas_->GetItem(row);
    }
}

void LoginUserAreaSelectView::Save() {
    try {
        // With no entry, as for an area without sub-areas, nothing is written and the screen stays
        // open.
        if (!chosenEntry_) return;
        auto& session = SessionHub::Instance();
        session.SetSubAreaCode(chosenEntry_->Code());
        session.SetSubAreaName(chosenEntry_->Name());
        session.SetAreaCode(chosenEntry_->AreaCode());
        // The entry carries its area's code but the name is read from the area wheel's row, so
        // areaRow_ and chosenEntry_ must describe the same area.
        session.SetAreaName(orlen::AreaCatalog::Instance()->GetItem(areaRow_)->Name());
        auto& location = orlen::CatalogModeSwitch::Instance();
        location.SetAreaCode(session.AreaCode());
        location.SetSubAreaCode(session.SubAreaCode());
        session.SaveLoginInfo();

        auto* shell = ApplicationShell::Current();
        auto* tabs = shell ? shell->TabBarController() : nullptr;
        // Saving from the settings tab also takes one screen off the home stack if the menu is its
        // root and something lies on top: menu plus one screen becomes the menu alone. The home
        // tab is then selected.
        if (tabs && tabs->SelectedIndex() == kSettingsTab) {
            const auto& stacks = tabs->ViewControllers();
            auto* home =
                stacks.empty() ? nullptr : dynamic_cast<platform::NavigationController*>(stacks[0].get());
            if (home && home->ViewControllers().size() > 1 &&
                dynamic_cast<MainMenuView*>(home->RootViewController()) != nullptr)
                home->PopViewController(false);
            tabs->SetSelectedIndex(kHomeTab);
        }
        // The pop may release this screen, so the last step uses the local shell and no member.
        if (auto* navigation = GetNavigationController()) navigation->PopViewController(false);
        if (shell) shell->ApplyHomeArea();
    } catch (const std::exception& error) {
        // A throw skips the steps after it: if SaveLoginInfo fails, the picker stays open and the
        // tabs are left alone.
        platform::ConsoleWriteLine(error.what());
    }
}

std::string AreaPickerDelegate::TitleForRow(platform::PickerView&, int row, int component) {
    if (component == 0) {
        auto areas = orlen::AreaCatalog::Instance();
        return row >= 0 && row < areas->Count() ? areas->GetItem(row)->Name() : std::string();
    }
    const auto& list = owner_->SubAreas();
    // The list is null until ViewDidLoad, and a row outside it gets an empty title.
    return list && row >= 0 && row < list->Count() ? list->GetItem(row)->Name() : std::string();
}

void AreaPickerDelegate::DidSelectRow(platform::PickerView&, int row, int component) {
    owner_->RowChosen(row, component);
}

int AreaPickerDataSource::NumberOfComponentsInPickerView(platform::PickerView&) {
    return 2;
}

// The second count follows subAreas_, so replacing that list later calls for ReloadComponent(1).
int AreaPickerDataSource::NumberOfRowsInComponent(platform::PickerView&, int component) {
    if (component == 0) return orlen::AreaCatalog::Instance()->Count();
    const auto& list = owner_->SubAreas();
    return list ? list->Count() : 0;
}

}  // namespace application
