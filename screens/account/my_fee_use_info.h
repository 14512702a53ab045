#pragma once

#include <memory>

#include "platform/ui/table_view.h"
#include "screens/account/account_query_screen.h"

namespace application {

// The fee summary with a chart of the fee usage per period. The query pattern of the account
// screens: the cache of the current subscriber shows at once and sends nothing; another
// subscriber's (or none) is queried a second after loading; the refresh button queries again.
class MyFeeUseInfo : public AccountQueryScreen {
public:
    MyFeeUseInfo();

    void ViewDidLoad() override;
    void ViewDidAppear(bool animated) override;

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;

protected:
    void Query() override;
    void ClearShownData() override;

private:
    void Fill();
};

class MyFeeUseInfoDataSource : public platform::TableViewSource {
public:
    explicit MyFeeUseInfoDataSource(MyFeeUseInfo& owner) : owner_(&owner) {}

    int NumberOfSectionsInTableView(platform::TableView& table) override;
    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::string TitleForHeaderInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    double HeightForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

private:
    MyFeeUseInfo* owner_;
};

// The chart label of a period: the separator after its fourth character ("201204" → "2012.04");
// a shorter label is used as it is.
std::string ChartLabel(const std::string& period);

}  // namespace application
