#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/alert_view.h"
#include "platform/ui/navigation.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace kavrin::pova::orlen {
class BusinessUpdater;
}

namespace application {

class BusyView;

// The groups of new business data files the last update check found: the user ticks the groups
// to fetch, sees their sizes and the total, and starts the updater. With nothing known yet it
// runs the check itself; with nothing to fetch it says so and leaves.
class UpdateFileListView : public platform::ViewController {
public:
    UpdateFileListView();
    ~UpdateFileListView() override;

    void ViewDidLoad() override;
    void ViewDidAppear(bool animated) override;

    // Runs the update check under the overlay and shows what it found.
    void Refresh();
    // The right bar button: fetches the ticked groups.
    void Start();

    const std::shared_ptr<platform::BarButtonItem>& StartButton() const { return startButton_; }
    // Created on the first start, reused by later ones.
    kavrin::pova::orlen::BusinessUpdater* Updater() const { return updater_.get(); }

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;

private:
    void InstallSource();
    void ShowNoUpdates();

    std::shared_ptr<BusyView> busy_;
    std::unique_ptr<kavrin::pova::orlen::BusinessUpdater> updater_;
    std::shared_ptr<platform::BarButtonItem> startButton_;
    std::shared_ptr<platform::AlertView> noUpdatesAlert_;
};

// Row i is group i of the kept reply; the last row is the total of the ticked groups. Every
// group starts ticked.
class UpdateFileListViewSource : public platform::TableViewSource {
public:
    UpdateFileListViewSource();

    std::int64_t TotalSize() const { return totalSize_; }
    // The ticked groups' indices, ascending, among the groups the reply has now.
    std::vector<int> TickedGroups() const;

    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    void DidSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

private:
    std::int64_t totalSize_ = 0;
    std::vector<bool> ticked_;
};

}  // namespace application
