#pragma once

#include <memory>
#include <string>

#include "platform/ui/table_view.h"
#include "screens/account/subscribed_list_screen.h"

namespace application {

// The SMS businesses the subscriber has subscribed to (operation 15). A row whose business can
// be cancelled online opens its detail with the cancellation; the others open nothing.
class MySmsBusiness : public SubscribedListScreen {
public:
    MySmsBusiness();

    // Opens the detail of the cached item at the row, when it can be cancelled online.
    void OpenItem(int row);

protected:
    kavrin::pova::orlen::CachedDataModule& Module() override;
    void QueryList(const std::string& number) override;
    std::shared_ptr<platform::TableViewSource> NewSource() override;
    std::string_view FailureLine() const override;
};

// The rows, read from the session's cache of SMS businesses.
class MySmsBusinessDataSource : public platform::TableViewSource {
public:
    explicit MySmsBusinessDataSource(MySmsBusiness& owner) : owner_(&owner) {}

    MySmsBusiness* Owner() const { return owner_; }

    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    void DidSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

private:
    MySmsBusiness* owner_;
};

}  // namespace application
