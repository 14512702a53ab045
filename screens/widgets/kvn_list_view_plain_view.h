#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/common/dynamic_value.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/navigation.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"
#include "screens/widgets/busy_view.h"

namespace application {

// A list screen that a subclass configures and fills: sections with optional headers, optional
// segments above the table, an optional refresh button and the busy overlay. The subclass sets
// the properties before the view loads (a subclass's ViewDidLoad calls this one last) and
// overrides the hooks; the screen itself loads nothing.
class KVNListViewPlainView : public platform::ViewController {
public:
    KVNListViewPlainView();

    // Empty: no refresh button.
    const std::string& RefreshTitle() const { return refreshTitle_; }
    void SetRefreshTitle(std::string title) { refreshTitle_ = std::move(title); }
    // Rows of section 0, and of every section while RowCounts is unset; -1: unset.
    std::int32_t RowCount() const { return rowCount_; }
    void SetRowCount(std::int32_t count) { rowCount_ = count; }
    // Unset: the segment control stays as the nib has it (hidden).
    const std::optional<std::vector<std::string>>& SegmentTitles() const { return segmentTitles_; }
    void SetSegmentTitles(std::optional<std::vector<std::string>> titles) {
        segmentTitles_ = std::move(titles);
    }
    // Negative: none selected when the view loads.
    std::int32_t SelectedSegment() const { return selectedSegment_; }
    void SetSelectedSegment(std::int32_t index) { selectedSegment_ = index; }
    // Each header is shown as its text form.
    const std::optional<std::vector<kavrin::DynamicValue>>& SectionTitles() const { return sectionTitles_; }
    void SetSectionTitles(std::optional<std::vector<kavrin::DynamicValue>> titles) {
        sectionTitles_ = std::move(titles);
    }
    const std::optional<std::vector<std::int32_t>>& RowCounts() const { return rowCounts_; }
    void SetRowCounts(std::optional<std::vector<std::int32_t>> counts) { rowCounts_ = std::move(counts); }
    std::int32_t SectionCount() const { return sectionCount_; }
    void SetSectionCount(std::int32_t count) { sectionCount_ = count; }
    const std::shared_ptr<BusyView>& Busy() const { return busy_; }
    void SetBusy(std::shared_ptr<BusyView> busy) { busy_ = std::move(busy); }

    const std::shared_ptr<platform::TableView>& TableView() const { return tableView; }
    const std::shared_ptr<platform::SegmentedControl>& SegmentControl() const { return segmentControl; }
    const std::shared_ptr<platform::BarButtonItem>& RefreshButton() const { return refreshButton_; }

    // The hooks, in this order.
    virtual void OnRefreshButton(platform::Object* sender);
    virtual void OnSegmentChanged(std::int32_t index);
    // Asked 1 s after the view loaded: true refreshes then.
    virtual bool NeedsFirstRefresh();
    // Inside Refresh; true reloads the table.
    virtual bool LoadData();
    virtual void RowSelected(platform::TableView& table, const platform::IndexPath& path);
    virtual std::shared_ptr<platform::TableViewCell> GetCell(platform::TableView& table,
                                                             const platform::IndexPath& path);

    // The busy overlay around LoadData, and the reload it asks for; the overlay goes also when
    // LoadData throws (the error then reaches the caller).
    void Refresh();
    // A new source, then a reload.
    void ReloadTable();
    void OnRefreshClicked(platform::Object* sender);
    void OnSegmentValueChanged(platform::Object* sender);
    void OnFirstRefreshTimer();

    void ViewDidLoad() override;

    // Outlets.
    std::shared_ptr<platform::SegmentedControl> segmentControl;
    std::shared_ptr<platform::TableView> tableView;

private:
    std::string refreshTitle_;
    std::int32_t rowCount_ = -1;
    std::optional<std::vector<std::string>> segmentTitles_;
    std::int32_t selectedSegment_ = -1;
    std::optional<std::vector<kavrin::DynamicValue>> sectionTitles_;
    std::optional<std::vector<std::int32_t>> rowCounts_;
    std::int32_t sectionCount_ = 1;
    std::shared_ptr<BusyView> busy_;
    std::shared_ptr<platform::BarButtonItem> refreshButton_;
    std::shared_ptr<platform::Timer> firstRefresh_;
};

// Answers the table from the owner's properties and hooks.
class KVNListViewPlainDataSource : public platform::TableViewSource {
public:
    explicit KVNListViewPlainDataSource(KVNListViewPlainView& owner) : owner_(&owner) {}

    KVNListViewPlainView* Owner() const { return owner_; }

    int NumberOfSectionsInTableView(platform::TableView& table) override;
    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::string TitleForHeaderInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    void DidSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

private:
    KVNListViewPlainView* owner_;
};

}  // namespace application
