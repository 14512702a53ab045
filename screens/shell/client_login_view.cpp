/*
 * Builds a login form inside a table, raises and lowers it with the keyboard, and takes a login
 * through two timed steps to a blocking send. ViewDidLoad creates the controls once; the data
 * source only places them into cells and the footer, so the controls outlive a table reload.
 * SessionHub is the shared state: its area, login mode and remember flag decide which sections and
 * controls appear. SubmitLogin checks the form and parks the request and number in the screen, and
 * SendLogin consumes them and fills the session or reports the refusal. The bar buttons stay
 * disabled from the submit tap until the check fails or the send has ended.
 */
#include "screens/shell/client_login_view.h"

#include <exception>
#include <string>

#include "appdata/app_settings.h"
#include "appdata/service_request_packet.h"
#include "appdata/session_hub.h"
#include "foundation/common/kavrin_convert.h"
#include "foundation/common/kavrin_text.h"
#include "platform/ui/pop_to_screen_below.h"
#include "platform/ui/view.h"
#include "protocol/pelcor_responses.h"
#include "screens/shell/login_mode_alert_view.h"
#include "screens/shell/login_user_area_select_view.h"
#include "screens/shell/texts.h"
#include "screens/widgets/texts.h"
#include "uitoolkit/message_helper.h"
#include "uitoolkit/number_pad_done_button.h"
#include "uitoolkit/text_checks.h"
#include "uitoolkit/ui_helper.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace common = kavrin::pova::common;
namespace pelcor = kavrin::pova::pelcor;
using kavrin::DateTime;
using orlen::AppSettings;
using orlen::ServiceRequestPacket;
using orlen::SessionHub;

namespace {

// How long after the form or the table came down a tap on the area row is still taken as part of
// closing the keyboard.
constexpr double kFieldTapGuardMs = 500;
// How long after coming down the form refuses to rise again for a field that begins editing.
constexpr double kRaiseGuardMs = 100;

// MinValue stands for "has not happened yet" and counts as long ago, so the first tap or edit
// passes the guards. The comparison is strict: with a 500 ms guard, an event exactly 500 ms old is
// still too recent.
bool LongerAgoThan(DateTime time, double milliseconds) {
    if (time == DateTime::MinValue()) return true;
    return DateTime::Now() - time > DateTime::TickSpan(static_cast<std::int64_t>(
                                        milliseconds * static_cast<double>(DateTime::kTicksPerMillisecond)));
}

// Both fields share one frame inside their cells, from x 136 to 296, and a number pad keyboard;
// only the secure flag and the placeholder tell them apart.
std::shared_ptr<platform::TextField> MakeField(std::string_view placeholder, bool secure) {
    auto field = std::make_shared<platform::TextField>(platform::Rect{136, 2, 160, 40});
    field->SetPlaceholder(std::string(placeholder));
    field->SetKeyboardType(platform::Keyboard::NumberPad);
    field->SetSecureTextEntry(secure);
    field->SetTextColor(AppSettings::Instance().DetailTextColor());
    return field;
}

void ShowFailure(std::string_view message) {
    common::MessageHelper::Show(shell_texts::kFailureTitle, message, widgets_texts::kAlertButton);
}

}  // namespace

ClientLoginView::ClientLoginView() : ViewController("ClientLoginView") {
    SetTitle(std::string(shell_texts::kClientLoginTitle));
}

