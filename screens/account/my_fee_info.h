#pragma once

#include <memory>

#include "platform/runloop/run_loop.h"
#include "platform/ui/navigation.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"
#include "screens/widgets/busy_view.h"

namespace application {

// The fees tab of the home area: the fee summary and the three package items as bars. It
// draws its own navigation bar, works on every appearance, and sends a subscriber who is not
// logged in to the login screen.
class MyFeeInfo : public platform::ViewController {
public:
    static constexpr double kFirstRefreshSeconds = 1.0;

    MyFeeInfo();

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void ViewDidAppear(bool animated) override;

    void Refresh();
    void OnRefreshClicked();
    void OnFirstRefreshTimer() { Refresh(); }

    const std::shared_ptr<BusyView>& Busy() const { return busy_; }
    const std::shared_ptr<platform::NavigationItem>& BarItem() const { return barItem_; }
    const std::shared_ptr<platform::BarButtonItem>& RefreshButton() const { return refreshButton_; }
    const std::shared_ptr<platform::NavigationBar>& OwnBar() const { return bar_; }
    // First refreshes scheduled so far (one per appearance while the cache is not current).
    int FirstRefreshesScheduled() const { return firstRefreshes_; }

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;

private:
    void Fill();

    std::shared_ptr<BusyView> busy_;
    std::shared_ptr<platform::NavigationItem> barItem_;
    std::shared_ptr<platform::BarButtonItem> refreshButton_;
    std::shared_ptr<platform::NavigationBar> bar_;
    std::vector<std::shared_ptr<platform::Timer>> timers_;
    int firstRefreshes_ = 0;
};

class MyFeeInfoMenuDataSource : public platform::TableViewSource {
public:
    explicit MyFeeInfoMenuDataSource(MyFeeInfo& owner) : owner_(&owner) {}

    int NumberOfSectionsInTableView(platform::TableView& table) override;
    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::string TitleForHeaderInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    double HeightForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

private:
    MyFeeInfo* owner_;
};

}  // namespace application
