/*
 * Asks for a password or code and sends it with the session's number and login mode to have the
 * subscriber confirmed. ViewDidLoad makes the field and the buttons, and the table source places
 * them in its cells. The login mode lives in SessionHub: ShowLoginMode brings the controls into
 * line with it, and Submit reads it when the request is built. NumberPadDoneButton is a shared
 * instance, so the screen hides it on leaving.
 */
#include "screens/shell/popedom_confrim_view.h"

#include <exception>
#include <string>

#include "appdata/app_settings.h"
#include "appdata/service_request_packet.h"
#include "appdata/session_hub.h"
#include "platform/base/console.h"
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"
#include "screens/shell/login_mode_alert_view.h"
#include "screens/shell/texts.h"
#include "screens/widgets/texts.h"
#include "uitoolkit/message_helper.h"
#include "uitoolkit/number_pad_done_button.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace common = kavrin::pova::common;
namespace pelcor = kavrin::pova::pelcor;
using orlen::ServiceRequestPacket;
using orlen::SessionHub;

PopedomConfrimView::PopedomConfrimView() : ViewController("PopedomConfrimView") {
    SetTitle(std::string(shell_texts::kPopedomTitle));
}

void PopedomConfrimView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    submitButton_ = std::make_shared<platform::BarButtonItem>(std::string(shell_texts::kSubmitButton));
    submitButton_->Clicked().Connect([this](platform::Object*) { Submit(); });
    GetNavigationItem()->SetRightBarButtonItem(submitButton_);

    passwordField_ = std::make_shared<platform::TextField>(platform::Rect{86, 10, 200, 20});
    passwordField_->SetPlaceholder(std::string(shell_texts::kPasswordPlaceholder));
    passwordField_->SetTextColor(orlen::AppSettings::Instance().DetailTextColor());
    passwordField_->SetSecureTextEntry(true);
    passwordField_->SetKeyboardType(platform::Keyboard::NumberPad);
    // The shared done button has to know which field it serves, and it learns this each time
    // editing starts.
    passwordField_->AddTarget(platform::ControlEvent::EditingDidBegin, [this](platform::Object*) {
        common::NumberPadDoneButton::Instance().SetActiveField(passwordField_);
    });
    loginModeButton_ = platform::Button::Create(platform::ButtonKind::Custom, {185, 12, 80, 20});
    loginModeButton_->SetTitleColor(orlen::AppSettings::Instance().DetailTextColor());
    loginModeButton_->AddTarget(platform::ControlEvent::TouchUpInside,
                                [this](platform::Object*) { ChooseLoginMode(); });

    tableView->SetAllowsSelection(false);
    tableView->SetSeparatorStyle(platform::TableSeparatorStyle::SingleLine);
    // CellForRowAtIndexPath puts passwordField_ and loginModeButton_ into cells and calls
    // ShowLoginMode, so both controls must be made before the source is set.
    tableView->SetSource(std::make_shared<PopedomConfrimViewDataSource>(*this));
    SetTitle(std::string(shell_texts::kPopedomTitle));
    busy_ = BusyView::Create(*this);
}

void PopedomConfrimView::ViewWillDisappear(bool animated) {
    ViewController::ViewWillDisappear(animated);
    common::NumberPadDoneButton::Instance().Hide();
}

void PopedomConfrimView::ViewDidDisappear(bool animated) {
    ViewController::ViewDidDisappear(animated);
    common::NumberPadDoneButton::Instance().Hide();
}

void PopedomConfrimView::ViewDidAppear(bool animated) {
    ViewController::ViewDidAppear(animated);
}

void PopedomConfrimView::ChooseLoginMode() {
    modeAlert_ = std::make_shared<LoginModeAlertView>();
    // The index of the dismissal is ignored; ShowLoginMode reads the mode from the session, so it
    // also runs when the choice did not change.
    modeAlert_->Dismissed().Connect([this](int) { ShowLoginMode(); });
    modeAlert_->Show();
}

void PopedomConfrimView::ShowLoginMode() {
    const auto mode = SessionHub::Instance().LoginMode();
    loginModeButton_->SetTitle(orlen::EnumTextHelper::LoginModeText(static_cast<std::int32_t>(mode)));
    // The button belongs to the random-code mode and is hidden in any other.
    btnGetPassword->SetHidden(mode != orlen::LoginKind::RandomCode);
    // What was typed for one mode is no use in another, so the field is emptied, even when the
    // same mode is chosen again.
    passwordField_->SetText({});
}

