#pragma once

#include <memory>

#include "platform/runloop/run_loop.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace application {

// The home tab's root: the home menu with the count of new notices on the notice row, and under
// it the subscriber's row (area and number) that opens the login or the logout screen. Once a
// second it looks whether the start-up check found a newer client, and then offers its
// download page.
class MainMenuView : public platform::ViewController {
public:
    static constexpr int kNoticeRow = 4;

    MainMenuView();

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;
    void ViewDidAppear(bool animated) override;

    // Merges the notice list file into the session's notice store and redraws the menu, so the
    // notice row shows the new count at once. Main thread.
    void MergeNotices();

    // The new-version timer's tick.
    void CheckNewVersion(platform::Timer& timer);
    const std::shared_ptr<platform::Timer>& NewVersionTimer() const { return newVersionTimer_; }

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;

private:
    std::shared_ptr<platform::Timer> newVersionTimer_;
    std::shared_ptr<platform::AlertView> newVersionAlert_;
};

}  // namespace application
