#pragma once

#include <memory>
#include <optional>
#include <string>

#include "appdata/bill_detail_cache.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"
#include "screens/widgets/busy_view.h"

namespace application {

// The last six bill months, from the device's date (row 0 is last month); a month opens its
// bill.
class MyBillListVIew : public platform::ViewController {
public:
    static constexpr int kMonths = 6;

    MyBillListVIew();
    void ViewDidLoad() override;

    // The month of row r as the service's key (yyyyMM) and as shown.
    static std::string MonthKey(int row);
    static std::string MonthText(int row);

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;
};

class MyBillListVIewDataSource : public platform::TableViewSource {
public:
    explicit MyBillListVIewDataSource(MyBillListVIew& owner) : owner_(&owner) {}

    const std::optional<platform::IndexPath>& SelectedRow() const { return selected_; }

    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    void DidSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

private:
    MyBillListVIew* owner_;
    std::optional<platform::IndexPath> selected_;
};

// One month's bill (operation 13), queried once per session and month and then taken from the
// session's bill registry or the month's cache file. The screen shares the bill's module with
// the registry, so the bill stays with the screen when the session replaces its registry (a
// memory warning, a logout); it is shown only while it is the logged-in subscriber's.
class MyBillDetailView : public platform::ViewController {
public:
    static constexpr double kFirstRefreshSeconds = 1.0;

    MyBillDetailView();

    void ViewDidLoad() override;
    void ViewDidAppear(bool animated) override;
    void Refresh();
    void OnFirstRefreshTimer();

    const std::string& BillMonth() const { return billMonth_; }
    void SetBillMonth(std::string month) { billMonth_ = std::move(month); }
    // The bill shown: none before it came, and none once it is not the logged-in subscriber's.
    const kavrin::pova::orlen::BillDetailModule* Module() const;
    const std::shared_ptr<BusyView>& Busy() const { return busy_; }

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;

private:
    void Fill();
    // The month's module in the session's registry as it is now.
    std::shared_ptr<kavrin::pova::orlen::BillDetailModule> FetchModule() const;

    std::string billMonth_;
    std::shared_ptr<kavrin::pova::orlen::BillDetailModule> module_;
    std::shared_ptr<BusyView> busy_;
    std::shared_ptr<platform::Timer> firstRefresh_;
};

class MyBillDetailViewDataSource : public platform::TableViewSource {
public:
    explicit MyBillDetailViewDataSource(MyBillDetailView& owner) : owner_(&owner) {}

    int NumberOfSectionsInTableView(platform::TableView& table) override;
    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::string TitleForHeaderInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;

private:
    MyBillDetailView* owner_;
};

}  // namespace application
