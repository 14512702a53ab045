/*
 * Declares the table source through which a BusinessSelectAcceptTypeView fills its table. The
 * table calls the overrides to ask for counts, heights, footers and cells, naming the section or
 * the index path each time. What the source needs from the screen it reaches through the owner
 * given to the constructor.
 */
#pragma once

#include <memory>

#include "platform/ui/table_view.h"

namespace application {

class BusinessSelectAcceptTypeView;

// Two sections (online, SMS) of two rows: the channel title with its button, and the explanation.
class BusinessSelectAcceptTypeViewSource : public platform::TableViewSource {
public:
    explicit BusinessSelectAcceptTypeViewSource(BusinessSelectAcceptTypeView& owner);

    int NumberOfSectionsInTableView(platform::TableView& table) override;
    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    double HeightForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;
    double HeightForFooterInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::View> ViewForFooterInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;

private:
    std::string Explanation(int section) const;

    // A plain pointer that does not keep the screen alive.
    BusinessSelectAcceptTypeView* owner_;
};

}  // namespace application
