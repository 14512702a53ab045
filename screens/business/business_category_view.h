#pragma once

#include <memory>
#include <string>

#include "appdata/business_catalog.h"
#include "platform/ui/controls.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace application {

// The businesses of one category; the plan and value-added categories offer a brand choice above
// the list (segment 0 any brand, 1 to 3 the brands).
class BusinessCategoryView : public platform::ViewController {
public:
    BusinessCategoryView();

    void ViewDidLoad() override;
    int SelectedBrand() const;

    // Actions of the segment control.
    void SegmentBrandChange(platform::Object* sender);
    void SegmentBarndClick(platform::Object* sender);

    // Set by the opener before the screen loads.
    std::string CategoryCode;
    std::string CategoryTitle;
    kavrin::pova::orlen::BusinessItemHolder Criteria;

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;
    std::shared_ptr<platform::SegmentedControl> segmentControl;
};

}  // namespace application