void ClientLoginView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    busy_ = BusyView::Create(*this);
    common::NumberPadDoneButton::Instance().SetKeyboardView(nullptr);

    auto* item = GetNavigationItem().get();
    // The close button is made only where the back button is allowed. Otherwise closeButton_ stays
    // null, which EnableBarButtons has to expect.
    if (!item->HidesBackButton()) {
        closeButton_ = std::make_shared<platform::BarButtonItem>(std::string(shell_texts::kCloseButton));
        closeButton_->Clicked().Connect([this](platform::Object*) {
            common::UiHelper::PlayTransition(GetView(), shell_texts::kCloseTransitionType,
                                             shell_texts::kCloseTransitionSubtype);
            if (auto* navigation = GetNavigationController()) navigation->PopViewController(false);
        });
        item->SetLeftBarButtonItem(closeButton_);
    }
    // Decided once, at load: outside the home area there is no submit button and submitButton_
    // stays null.
    if (SessionHub::Instance().IsHomeArea()) {
        submitButton_ = std::make_shared<platform::BarButtonItem>(std::string(shell_texts::kSubmitButton));
        submitButton_->Clicked().Connect([this](platform::Object*) {
            // Disabling comes before the wait starts, so a second tap cannot start another login
            // while the first is settling or being sent.
            EnableBarButtons(false);
            SubmitLogin();
        });
        item->SetRightBarButtonItem(submitButton_);
    }

    numberField_ = MakeField(shell_texts::kNumberPlaceholder, false);
    passwordField_ = MakeField(shell_texts::kPasswordPlaceholder, true);
    // One pass for each field. The handlers capture the flag by value, because the loop variable
    // is gone by the time they run; EditingBegan and EditingEnded use it to pick the field and its
    // mark.
    for (bool number : {true, false}) {
        auto& field = number ? numberField_ : passwordField_;
        field->AddTarget(platform::ControlEvent::EditingDidBegin,
                         [this, number](platform::Object*) { EditingBegan(number); });
        field->AddTarget(platform::ControlEvent::EditingDidEnd,
                         [this, number](platform::Object*) { EditingEnded(number); });
    }
    loginModeButton_ = platform::Button::Create(platform::ButtonKind::Custom, {185, 12, 80, 20});
    loginModeButton_->SetTitleColor(AppSettings::Instance().DetailTextColor());
    loginModeButton_->AddTarget(platform::ControlEvent::TouchUpInside,
                                [this](platform::Object*) { ChooseLoginMode(); });
    optionSwitch_ = std::make_shared<platform::Switch>();
    optionSwitch_->SetOn(SessionHub::Instance().RememberLogin());
    optionSwitch_->AddTarget(platform::ControlEvent::ValueChanged,
                             [this](platform::Object*) { OptionChanged(); });
    getPasswordButton_ = platform::Button::Create(platform::ButtonKind::RoundedRect, {230, 10, 80, 40});
    getPasswordButton_->SetTitle(std::string(shell_texts::kGetPassword));
    getPasswordButton_->AddTarget(platform::ControlEvent::TouchUpInside,
                                  [this](platform::Object*) { RequestPassword(); });
    // Needs loginModeButton_ and passwordField_, so it has to follow their creation.
    ShowLoginMode();

    // The data source keeps a plain pointer to this screen and asks it for the controls, so the
    // controls must exist before the table makes its cells.
    tableView->SetSource(std::make_shared<ClientLoginViewDataSource>(*this));
    SetTitle(std::string(shell_texts::kClientLoginTitle));
}

void ClientLoginView::ViewWillAppear(bool animated) {
    ViewController::ViewWillAppear(animated);
    // The switch follows the session flag, not the last touch. Coming back from a declined
    // agreement turns it off again, because the flag is still false.
    if (optionSwitch_) optionSwitch_->SetOn(SessionHub::Instance().RememberLogin());
}

void ClientLoginView::ViewDidAppear(bool animated) {
    ViewController::ViewDidAppear(animated);
    // The resting position is taken only while neither mark is set. Recording a raised frame as
    // the rest would make AtRest and Raised give wrong answers from then on.
    if (!numberRaised_ && !passwordRaised_) restY_ = GetView()->Frame().Y();
}

// The loaded check comes first, so GetView is reached only for a view that already exists. The
// const_cast is there because GetView is not const; nothing is changed through it.
bool ClientLoginView::AtRest() const {
    return IsViewLoaded() && const_cast<ClientLoginView*>(this)->GetView()->Frame().Y() == restY_;
}

// A smaller Y is higher on the screen, so any position above the recorded rest counts as raised.
bool ClientLoginView::Raised() const {
    return IsViewLoaded() && const_cast<ClientLoginView*>(this)->GetView()->Frame().Y() < restY_;
}

