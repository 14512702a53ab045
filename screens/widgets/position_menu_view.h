#pragma once

#include <memory>
#include <string>

#include "appdata/menu_item_list.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace application {

class PositionMenuDataSource;

// What tells one position menu (halls, WLAN, customer care, settings) from another.
struct PositionMenuTexts {
    std::string menuFile;
    // Empty: the screen keeps the title its opener gave it.
    std::string title;
    std::string cellId;
    // Whether the screens pushed from the menu show the back text on their back button.
    bool setsBackButton = false;
};

// A menu of the rows of a menu file (title, detail and icon), each row acting by its position
// alone: the file gives the texts and pictures, the subclass what a position opens.
class PositionMenuView : public platform::ViewController {
public:
    PositionMenuView(std::string nibName, PositionMenuTexts texts);

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;

    // A row chosen by position; rows without an action do nothing.
    virtual void RowSelected(int row) = 0;
    const PositionMenuTexts& Texts() const { return texts_; }

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;

protected:
    // The registered table source of the subclass, made with this screen.
    virtual std::shared_ptr<PositionMenuDataSource> MakeSource() = 0;

private:
    PositionMenuTexts texts_;
};

// The menu's rows, read from its file when the source is made (a file that cannot be read
// gives no rows).
class PositionMenuDataSource : public platform::TableViewSource {
public:
    explicit PositionMenuDataSource(PositionMenuView& owner);

    PositionMenuView& Owner() const { return *owner_; }
    const kavrin::pova::orlen::MenuItemList& Menu() const { return menu_; }

    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    void DidSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

private:
    PositionMenuView* owner_;
    kavrin::pova::orlen::MenuItemList menu_;
};

}  // namespace application
