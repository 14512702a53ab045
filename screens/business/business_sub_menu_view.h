#pragma once

#include <memory>

#include "appdata/view_definition.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace application {

// The operations of a business (or a group) whose view definition is an operations menu: read
// its detail, send an SMS command, fill in a parameter form or picker, open a WLAN screen.
class BusinessSubMenuView : public platform::ViewController {
public:
    BusinessSubMenuView();

    void ViewDidLoad() override;

    // Set by the opener before the screen loads; its Definitions hold the operations.
    std::shared_ptr<kavrin::pova::orlen::ViewItem> Definition;

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;
};

}  // namespace application