// Supplies no accessory view; the request for one serves as the moment to schedule the number
// pad's Done button.
std::shared_ptr<platform::View> ClientLoginView::InputAccessoryView() {
    common::NumberPadDoneButton::Instance().ScheduleOnMain();
    return nullptr;
}

// Either button may be null, depending on the area and on the back button at load time.
void ClientLoginView::EnableBarButtons(bool enabled) {
    if (submitButton_) submitButton_->SetEnabled(enabled);
    if (closeButton_) closeButton_->SetEnabled(enabled);
}

// The Done button learns the active field on each call, even when the form does not move.
void ClientLoginView::EditingBegan(bool number) {
    common::NumberPadDoneButton::Instance().SetActiveField(number ? numberField_ : passwordField_);
    // The form rises only from its resting place, so a second field cannot lift it twice. If it
    // came down 50 ms ago, the 100 ms guard keeps it down and no mark is set; after 150 ms it
    // rises and the field that caused it is marked.
    if (LongerAgoThan(lastLowerTime_, kRaiseGuardMs) && AtRest()) {
        common::MessageHelper::SlideView(*GetView(), true);
        Mark(number) = true;
    }
}

// A touch on the table may have brought the form down first; then the mark stays set and
// RefreshFields clears it.
void ClientLoginView::EditingEnded(bool number) {
    // Both conditions matter: the mark says this field raised the form, and the position says it
    // is still up. Without the second, a form already lowered would slide down once more.
    if (Mark(number) && Raised()) {
        common::MessageHelper::SlideView(*GetView(), false);
        Mark(number) = false;
        // This time feeds both guards: the one against rising again at once and the one against
        // opening the area picker with the same tap.
        lastLowerTime_ = DateTime::Now();
    }
}

// Does nothing when the form is not raised, so callers can use it after dismissing the keyboard,
// whether or not the end of editing has already lowered the form. Clearing both marks keeps a
// later EditingEnded from sliding it again.
void ClientLoginView::LowerForm() {
    if (!Raised()) return;
    common::MessageHelper::SlideView(*GetView(), false);
    numberRaised_ = false;
    passwordRaised_ = false;
}

void ClientLoginView::RefreshFields() {
    if (!numberRaised_ && !passwordRaised_) return;
    // The dismissal must come before the marks are cleared: EditingEnded lowers the form only
    // while its field's mark is set, and this method does not slide the view itself.
    common::NumberPadDoneButton::Instance().DismissKeyboard();
    numberRaised_ = false;
    passwordRaised_ = false;
}

void ClientLoginView::PushAreaPicker() {
    if (auto* navigation = GetNavigationController())
        navigation->PushViewController(std::make_shared<LoginUserAreaSelectView>(), true);
}

// Outside the home area the table has only the area row, so a selected row opens the picker
// without further checks. In the home area only section 0, row 0 does, and only with the form at
// rest and both guards passed; taps on the number, password and mode rows do nothing here.
void ClientLoginView::RowSelected(const platform::IndexPath& path) {
    if (!SessionHub::Instance().IsHomeArea()) {
        PushAreaPicker();
        return;
    }
    // A tap that closed the keyboard does not open the picker as well.
    if (path.section == 0 && path.row == 0 && AtRest() && LongerAgoThan(lastLowerTime_, kFieldTapGuardMs) &&
        LongerAgoThan(tableView->LastSlideDownTime(), kFieldTapGuardMs)) {
        PushAreaPicker();
    }
}

void ClientLoginView::ChooseLoginMode() {
    common::NumberPadDoneButton::Instance().DismissKeyboard();
    modeAlert_ = std::make_shared<LoginModeAlertView>();
    // The index in the signal is ignored. ShowLoginMode reads the mode back from the session, so
    // the button shows what is stored there, not what was tapped.
    modeAlert_->Dismissed().Connect([this](int) { ShowLoginMode(); });
    modeAlert_->Show();
}