void PopedomConfrimView::Submit() {
    // Disabled for the length of the call so that a second tap cannot send the request twice; the
    // blank-password return and the last line both enable it again.
    submitButton_->SetEnabled(false);
    const std::string password = passwordField_->Text();
    // Two spaces count as empty. A password with other characters is sent as typed, spaces
    // included.
    if (password.find_first_not_of(" \t\r\n") == std::string::npos) {
        common::MessageHelper::Show(shell_texts::kFailureTitle, shell_texts::kEmptyPassword,
                                    widgets_texts::kAlertButton);
        submitButton_->SetEnabled(true);
        return;
    }
    busy_->Start();
    common::NumberPadDoneButton::Instance().DismissKeyboard();
    auto& session = SessionHub::Instance();
    try {
        pelcor::PelcorPopedomConfirmRequest request;
        request.SetUserNumber(session.UserNumber());
        request.SetPassword(password);
        request.SetLoginMode(session.LoginMode() == orlen::LoginKind::ServicePassword
                                 ? pelcor::PelcorLoginMode::Primary
                                 : pelcor::PelcorLoginMode::Secondary);
        // An empty reply is passed over without an alert from this method; the lines after the try
        // block still free the screen.
        if (const auto confirm = ServiceRequestPacket::SendTyped(request)) {
            // Both must hold: a request that succeeded but reports another login state is treated
            // as a refusal.
            if (confirm->Result() == pelcor::PelcorResultCode::Success &&
                confirm->LoginState() == pelcor::PelcorLoginState::Accepted) {
                if (auto* navigation = GetNavigationController()) navigation->PopViewController(true);
                SessionHub::SyncLoginMode();
                platform::ConsoleWriteLine(shell_texts::kPopedomTrace);
            } else {
                common::MessageHelper::Show(shell_texts::kFailureTitle, shell_texts::kPopedomRefused,
                                            widgets_texts::kAlertButton);
            }
        }
    } catch (const std::exception&) {
        // A failure of the request is told in the same words as a refusal.
        common::MessageHelper::Show(shell_texts::kFailureTitle, shell_texts::kPopedomRefused,
                                    widgets_texts::kAlertButton);
    }
    busy_->Stop();
    submitButton_->SetEnabled(true);
}

PopedomConfrimViewDataSource::PopedomConfrimViewDataSource(PopedomConfrimView& owner)
    : owner_(&owner), textColor_(orlen::AppSettings::Instance().DetailTextColor()) {}

int PopedomConfrimViewDataSource::NumberOfSectionsInTableView(platform::TableView&) {
    return 2;
}

int PopedomConfrimViewDataSource::NumberOfRowsInSection(platform::TableView&, int section) {
    return section == 0 ? 1 : 2;
}

std::shared_ptr<platform::TableViewCell> PopedomConfrimViewDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    // Section and row make the id unique within this table, so a dequeued cell is one built for
    // the same row and already holds its field or button.
    const std::string id = std::string(shell_texts::kPopedomCellId) + std::to_string(path.section) +
                           std::string(shell_texts::kLoginCellSeparator) + std::to_string(path.row);
    // A reused cell is returned as it is, so the mode is set back to the service password only
    // when the mode row is built.
    if (auto cell = table.DequeueReusableCell(id)) return cell;
    auto cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Value1, id);
    if (path.section == 0) {
        cell->TextLabel()->SetText(std::string(shell_texts::kPopedomNumberRow));
        cell->DetailTextLabel()->SetText(SessionHub::Instance().UserNumber());
    } else if (path.row == 0) {
        cell->TextLabel()->SetText(std::string(shell_texts::kPasswordRow));
        cell->ContentView()->AddSubview(owner_->PasswordField());
    } else {
        cell->TextLabel()->SetText(std::string(shell_texts::kLoginModeRow));
        // The confirmation starts on the service password.
        SessionHub::Instance().SetLoginMode(orlen::LoginKind::ServicePassword);
        owner_->LoginModeButton()->SetTitleColor(textColor_);
        // Called after SetLoginMode, so the button's title and the hidden code button show the
        // service password mode from the start.
        owner_->ShowLoginMode();
        cell->SetAccessory(platform::CellAccessory::DisclosureIndicator);
        cell->ContentView()->AddSubview(owner_->LoginModeButton());
    }
    return cell;
}

}  // namespace application
