#pragma once

#include <memory>
#include <string>

#include "appdata/menu_item_list.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace application {

class PlaceMenuDataSource;

// What tells a place menu (halls, WLAN) from its twin.
struct PlaceMenuTexts {
    std::string menuFile;
    std::string title;
    std::string cellId;
    // Whether the screens pushed from the menu show the back text on their back button.
    bool setsBackButton = false;
};

// A menu of the rows of a menu file (title, detail and icon), each row acting by its position.
class PlaceMenuView : public platform::ViewController {
public:
    PlaceMenuView(std::string nibName, PlaceMenuTexts texts);

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;

    // A row chosen by position; rows without an action do nothing.
    virtual void RowSelected(int row) = 0;
    const PlaceMenuTexts& Texts() const { return texts_; }

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;

protected:
    // The registered table source of the subclass, made with this screen.
    virtual std::shared_ptr<PlaceMenuDataSource> MakeSource() = 0;

private:
    PlaceMenuTexts texts_;
};

// The menu's rows, read from its file when the source is made (a file that cannot be read
// gives no rows).
class PlaceMenuDataSource : public platform::TableViewSource {
public:
    explicit PlaceMenuDataSource(PlaceMenuView& owner);

    PlaceMenuView& Owner() const { return *owner_; }
    const kavrin::pova::orlen::MenuItemList& Menu() const { return menu_; }

    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    void DidSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

private:
    PlaceMenuView* owner_;
    kavrin::pova::orlen::MenuItemList menu_;
};

}  // namespace application
