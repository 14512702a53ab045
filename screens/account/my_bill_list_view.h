#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "appdata/bill_detail_cache.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"
#include "screens/account/account_query_screen.h"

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
//
// Of the account query skeleton it takes the overlay, the query under it and the first refresh
// a second after loading, here when the month has no module yet. It has no refresh button, so
// there are no shown data to forget; and its first refresh is its own: it takes the month's
// module from the registry afterwards and tells its failures in the bill's own alert.
class MyBillDetailView : public AccountQueryScreen {
public:
    MyBillDetailView();

    void ViewDidLoad() override;
    void ViewDidAppear(bool animated) override;
    void OnFirstRefreshTimer() override;

    const std::string& BillMonth() const { return billMonth_; }
    void SetBillMonth(std::string month) { billMonth_ = std::move(month); }
    // The bill shown: none before it came, and none once it is not the logged-in subscriber's.
    const kavrin::pova::orlen::BillDetailModule* Module() const;

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;

protected:
    void Query() override;
    void ClearShownData() override {}
    void ShowRefreshFailure(const std::exception& error) override;

private:
    void Fill();
    // The month's module in the session's registry as it is now.
    std::shared_ptr<kavrin::pova::orlen::BillDetailModule> FetchModule() const;

    std::string billMonth_;
    std::shared_ptr<kavrin::pova::orlen::BillDetailModule> module_;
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
