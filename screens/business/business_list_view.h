#pragma once

#include <memory>

#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace application {

// The business catalogue: the rows of the catalogue menu file, each leading to a category, to an
// operations menu or to the not-supported screen.
class BusinessListView : public platform::ViewController {
public:
    BusinessListView();

    void ViewDidLoad() override;

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;
};

}  // namespace application
