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
// session's bill registry or the month's cache file.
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
    kavrin::pova::orlen::BillDetailModule* Module() const { return module_; }
    const std::shared_ptr<BusyView>& Busy() const { return busy_; }

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;

private:
    void Fill();

    std::string billMonth_;
    kavrin::pova::orlen::BillDetailModule* module_ = nullptr;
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
