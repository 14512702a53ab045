#pragma once

#include <memory>
#include <string>

#include "foundation/common/date_time.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/controls.h"
#include "platform/ui/navigation.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"
#include "protocol/pelcor_requests.h"
#include "screens/widgets/busy_view.h"
#include "screens/widgets/kvn_detail_message_view.h"
#include "screens/widgets/kvn_view.h"

namespace application {

class LoginModeAlertView;

// The login form: the number's area, number, password and login mode; in the home area also
// the submit button, the login option (behind an agreement) and, for the SMS code, a button
// that asks the service to send one. An accepted login writes the subscriber into the session,
// saves the login information and pops the screen, so the opener is on top again.
class ClientLoginView : public platform::ViewController {
public:
    // How long the form lets the keyboard go before it checks the fields, and how long the
    // overlay shows before the blocking send.
    static constexpr double kSettleSeconds = 1.0;
    static constexpr double kSendDelaySeconds = 2.0;
    static constexpr double kRaise = 70;

    ClientLoginView();

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;
    void ViewDidAppear(bool animated) override;
    std::shared_ptr<platform::View> InputAccessoryView() override;

    // The application became active while the form is on top: the editing ends and the form
    // comes down.
    void RefreshFields();

    void SubmitLogin();
    void SendLogin();
    void RequestPassword();
    bool ValidateForm();
    void LowerForm();
    void ShowOtherAreaAlert();
    void ShowLoginMode();
    void ChooseLoginMode();
    void OptionChanged();

    // The form's fields and buttons (made on first use, kept while the screen lives).
    const std::shared_ptr<platform::TextField>& NumberField() const { return numberField_; }
    const std::shared_ptr<platform::TextField>& PasswordField() const { return passwordField_; }
    const std::shared_ptr<platform::Button>& LoginModeButton() const { return loginModeButton_; }
    const std::shared_ptr<platform::Switch>& OptionSwitch() const { return optionSwitch_; }
    const std::shared_ptr<platform::Button>& GetPasswordButton() const { return getPasswordButton_; }
    const std::shared_ptr<BusyView>& Busy() const { return busy_; }
    const std::shared_ptr<platform::BarButtonItem>& SubmitButton() const { return submitButton_; }
    const std::shared_ptr<platform::BarButtonItem>& CloseButton() const { return closeButton_; }
    // The number of the login on its way (empty when none is).
    const std::string& PendingNumber() const { return pendingNumber_; }

    // The form's marks: moved up for that field's keyboard; when the form came down last.
    bool NumberRaised() const { return numberRaised_; }
    bool PasswordRaised() const { return passwordRaised_; }
    kavrin::DateTime LastLowerTime() const { return lastLowerTime_; }
    void SetLastLowerTime(kavrin::DateTime time) { lastLowerTime_ = time; }
    std::shared_ptr<KVNDetailMessageView> AgreementView();

    void EditingBegan(bool number);
    void EditingEnded(bool number);
    // A row of the form was chosen (the area row opens the picker).
    void RowSelected(const platform::IndexPath& path);

    // Outlets.
    std::shared_ptr<KVNTableView> tableView;

private:
    void EnableBarButtons(bool enabled);
    void PushAreaPicker();
    bool& Mark(bool number) { return number ? numberRaised_ : passwordRaised_; }
    // Where the form stands when it is not raised (under the navigation bar).
    bool AtRest() const;
    bool Raised() const;

    std::shared_ptr<platform::TextField> numberField_;
    std::shared_ptr<platform::TextField> passwordField_;
    std::shared_ptr<platform::Button> loginModeButton_;
    std::shared_ptr<platform::Switch> optionSwitch_;
    std::shared_ptr<platform::Button> getPasswordButton_;
    std::shared_ptr<BusyView> busy_;
    std::shared_ptr<platform::BarButtonItem> submitButton_;
    std::shared_ptr<platform::BarButtonItem> closeButton_;
    std::shared_ptr<LoginModeAlertView> modeAlert_;
    std::shared_ptr<platform::AlertView> otherAreaAlert_;
    std::shared_ptr<KVNDetailMessageView> agreement_;
    std::shared_ptr<platform::Timer> submitTimer_;
    std::unique_ptr<kavrin::pova::pelcor::PelcorClientLoginRequest> pendingRequest_;
    std::string pendingNumber_;
    bool numberRaised_ = false;
    bool passwordRaised_ = false;
    double restY_ = 0;
    kavrin::DateTime lastLowerTime_ = kavrin::DateTime::MinValue();
};

// The form's table: the area row, then number, password and login mode with the footer.
class ClientLoginViewDataSource : public platform::TableViewSource {
public:
    explicit ClientLoginViewDataSource(ClientLoginView& owner) : owner_(&owner) {}

    int NumberOfSectionsInTableView(platform::TableView& table) override;
    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::View> ViewForFooterInSection(platform::TableView& table, int section) override;
    double HeightForFooterInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    void DidSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

private:
    ClientLoginView* owner_;
};

}  // namespace application
