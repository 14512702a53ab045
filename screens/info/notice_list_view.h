#pragma once

#include <memory>

#include "appdata/menu_item_list.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace application {

// The service's notices from the notice list file, each marked new or read. Opening a new
// notice marks it read at once and lowers the icon's badge. The list is read again on every
// appearance, so the marks are fresh when the user comes back from a notice.
class NoticeListView : public platform::ViewController {
public:
    NoticeListView();

    // Merges the notice list file into the session's notice store and puts the count of new
    // notices on the icon (the merge of the widgets): the start-up traffic and the home menu
    // call it.
    static void SyncNoticeStore();

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;
};

class NoticeListViewDataSource : public platform::TableViewSource {
public:
    // Reads the notice list file (Documents first); one that cannot be read gives no rows.
    explicit NoticeListViewDataSource(NoticeListView* owner);

    const kavrin::pova::orlen::MenuItemList& Notices() const { return notices_; }
    void SetNotices(kavrin::pova::orlen::MenuItemList notices) { notices_ = std::move(notices); }

    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    void DidSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

private:
    NoticeListView* owner_;
    kavrin::pova::orlen::MenuItemList notices_;
};

}  // namespace application
