/*
 * Declares the table source for one SMS send screen. It answers how many rows there are and what
 * each cell shows, and adds no handling of row taps.
 */
#pragma once

#include <memory>

#include "platform/ui/table_view.h"

namespace application {

class BusinessSmsSendView;

// Three rows: the business, the command, the number.
class BusinessSmsSendViewDataSource : public platform::TableViewSource {
public:
    explicit BusinessSmsSendViewDataSource(BusinessSmsSendView& owner);

    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;

private:
    // Not owned: the screen must outlive this source.
    BusinessSmsSendView* owner_;
};

}  // namespace application
