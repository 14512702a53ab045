#pragma once

#include <memory>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace application {

// The search tab's root: the businesses whose name, SMS command or description holds the text of
// the search bar (the whole catalogue for an empty text), one row per business code. The search
// bar sits in the navigation bar while the screen is visible.
class BusinessSearch : public platform::ViewController {
public:
    BusinessSearch();

    void ViewDidLoad() override;
    void ViewDidAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void ViewDidUnload() override;

    // Shows the list for the empty search text again, under an empty bar (the home area
    // changed).
    void ReloadList();
    // The bar emptied and the whole catalogue listed.
    void ShowAllEntries();
    // Installs a new source for the text and reloads the table.
    void ShowEntriesFor(const std::string& text);

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;
    std::shared_ptr<platform::SearchBar> searchBar;
};

}  // namespace application
