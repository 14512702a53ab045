#pragma once

#include <memory>

#include "appdata/menu_item_list.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace application {

// The menu of the subscriber's own account (rows from the my-account menu file). In the home
// area a row opens its account screen, after the login when nobody is logged in; outside it the
// row's family of SMS functions: one goes straight to SMS sending, several are listed, none
// is not supported here.
class MyMobileMenu : public platform::ViewController {
public:
    static constexpr int kScreens = 7;

    MyMobileMenu();

    void ViewDidLoad() override;
    void Open(int row);

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;
};

class MyMobileMenuViewDataSource : public platform::TableViewSource {
public:
    explicit MyMobileMenuViewDataSource(MyMobileMenu& owner);

    const kavrin::pova::orlen::MenuItemList& Menu() const { return menu_; }

    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    void DidSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

private:
    MyMobileMenu* owner_;
    kavrin::pova::orlen::MenuItemList menu_;
};

// The recommended services of the account (still to come: a titled page).
class MyZumoraListView : public platform::ViewController {
public:
    MyZumoraListView();
    void ViewDidLoad() override;
};

}  // namespace application
