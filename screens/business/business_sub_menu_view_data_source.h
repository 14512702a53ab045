#pragma once

#include <memory>
#include <string_view>

#include "appdata/view_definition.h"
#include "platform/ui/table_view.h"

namespace application {

class BusinessSubMenuView;

// The operations of the owner's definition, one row each; a row opens the operation's screen and
// stays selected.
class BusinessSubMenuViewDataSource : public platform::TableViewSource {
public:
    explicit BusinessSubMenuViewDataSource(BusinessSubMenuView& owner);

    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    void DidSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

    // The ranking tab's detail screen when the menu was reached from the ranking tab, else the
    // catalogue's.
    std::shared_ptr<platform::ViewController> CreateDetailView();
    // The WLAN search or map screen; nothing for another name.
    void OpenScreen(std::string_view name);

private:
    void OpenPlain(const kavrin::pova::orlen::ViewDefinition& operation);
    void OpenParameters(const kavrin::pova::orlen::ViewDefinition& operation);
    void OpenWlanMap();

    BusinessSubMenuView* owner_;
};

}  // namespace application
