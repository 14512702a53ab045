/*
 * Shows the current number and the remember-login option in a read-only table and logs out from a
 * bar button. The data source keeps no state and reads the session whenever it builds a cell.
 * Logout saves the number for the next form, clears the session, then swaps this screen for a
 * login screen on the same stack.
 */
#include "screens/shell/logout_view.h"

#include <exception>
#include <string>

#include "appdata/session_hub.h"
#include "screens/shell/client_login_view.h"
#include "screens/shell/texts.h"
#include "screens/widgets/screen_log.h"

namespace application {

using kavrin::pova::orlen::SessionHub;

LogoutView::LogoutView() : ViewController("LogoutView") {
    SetTitle(std::string(shell_texts::kLogoutTitle));
}

void LogoutView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    tableView->SetSource(std::make_shared<LogoutViewDataSource>());
    tableView->SetAllowsSelection(false);
    tableView->SetAllowsSelectionDuringEditing(false);
    logoutButton_ = std::make_shared<platform::BarButtonItem>(std::string(shell_texts::kLogoutButton));
    logoutButton_->Clicked().Connect([this](platform::Object*) { Logout(); });
    GetNavigationItem()->SetRightBarButtonItem(logoutButton_);
}

void LogoutView::Logout() {
    // The pop below may drop the last other reference to this screen, and the button is still used
    // after it, so this one keeps the object alive to the end.
    auto keep = shared_from_this();
    // The number has to be copied before session.Logout(), which forgets the subscriber.
    auto& session = SessionHub::Instance();
    // The login form offers this number again.
    session.SetPresetLoginText(session.UserNumber());
    logoutButton_->SetEnabled(false);
    session.SetRememberLogin(false);
    try {
        // A throw is only logged, so the screen change below happens either way.
        session.Logout();
    } catch (const std::exception& error) {
        // The subscriber is forgotten in memory even when the file could not be written.
        screen_log::Error(error.what());
    }
    // The same navigation pointer serves both the pop and the push, and the login screen is pushed
    // only if a screen remains underneath: menu and logout become menu and login.
    if (auto* navigation = GetNavigationController()) {
        navigation->PopViewController(false);
        if (navigation->TopViewController())
            navigation->PushViewController(std::make_shared<ClientLoginView>(), true);
    }
    logoutButton_->SetEnabled(true);
}

int LogoutViewDataSource::NumberOfSectionsInTableView(platform::TableView&) {
    return 1;
}

int LogoutViewDataSource::NumberOfRowsInSection(platform::TableView&, int) {
    return 2;
}

std::shared_ptr<platform::TableViewCell> LogoutViewDataSource::CellForRowAtIndexPath(
    platform::TableView&, const platform::IndexPath& path) {
    auto cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Value1,
                                                          std::string(shell_texts::kLogoutCellId));
    const auto& session = SessionHub::Instance();
    // Row 0 is the number; the other row shows the remember-login option as on or off.
    if (path.row == 0) {
        cell->TextLabel()->SetText(std::string(shell_texts::kLogoutNumberRow));
        cell->DetailTextLabel()->SetText(session.UserNumber());
    } else {
        cell->TextLabel()->SetText(std::string(shell_texts::kLogoutOptionRow));
        cell->DetailTextLabel()->SetText(
            std::string(session.RememberLogin() ? shell_texts::kOptionOn : shell_texts::kOptionOff));
    }
    return cell;
}

}  // namespace application
