#pragma once

#include <memory>

#include "platform/ui/navigation.h"
#include "platform/ui/table_view.h"
#include "screens/account/account_query_screen.h"

namespace application {

// The fees tab of the home area: the fee summary and the three package items as bars. It
// draws its own navigation bar, works on every appearance (a first refresh on each while the
// cache is not current), and sends a subscriber who is not logged in to the login screen.
class MyFeeInfo : public AccountQueryScreen {
public:
    MyFeeInfo();

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void ViewDidAppear(bool animated) override;

    const std::shared_ptr<platform::NavigationItem>& BarItem() const { return barItem_; }
    const std::shared_ptr<platform::NavigationBar>& OwnBar() const { return bar_; }

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;

protected:
    void Query() override;
    void ClearShownData() override;

private:
    void Fill();

    std::shared_ptr<platform::NavigationItem> barItem_;
    std::shared_ptr<platform::NavigationBar> bar_;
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
