#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/table_view.h"
#include "screens/account/account_query_screen.h"

namespace kavrin::pova::orlen {
class CachedDataModule;
}

namespace application {

// The query screen of a list the subscriber has subscribed to: the cached list shows at once;
// when the cache is another subscriber's, the query runs 1 s after loading; the refresh button
// empties the cache and queries again. A reply is taken only when it has items, so a reply
// with none leaves the list as it was (the emptied one after the refresh button). A list the
// cache cannot save is shown all the same; the diary has the failure. Main thread.
class SubscribedListScreen : public AccountQueryScreen {
public:
    SubscribedListScreen(std::string nibName, std::string title);

    void ViewDidLoad() override;
    void ViewDidAppear(bool animated) override;

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;

protected:
    // The session's cache of the list.
    virtual kavrin::pova::orlen::CachedDataModule& Module() = 0;
    // Sends the query for the number; an accepted reply replaces the module's list, owned by
    // the number, and is saved.
    virtual void QueryList(const std::string& number) = 0;
    virtual std::shared_ptr<platform::TableViewSource> NewSource() = 0;
    // The diary line's start when the query fails.
    virtual std::string_view FailureLine() const = 0;
    // The table's settings beyond the separator, before its first source.
    virtual void PrepareTable(platform::TableView& table) { (void)table; }

    bool BelongsToSubscriber();

private:
    void Query() final;
    void ClearShownData() final;
    void ReloadTable();
};

}  // namespace application