// Brings the form in line with the session's mode. The password is emptied because a service
// password and an SMS code are not interchangeable, and the reload rebuilds the footer, whose
// layout depends on the mode.
void ClientLoginView::ShowLoginMode() {
    const auto mode = static_cast<std::int32_t>(SessionHub::Instance().LoginMode());
    loginModeButton_->SetTitle(orlen::EnumTextHelper::LoginModeText(mode));
    passwordField_->SetText({});
    if (tableView) tableView->ReloadData();
}

void ClientLoginView::OptionChanged() {
    common::NumberPadDoneButton::Instance().DismissKeyboard();
    LowerForm();
    auto& session = SessionHub::Instance();
    // The flag is cleared whichever way the switch moved. Turning it on therefore remembers
    // nothing yet; only accepting the agreement sets the flag.
    session.SetRememberLogin(false);
    if (!optionSwitch_->On()) {
        // Switching off also empties the stored expiry and needs no agreement.
        session.SetLoginExpiry({});
        return;
    }
    auto agreement = AgreementView();
    if (auto* navigation = GetNavigationController()) {
        navigation->PushViewController(agreement, true);
        common::UiHelper::PlayTransition(agreement->GetView(), shell_texts::kAgreementInType,
                                         shell_texts::kAgreementInSubtype);
    }
}

// Built on the first call and reused afterwards, so its button handlers are connected only once.
std::shared_ptr<KVNDetailMessageView> ClientLoginView::AgreementView() {
    if (agreement_) return agreement_;
    agreement_ = std::make_shared<KVNDetailMessageView>();
    agreement_->SetTitle(std::string(shell_texts::kAgreementTitle));
    agreement_->SetContent(std::string(shell_texts::kAgreementOpening) + AppSettings::Instance().AppTitle() +
                           std::string(shell_texts::kAgreementBody));
    agreement_->SetContentAlignment(0);
    auto* item = agreement_->GetNavigationItem().get();
    // Shared by both buttons. The flag is set before the pop, because ViewWillAppear of the form
    // reads it to position the switch.
    auto close = [this](bool accepted) {
        if (accepted) SessionHub::Instance().SetRememberLogin(true);
        common::UiHelper::PlayTransition(agreement_->GetView(), shell_texts::kAgreementOutType,
                                         shell_texts::kAgreementOutSubtype);
        if (auto* navigation = agreement_->GetNavigationController()) navigation->PopViewController(true);
    };
    auto decline = std::make_shared<platform::BarButtonItem>(std::string(shell_texts::kAgreementDecline));
    decline->Clicked().Connect([close](platform::Object*) { close(false); });
    auto accept = std::make_shared<platform::BarButtonItem>(std::string(shell_texts::kAgreementAccept));
    accept->Clicked().Connect([close](platform::Object*) { close(true); });
    // With the back button hidden, the navigation bar offers only declining or accepting.
    item->SetHidesBackButton(true);
    item->SetLeftBarButtonItem(decline);
    item->SetRightBarButtonItem(accept);
    return agreement_;
}

// Stops at the first problem, so a bad number together with a blank password reports only the
// number.
bool ClientLoginView::ValidateForm() {
    // The field found in the table is preferred; the screen's own field is the fallback when the
    // lookup returns null.
    auto number = common::MessageHelper::FindCellTextField(tableView.get(), 0, 1, 0);
    if (!number) number = numberField_;
    if (!common::TextHelper::IsCarrierMobileNumber(number->Text())) {
        ShowFailure(shell_texts::kBadNumber);
        return false;
    }
    // Trimming serves only this check: three spaces count as an empty password.
    if (kavrin::KavrinText::Trim(passwordField_->Text()).empty()) {
        ShowFailure(shell_texts::kEmptyPassword);
        return false;
    }
    return true;
}

