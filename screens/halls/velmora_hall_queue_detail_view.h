#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/ui/navigation.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"
#include "screens/widgets/busy_view.h"

namespace application {

// The subscriber's hall booking as the session's hall-queue cache holds it: the hall, the
// business, the ticket and visit time, the queue's state, the people ahead, the wait, the
// window and a note. While the booking is open a bar button asks the service for the queue
// (operation 10) and rewrites the cache; once the queue is over the button stays disabled.
class VelmoraHallQueueDetailView : public platform::ViewController {
public:
    VelmoraHallQueueDetailView();

    void ViewDidLoad() override;

    const std::shared_ptr<BusyView>& Busy() const { return busy_; }
    // Null when no booking is open.
    const std::shared_ptr<platform::BarButtonItem>& RefreshButton() const { return refreshButton_; }

    void Refresh();
    void OnRefreshClicked(platform::Object* sender);

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;

private:
    void InstallSource();

    std::shared_ptr<BusyView> busy_;
    std::shared_ptr<platform::BarButtonItem> refreshButton_;
};

// The booking from the session: 2 sections of 4 rows; no instance data of its own.
class VelmoraHallQueueDetailViewSource : public platform::TableViewSource {
public:
    static constexpr double kRowHeight = 38;
    // The footer under the queue: at least this high, and higher for a note of several lines.
    static constexpr double kFooterHeight = 35;

    // Business-type code to its row of the business types; built on first use.
    static const std::map<std::string, int, std::less<>>& TypeIndex();

    int NumberOfSectionsInTableView(platform::TableView& table) override;
    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    double HeightForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;
    std::shared_ptr<platform::View> ViewForFooterInSection(platform::TableView& table, int section) override;
    double HeightForFooterInSection(platform::TableView& table, int section) override;
};

}  // namespace application
