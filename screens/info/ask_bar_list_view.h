#pragma once

#include <memory>

#include "appdata/menu_item_list.h"
#include "platform/ui/navigation.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace application {

// The common questions, numbered; a row opens the question's answer, and a bar button (when
// shown) the online question.
class AskBarListView : public platform::ViewController {
public:
    AskBarListView();

    // Whether the list offers the online question in its navigation bar.
    bool ShowOnlineButton() const { return showOnlineButton_; }
    void SetShowOnlineButton(bool shows) { showOnlineButton_ = shows; }
    const std::shared_ptr<platform::BarButtonItem>& OnlineButton() const { return onlineButton_; }

    void ViewDidLoad() override;
    void OnOnlineQuestionClicked();

    // Outlets.
    std::shared_ptr<platform::TableView> TableView;

private:
    bool showOnlineButton_ = true;
    std::shared_ptr<platform::BarButtonItem> onlineButton_;
};

class AskBarListViewDataSource : public platform::TableViewSource {
public:
    // Reads the question list (Documents first); one that cannot be read gives no rows.
    explicit AskBarListViewDataSource(AskBarListView& owner);

    const kavrin::pova::orlen::MenuItemList& Menu() const { return menu_; }

    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    void DidSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

private:
    AskBarListView* owner_;
    kavrin::pova::orlen::MenuItemList menu_;
};

}  // namespace application