// The keyboard and the form's movement finish first; the overlay is drawn during the wait
// before the blocking send. Both waits are one-shot timers of the screen, so a screen closed
// meanwhile is never called.
void ClientLoginView::SubmitLogin() {
    common::NumberPadDoneButton::Instance().DismissKeyboard();
    LowerForm();
    // With the button tapped at 0 s, the fields are checked at 1 s and the request goes out at 3
    // s.
    submitTimer_ = platform::Timer::ScheduleFor<ClientLoginView>(
        *this, kSettleSeconds, false, [](ClientLoginView& screen, platform::Timer&) {
            if (!screen.ValidateForm()) {
                screen.EnableBarButtons(true);
                return;
            }
            auto& session = SessionHub::Instance();
            // The earlier login is dropped only after the form has passed its check, so a mistyped
            // number does not log anyone out.
            session.Logout();
            // The typed number stays with the pending login until the service accepts it, so
            // nothing queries or caches under an unchecked number meanwhile.
            screen.pendingNumber_ = screen.numberField_->Text();
            // The preset is what the number cell shows while nobody is logged in, so the number
            // entered here is offered again when that cell is next built.
            session.SetPresetLoginText(screen.pendingNumber_);
            if (!screen.busy_) screen.busy_ = BusyView::Create(screen);
            screen.busy_->Start();
            auto request = std::make_unique<pelcor::PelcorClientLoginRequest>();
            request->SetUserNumber(screen.pendingNumber_);
            request->SetPassword(screen.passwordField_->Text());
            // The service password maps to Primary; any other mode is sent as Secondary.
            request->SetLoginMode(session.LoginMode() == orlen::LoginKind::ServicePassword
                                      ? pelcor::PelcorLoginMode::Primary
                                      : pelcor::PelcorLoginMode::Secondary);
            request->SetLoginOption(session.RememberLogin());
            // The screen owns the complete request during the second wait. Number, password, mode
            // and option are fixed at this point, so later typing does not change what is sent.
            screen.pendingRequest_ = std::move(request);
            screen.submitTimer_ = platform::Timer::ScheduleFor<ClientLoginView>(
                screen, kSendDelaySeconds, false,
                [](ClientLoginView& sending, platform::Timer&) { sending.SendLogin(); });
        });
}

void ClientLoginView::SendLogin() {
    // The request is moved out below, so a repeated call finds nothing and returns without sending
    // the same login twice.
    if (!pendingRequest_) return;
    auto request = std::move(pendingRequest_);
    // Taking the number empties pendingNumber_ before the send, whatever its outcome.
    const std::string number = std::exchange(pendingNumber_, {});
    auto& session = SessionHub::Instance();
    try {
        const auto login = ServiceRequestPacket::SendTyped(*request);
        // Acceptance takes three things: a reply, a Success result and an Accepted state. A
        // Success result alone is not enough, since the service can answer Success with
        // WrongPassword or OtherArea.
        if (login && login->Result() == pelcor::PelcorResultCode::Success &&
            login->LoginState() == pelcor::PelcorLoginState::Accepted) {
            // The number and the authorisation state go into the session before SaveLoginInfo, so
            // that the save finds them there.
            session.SetUserNumber(number);
            session.SetAuthState(session.LoginMode() == orlen::LoginKind::ServicePassword ? 2 : 1);
            session.SaveLoginInfo();
            EnableBarButtons(true);
            busy_->Stop();
            // The form stayed live during the wait: a screen it opened meanwhile (the area
            // picker) goes with it, and the opener is on top again.
            platform::PopToScreenBelow(*this, true);
            return;
        }
        // From here on the login was not accepted, and the session must not be left holding a
        // number.
        session.SetUserNumber({});
        if (login) {
            switch (login->LoginState()) {
                case pelcor::PelcorLoginState::WrongPassword:
                    ShowFailure(shell_texts::kWrongPassword);
                    break;
                case pelcor::PelcorLoginState::UnknownNumber:
                    ShowFailure(shell_texts::kUnknownNumber);
                    break;
                case pelcor::PelcorLoginState::OtherArea:
                    ShowOtherAreaAlert();
                    break;
                // Also takes an Accepted state that came with a result other than Success.
                default:
                    ShowFailure(shell_texts::kLoginFailed);
                    break;
            }
        }
    } catch (const std::exception&) {
        session.SetUserNumber({});
        ShowFailure(shell_texts::kLoginFailed);
    }
    // Shared end for a refusal, a null reply and an exception: the form becomes usable again and
    // the overlay goes away.
    EnableBarButtons(true);
    busy_->Stop();
}

