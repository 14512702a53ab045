/*
 * Lets the user change six switches, the location mode and the nearby count, all kept in the
 * shared AppSettings object. The data source builds the rows and writes a toggled switch straight
 * to AppSettings; the two choice rows push a list whose selection does the same. Each change also
 * marks the screen modified, and the screen saves the settings when it disappears with that mark.
 * The switches live in one flat array across two sections, so row, array index and tag must stay
 * in step.
 */
#include "screens/settings/client_setting_view.h"

#include <exception>
#include <string>

#include "appdata/app_settings.h"
#include "appdata/session_hub.h"
#include "platform/ui/navigation.h"
#include "screens/settings/texts.h"
#include "screens/shell/texts.h"
#include "screens/widgets/kvn_list_view.h"
#include "screens/widgets/screen_log.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
using orlen::AppSettings;
using orlen::SettingsEnumB;
namespace texts = settings_texts;

namespace {

// The two switches of section 1 follow these in the flat array, so the row counts of both sections
// must add up to its size: 4 + 2 = 6.
constexpr int kSwitchesInSection0 = 4;
const platform::Rect kSwitchFrame{0, 0, 94, 27};

// One identifier for each row, so a switch row's cell is never reused for a choice row and keeps
// no stray accessory or text.
std::string CellId(const platform::IndexPath& path) {
    return std::string(shell_texts::kMenuCellId) + std::to_string(path.section) +
           std::string(shell_texts::kMenuCellSeparator) + std::to_string(path.row);
}

}  // namespace

ClientSettingView::ClientSettingView() : ViewController("ClientSettingView") {}

void ClientSettingView::ViewDidLoad() {
    SetTitle(std::string(texts::kSettingNavigationTitle));
    ViewController::ViewDidLoad();
}

void ClientSettingView::ViewWillAppear(bool animated) {
    ViewController::ViewWillAppear(animated);
    // The source has to be owned by a shared_ptr: the switch handlers hold it through
    // weak_from_this(), which would be empty otherwise and leave every toggle without effect.
    tableView->SetSource(std::make_shared<ClientSettingViewDataSource>(*this));
}

void ClientSettingView::ViewWillDisappear(bool animated) {
    if (modified_) {
        // A failed save is logged and goes no further, so the base class call below still runs and
        // the screen can close. The changed values stay in memory.
        try {
            AppSettings::Instance().Save();
        } catch (const std::exception& error) {
            screen_log::Error(std::string(texts::kSettingsNotSaved) + error.what());
        }
    }
    ViewController::ViewWillDisappear(animated);
}

ClientSettingViewDataSource::ClientSettingViewDataSource(ClientSettingView& owner) : owner_(&owner) {
    for (std::size_t i = 0; i < switches_.size(); ++i) {
        switches_[i] = std::make_shared<platform::Switch>(kSwitchFrame);
        // Tags start at 1 because they are passed to AppSettings as option numbers: index 0 has
        // tag 1, index 5 has tag 6.
        switches_[i]->SetTag(static_cast<int>(i) + 1);
    }
}

int ClientSettingViewDataSource::NumberOfSectionsInTableView(platform::TableView&) {
    return 3;
}

int ClientSettingViewDataSource::NumberOfRowsInSection(platform::TableView&, int section) {
    switch (section) {
        case 0:
            return kSwitchesInSection0;
        case 1:
        case 2:
            return 2;
        default:
            return 0;
    }
}

std::string ClientSettingViewDataSource::TitleForHeaderInSection(platform::TableView&, int section) {
    // A section without a header text gets an empty title instead of a read past the array.
    if (section < 0 || section >= static_cast<int>(texts::kClientSettingHeaders.size())) return {};
    return std::string(texts::kClientSettingHeaders[static_cast<std::size_t>(section)]);
}

std::shared_ptr<platform::TableViewCell> ClientSettingViewDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    const std::string identifier = CellId(path);
    auto cell = table.DequeueReusableCell(identifier);
    if (!cell) cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Value1, identifier);
    const auto& settings = AppSettings::Instance();
    if (path.section == 0 || path.section == 1) {
        // Maps section and row to the flat array: section 1, row 0 gives 0 + 4 = 4, the switch
        // with tag 5.
        const int index = path.row + (path.section == 1 ? kSwitchesInSection0 : 0);
        if (index < 0 || index >= static_cast<int>(switches_.size())) return cell;
        auto& control = switches_[static_cast<std::size_t>(index)];
        // The table may ask for the same row many times while the switch object stays the same.
        // Adding the target only once keeps one toggle from being handled repeatedly.
        if (!control->HasTargets(platform::ControlEvent::ValueChanged)) {
            // A switch left in a reused cell must not reach a source that is gone.
            std::weak_ptr<platform::Object> source = weak_from_this();
            control->AddTarget(platform::ControlEvent::ValueChanged, [source](platform::Object* sender) {
                if (auto alive = std::dynamic_pointer_cast<ClientSettingViewDataSource>(source.lock()))
                    alive->OnSwitchChanged(sender);
            });
        }
        cell->SetSelectionStyle(platform::CellSelectionStyle::None);
        cell->TextLabel()->SetText(std::string(texts::kSwitchTitles[static_cast<std::size_t>(index)]));
        // Read from the settings on every request, so a reused cell shows the current state.
        control->SetOn(settings.OptionSwitch(index + 1));
        cell->SetAccessoryView(control);
        return cell;
    }
    if (path.section == 2 && path.row == 0) {
        cell->TextLabel()->SetText(std::string(texts::kLocationModeRow));
        cell->DetailTextLabel()->SetText(
            orlen::EnumTextHelper::SettingChoiceText(static_cast<std::int32_t>(settings.LocationMode())));
        cell->SetAccessory(platform::CellAccessory::DisclosureIndicator);
    } else if (path.section == 2 && path.row == 1) {
        cell->TextLabel()->SetText(std::string(texts::kNearbyCountRow));
        cell->DetailTextLabel()->SetText(std::to_string(settings.NearbyCount()) +
                                         std::string(texts::kNearbyCountUnit));
        cell->SetAccessory(platform::CellAccessory::DisclosureIndicator);
    }
    return cell;
}

