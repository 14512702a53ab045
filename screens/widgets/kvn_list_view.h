#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/signal.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace application {

// A list of texts of which the user picks one: the chosen row carries the check mark and
// RowSelected tells its index. The list stays open; its opener decides what follows. The opener
// fills it (AddItem), sets SelectedIndex and the title, and pushes it.
class KVNListView : public platform::ViewController {
public:
    KVNListView();

    void AddItem(std::string text) { items_.push_back(std::move(text)); }
    const std::vector<std::string>& Items() const { return items_; }
    void SetItems(std::vector<std::string> items) { items_ = std::move(items); }
    // -1: nothing chosen.
    std::int32_t SelectedIndex() const { return selectedIndex_; }
    void SetSelectedIndex(std::int32_t index) { selectedIndex_ = index; }
    platform::Signal<std::int32_t>& RowSelected() { return rowSelected_; }

    void ViewDidLoad() override;

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;

private:
    std::vector<std::string> items_;
    std::int32_t selectedIndex_ = -1;
    platform::Signal<std::int32_t> rowSelected_;
};

class KVNListViewDataSource : public platform::TableViewSource {
public:
    explicit KVNListViewDataSource(KVNListView& owner);

    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    void DidSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

    const std::optional<platform::IndexPath>& CheckedPath() const { return checked_; }

private:
    KVNListView* owner_;
    std::optional<platform::IndexPath> checked_;
};

}  // namespace application