// Used by both the login and the password request. Its button leads straight to the area picker,
// whichever index the signal carries.
void ClientLoginView::ShowOtherAreaAlert() {
    otherAreaAlert_ = std::make_shared<platform::AlertView>(std::string(shell_texts::kFailureTitle),
                                                            std::string(shell_texts::kOtherArea),
                                                            std::string(widgets_texts::kAlertButton));
    otherAreaAlert_->Clicked().Connect([this](int) { PushAreaPicker(); });
    otherAreaAlert_->Show();
}

// Asks the service to send an SMS code to the typed number. Unlike the login it uses no timers:
// the overlay starts and the blocking send follows at once.
void ClientLoginView::RequestPassword() {
    auto field = common::MessageHelper::FindCellTextField(tableView.get(), 0, 1, 0);
    if (!field) field = numberField_;
    const std::string number = field->Text();
    if (!common::TextHelper::IsCarrierMobileNumber(number)) {
        ShowFailure(shell_texts::kBadNumber);
        return;
    }
    pelcor::PelcorLoginNumberRequest request;
    request.SetUserNumber(number);
    std::unique_ptr<pelcor::PelcorLoginNumberResponse> check;
    busy_->Start();
    try {
        check = ServiceRequestPacket::SendTyped(request);
    } catch (const std::exception&) {
        // An exception is treated like a null reply: the overlay is stopped first, then the method
        // returns without an alert.
        check.reset();
    }
    busy_->Stop();
    if (!check) return;
    if (check->Result() == pelcor::PelcorResultCode::Success &&
        check->LoginState() == pelcor::PelcorLoginState::Accepted) {
        common::MessageHelper::Show(shell_texts::kPasswordSentTitle, shell_texts::kPasswordSent,
                                    widgets_texts::kAlertButton);
    } else if (check->LoginState() == pelcor::PelcorLoginState::OtherArea) {
        ShowOtherAreaAlert();
    } else {
        // The remaining states have no text of their own here, so the service's wording is
        // appended to the fixed message.
        ShowFailure(std::string(shell_texts::kPasswordNotSent) + check->LoginStateText());
    }
}

// The table.

namespace {

// Gives each position its own reuse id; section 1, row 0 becomes the prefix, "1", the separator
// and "0". A reused cell therefore already holds the control that belongs to its row.
std::string CellId(const platform::IndexPath& path) {
    return std::string(shell_texts::kLoginCellId) + std::to_string(path.section) +
           std::string(shell_texts::kLoginCellSeparator) + std::to_string(path.row);
}

std::string AreaText() {
    const auto& session = SessionHub::Instance();
    std::string text = session.AreaName();
    // The sub-area is left out when it has the same name as the area: "A" and "B" give "AB", but
    // "A" and "A" give just "A".
    if (session.SubAreaName() != session.AreaName()) text += session.SubAreaName();
    return text;
}

}  // namespace

// Outside the home area the number, password and mode rows disappear, leaving only the area row.
int ClientLoginViewDataSource::NumberOfSectionsInTableView(platform::TableView&) {
    return SessionHub::Instance().IsHomeArea() ? 2 : 1;
}

int ClientLoginViewDataSource::NumberOfRowsInSection(platform::TableView&, int section) {
    return section == 0 ? 1 : 3;
}

double ClientLoginViewDataSource::HeightForFooterInSection(platform::TableView&, int section) {
    return section == 0 ? 0 : 44;
}

