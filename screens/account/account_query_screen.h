#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/runloop/run_loop.h"
#include "platform/ui/navigation.h"
#include "platform/ui/view_controller.h"
#include "screens/widgets/busy_view.h"

namespace application {

// What the account query screens share around their queries: the busy overlay over every
// query, the refresh button that forgets the shown data and queries again, and the first
// refresh a second after the screen showed data that is not the current subscriber's.
class AccountQueryScreen : public platform::ViewController {
public:
    static constexpr double kFirstRefreshSeconds = 1.0;

    // The screen's queries under the busy overlay; the refresh button is enabled afterwards.
    // When the overlay cannot be shown, nothing is queried, the shown data stay, and the user
    // gets ShowRefreshFailure.
    void Refresh();
    void OnRefreshClicked();
    virtual void OnFirstRefreshTimer() { Refresh(); }

    const std::shared_ptr<BusyView>& Busy() const { return busy_; }
    const std::shared_ptr<platform::BarButtonItem>& RefreshButton() const { return refreshButton_; }
    // First refreshes scheduled so far.
    int FirstRefreshesScheduled() const { return static_cast<int>(firstRefreshes_.size()); }

protected:
    explicit AccountQueryScreen(std::string nibName) : ViewController(std::move(nibName)) {}

    // Once the view is loaded: the overlay, and the refresh button on the item given.
    void AddBusyView() { busy_ = BusyView::Create(*this); }
    void AddRefreshButton(platform::NavigationItem& item);
    void ScheduleFirstRefresh();

    // Sends the queries, stores the replies and refills the table; a failure is the screen's
    // to tell. Returning early is fine: the overlay goes either way.
    virtual void Query() = 0;
    // Forgets the data the screen shows, so that the refresh button's query asks for all of it.
    virtual void ClearShownData() = 0;
    // A refresh that could not begin: the diary gets the reason, the user the alert of a failed
    // query.
    virtual void ShowRefreshFailure(const std::exception& error);

private:
    void Run(bool forgetShownData);
    // Shows the overlay; false when it cannot be shown (the failure has been told).
    bool BeginQuery();
    void EndQuery();
    void EnableRefreshButton();

    std::shared_ptr<BusyView> busy_;
    std::shared_ptr<platform::BarButtonItem> refreshButton_;
    std::vector<std::shared_ptr<platform::Timer>> firstRefreshes_;
};

}  // namespace application
