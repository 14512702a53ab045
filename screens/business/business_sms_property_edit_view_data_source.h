#pragma once

#include <memory>

#include "platform/ui/table_view.h"

namespace application {

class BusinessSmsPropertyEditView;

// One row per parameter: its caption and a field with its placeholder. What is typed goes to the
// screen at once.
class BusinessSmsPropertyEditViewDataSource : public platform::TableViewSource {
public:
    explicit BusinessSmsPropertyEditViewDataSource(BusinessSmsPropertyEditView& owner);

    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;

private:
    BusinessSmsPropertyEditView* owner_;
};

}  // namespace application
