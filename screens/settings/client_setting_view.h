#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/ui/controls.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace application {

// The user's settings: six switches, the location mode and the nearby count. A change takes
// effect in memory at once; the settings file is written whenever the screen disappears after
// a change (also on the way to a choice list), and never when nothing was changed.
class ClientSettingView : public platform::ViewController {
public:
    ClientSettingView();

    // Some setting was changed while the screen was open; it stays set for the screen's life.
    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

    void ViewDidLoad() override;
    // The source is built again on every appearance, so a value chosen in a list shows.
    void ViewWillAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;

private:
    bool modified_ = false;
};

class ClientSettingViewDataSource : public platform::TableViewSource {
public:
    explicit ClientSettingViewDataSource(ClientSettingView& owner);

    const std::array<std::shared_ptr<platform::Switch>, 6>& Switches() const { return switches_; }

    int NumberOfSectionsInTableView(platform::TableView& table) override;
    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::string TitleForHeaderInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    void DidSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

    // The switches' value-changed handler (the sender is the switch; its tag names the setting).
    void OnSwitchChanged(platform::Object* sender);
    // The choice lists' handlers: the index of the chosen entry.
    static void OnLocationModeChosen(ClientSettingView& owner, std::int32_t index);
    static void OnNearbyCountChosen(ClientSettingView& owner, std::int32_t index);

private:
    ClientSettingView* owner_;
    std::array<std::shared_ptr<platform::Switch>, 6> switches_;
};

}  // namespace application