std::shared_ptr<platform::View> ClientLoginViewDataSource::ViewForFooterInSection(platform::TableView&,
                                                                                  int section) {
    // Only the second section has a footer, and only in the home area.
    if (section != 1 || !SessionHub::Instance().IsHomeArea()) return nullptr;
    const auto& settings = AppSettings::Instance();
    const bool servicePassword = SessionHub::Instance().LoginMode() == orlen::LoginKind::ServicePassword;
    // The container spans the row so that every part of the footer takes touches.
    auto footer = std::make_shared<platform::View>(platform::Rect{0, 0, 320, 54});
    footer->SetBackgroundColor(platform::Color::Clear());
    // The rounded panel behind the option (a shape only, it takes no touches).
    auto background = std::make_shared<platform::View>(servicePassword ? platform::Rect{10, 10, 300, 44}
                                                                       : platform::Rect{10, 10, 215, 40});
    background->SetBackgroundColor(platform::Color::Clear());
    background->GetLayer().SetCornerRadius(8);
    background->SetUserInteractionEnabled(false);
    footer->AddSubview(background);
    auto label = std::make_shared<platform::Label>(platform::Rect{18, 22, 80, 20});
    label->SetFont(platform::Font::Named(settings.BoldFontName(), 17));
    label->SetBackgroundColor(platform::Color::Clear());
    label->SetText(std::string(shell_texts::kLoginOption));
    footer->AddSubview(label);
    // The switch belongs to the screen and is placed into each newly built footer, so its
    // ValueChanged handler stays connected. Its state is taken from the session again here.
    auto& option = owner_->OptionSwitch();
    option->SetOn(SessionHub::Instance().RememberLogin());
    option->SetFrame(servicePassword ? platform::Rect{205, 17, 80, 30} : platform::Rect{120, 17, 80, 30});
    footer->AddSubview(option);
    if (!servicePassword) footer->AddSubview(owner_->GetPasswordButton());
    return footer;
}

std::shared_ptr<platform::TableViewCell> ClientLoginViewDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    // Only the area text is refreshed on a reused cell, as the area may have changed in the
    // picker. The number field is left alone, so a reload does not overwrite a number being typed.
    if (auto cell = table.DequeueReusableCell(CellId(path))) {
        if (path.section == 0) cell->DetailTextLabel()->SetText(AreaText());
        if (path.section == 1) cell->SetSelectionStyle(platform::CellSelectionStyle::None);
        return cell;
    }
    auto& session = SessionHub::Instance();
    if (path.section == 0) {
        auto cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Value1, CellId(path));
        cell->TextLabel()->SetText(std::string(shell_texts::kAreaRow));
        cell->DetailTextLabel()->SetText(AreaText());
        cell->SetAccessory(platform::CellAccessory::DisclosureIndicator);
        return cell;
    }
    auto cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Default, CellId(path));
    cell->SetSelectionStyle(platform::CellSelectionStyle::None);
    switch (path.row) {
        case 0: {
            cell->TextLabel()->SetText(std::string(shell_texts::kNumberRow));
            // A new cell starts with the subscriber's number if the login is remembered and still
            // valid in the session, otherwise with the preset number from the last attempt.
            auto& field = owner_->NumberField();
            field->SetText(session.RememberLogin() && session.IsLoggedIn() ? session.UserNumber()
                                                                           : session.PresetLoginText());
            cell->ContentView()->AddSubview(field);
            break;
        }
        case 1:
            cell->TextLabel()->SetText(std::string(shell_texts::kPasswordRow));
            cell->ContentView()->AddSubview(owner_->PasswordField());
            break;
        // This is row 2, the last of the three rows in this section.
        default:
            cell->TextLabel()->SetText(std::string(shell_texts::kLoginModeRow));
            cell->SetAccessory(platform::CellAccessory::DisclosureIndicator);
            cell->ContentView()->AddSubview(owner_->LoginModeButton());
            break;
    }
    return cell;
}

void ClientLoginViewDataSource::DidSelectRowAtIndexPath(platform::TableView& table,
                                                        const platform::IndexPath& path) {
    // Each selection is passed on, and RowSelected decides whether it means anything. The row is
    // then deselected so that it does not stay highlighted.
    owner_->RowSelected(path);
    table.DeselectRow(path, false);
}

}  // namespace application