// The tag picks the option: tag 5, the first switch of section 1, sets option 5 in memory. Marking
// the screen modified is what gets the value saved when the screen disappears.
void ClientSettingViewDataSource::OnSwitchChanged(platform::Object* sender) {
    auto* control = dynamic_cast<platform::Switch*>(sender);
    if (!control) return;
    const int tag = control->Tag();
    if (tag >= 1 && tag <= static_cast<int>(switches_.size()))
        AppSettings::Instance().SetOptionSwitch(tag, control->On());
    owner_->SetModified(true);
}

void ClientSettingViewDataSource::DidSelectRowAtIndexPath(platform::TableView&,
                                                          const platform::IndexPath& path) {
    // Only the two choice rows react to a tap; the switch rows are operated through their
    // switches.
    if (path.section != 2 || path.row < 0 || path.row > 1) return;
    auto* navigation = owner_->GetNavigationController();
    if (!navigation) return;
    const auto& settings = AppSettings::Instance();
    auto list = std::make_shared<KVNListView>();
    // The list may outlive this source (a new one is built when the screen comes back): its
    // handlers reach the screen, never the source.
    std::weak_ptr<platform::Object> owner = owner_->weak_from_this();
    // Wraps a static handler into a callback that holds only a weak reference to the screen and a
    // function pointer. If the screen is gone when an entry is chosen, nothing happens. This is
    // why both handlers are static and take the screen as an argument.
    auto handler = [owner](void (*chosen)(ClientSettingView&, std::int32_t)) {
        return [owner, chosen](std::int32_t index) {
            if (auto screen = std::dynamic_pointer_cast<ClientSettingView>(owner.lock()))
                chosen(*screen, index);
        };
    };
    if (path.row == 0) {
        list->RowSelected().Connect(handler(&ClientSettingViewDataSource::OnLocationModeChosen));
        // Entry 0 is the device's position (mode 1), entry 1 the stored map centre (mode 0),
        // named as the row names them.
        for (std::int32_t mode : {1, 0}) list->AddItem(orlen::EnumTextHelper::SettingChoiceText(mode));
        list->SetTitle(std::string(texts::kLocationModeListTitle));
        // Every mode other than DeviceLocation marks entry 1, including a stored number that is no
        // known mode.
        list->SetSelectedIndex(settings.LocationMode() == SettingsEnumB::DeviceLocation ? 0 : 1);
    } else {
        list->RowSelected().Connect(handler(&ClientSettingViewDataSource::OnNearbyCountChosen));
        for (auto choice : texts::kNearbyCountChoices) list->AddItem(std::string(choice));
        list->SetTitle(std::string(texts::kNearbyCountListTitle));
        const auto count = settings.NearbyCount();
        // Counts 3 and 5 mark entries 0 and 1; anything else marks entry 2, be it 10 or an odd
        // stored value such as 7.
        list->SetSelectedIndex(count == 3 ? 0 : count == 5 ? 1 : 2);
    }
    navigation->PushViewController(list, true);
}

// Turns the list position back into a mode, so it has to follow the order in which
// DidSelectRowAtIndexPath adds the entries. Another index leaves the mode as it is.
void ClientSettingViewDataSource::OnLocationModeChosen(ClientSettingView& owner, std::int32_t index) {
    auto& settings = AppSettings::Instance();
    if (index == 0) settings.SetLocationMode(SettingsEnumB::DeviceLocation);
    if (index == 1) settings.SetLocationMode(SettingsEnumB::DefaultPosition);
    owner.SetModified(true);
}

void ClientSettingViewDataSource::OnNearbyCountChosen(ClientSettingView& owner, std::int32_t index) {
    // Must stay in the order of texts::kNearbyCountChoices and of the marking in
    // DidSelectRowAtIndexPath: index 2 stores 10.
    static constexpr std::int32_t kCounts[] = {3, 5, 10};
    if (index >= 0 && index < 3) AppSettings::Instance().SetNearbyCount(kCounts[index]);
    // Set even when the chosen count equals the stored one, so choosing the marked entry also
    // leads to a save.
    owner.SetModified(true);
}

}  // namespace application
