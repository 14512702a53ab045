#pragma once

#include <memory>
#include <string>

#include "platform/ui/table_view.h"
#include "screens/account/subscribed_list_screen.h"

namespace application {

// The businesses the subscriber has subscribed to (operation 14), one row each with its order
// date; the rows open nothing.
class MyMobileBusiness : public SubscribedListScreen {
public:
    MyMobileBusiness();

protected:
    kavrin::pova::orlen::CachedDataModule& Module() override;
    void QueryList(const std::string& number) override;
    std::shared_ptr<platform::TableViewSource> NewSource() override;
    std::string_view FailureLine() const override;
    void PrepareTable(platform::TableView& table) override;
};

// The rows, read from the session's cache of subscribed businesses.
class MyMobileBusinessDataSource : public platform::TableViewSource {
public:
    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
};

}  // namespace application
