/*
 * Pairs a password screen with the source of its two-section table. The screen owns the controls
 * and the mode logic; the source builds the cells, reaching the controls through the screen's
 * accessors and calling ShowLoginMode when it builds the mode row.
 */
#pragma once

#include <memory>

#include "platform/ui/controls.h"
#include "platform/ui/navigation.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"
#include "screens/widgets/busy_view.h"

namespace application {

class LoginModeAlertView;

// Confirms the logged-in subscriber's authority for online operations with the password of the
// chosen login mode. On success the session is marked authorised and the screen pops itself;
// the subscriber then repeats the operation.
class PopedomConfrimView : public platform::ViewController {
public:
    PopedomConfrimView();

    void ViewDidLoad() override;
    void ViewWillDisappear(bool animated) override;
    void ViewDidDisappear(bool animated) override;
    void ViewDidAppear(bool animated) override;

    void Submit();
    void ChooseLoginMode();
    // Also called by the table source, and when the mode alert is dismissed; it empties the
    // password field.
    void ShowLoginMode();

    const std::shared_ptr<platform::TextField>& PasswordField() const { return passwordField_; }
    const std::shared_ptr<platform::Button>& LoginModeButton() const { return loginModeButton_; }
    const std::shared_ptr<platform::BarButtonItem>& SubmitButton() const { return submitButton_; }

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;
    // Must be connected before the mode row is built, since ShowLoginMode then hides or shows it.
    std::shared_ptr<platform::Button> btnGetPassword;

private:
    std::shared_ptr<platform::TextField> passwordField_;
    std::shared_ptr<platform::Button> loginModeButton_;
    std::shared_ptr<BusyView> busy_;
    std::shared_ptr<platform::BarButtonItem> submitButton_;
    // Holds the alert after ChooseLoginMode returns; the next choice replaces it.
    std::shared_ptr<LoginModeAlertView> modeAlert_;
};

class PopedomConfrimViewDataSource : public platform::TableViewSource {
public:
    explicit PopedomConfrimViewDataSource(PopedomConfrimView& owner);

    int NumberOfSectionsInTableView(platform::TableView& table) override;
    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;

private:
    // Not owned; the screen has to outlive the source's use of it.
    PopedomConfrimView* owner_;
    platform::Color textColor_;
};

}  // namespace application
