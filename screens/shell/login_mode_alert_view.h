#pragma once

#include <memory>

#include "platform/ui/alert_view.h"
#include "platform/ui/table_view.h"

namespace application {

// An alert holding a small table of the two login modes: choosing a row sets the session's
// login mode and closes the alert (the opener listens to Dismissed). The first row is the
// service password (mode 1), the second the SMS code (mode 0).
class LoginModeAlertView : public platform::AlertView {
public:
    LoginModeAlertView();

    const std::shared_ptr<platform::TableView>& Table() const { return table_; }

private:
    std::shared_ptr<platform::TableView> table_;
};

class LoginModeAlertDataSource : public platform::TableViewSource {
public:
    explicit LoginModeAlertDataSource(LoginModeAlertView& owner) : owner_(&owner) {}

    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    void DidSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

private:
    LoginModeAlertView* owner_;
    platform::IndexPath checked_{0, 0};
};

}  // namespace application
