/*
 * Serves number fields with a Done button kept in one shared slot, and builds alerts that can hold
 * such a field. When editing begins in the alert's field, a shared handler makes it the button's
 * active field; InputAccessoryView schedules timers that look for the keyboard view, and the
 * button is placed into the one found. A tap or DismissKeyboard makes the field give up the
 * keyboard. The button's enabled state gates both the search and its showing, and Initialize turns
 * it off.
 */
#include "uitoolkit/number_pad_done_button.h"

#include "platform/runloop/run_loop.h"
#include "platform/ui/window.h"
#include "uitoolkit/file_path_helper.h"
#include "uitoolkit/texts.h"

namespace kavrin::pova::common {

namespace {

std::shared_ptr<NumberPadDoneButton>& SharedButton() {
    static std::shared_ptr<NumberPadDoneButton> button;
    return button;
}

// The one editing-began handler of every input field.
const std::function<void(platform::Object*)>& EditingBegan() {
    // A sender that is not a text field clears the active field. A text field must be owned by a
    // shared_ptr, or shared_from_this throws.
    static const std::function<void(platform::Object*)> handler = [](platform::Object* sender) {
        auto* field = dynamic_cast<platform::TextField*>(sender);
        NumberPadDoneButton::Instance().SetActiveField(
            field ? std::static_pointer_cast<platform::TextField>(field->shared_from_this()) : nullptr);
    };
    return handler;
}

}  // namespace

NumberPadDoneButton& NumberPadDoneButton::Instance() {
    auto& button = SharedButton();
    if (!button) {
        button = std::make_shared<NumberPadDoneButton>();
        button->Initialize();
    }
    return *button;
}

void NumberPadDoneButton::Reset() {
    auto& button = SharedButton();
    // Taken out of its superview first; letting go of the slot alone would leave the button in the
    // view it had joined.
    if (button) button->RemoveFromSuperview();
    button.reset();
}

NumberPadDoneButton::NumberPadDoneButton() : platform::Button(platform::ButtonKind::Custom) {}

void NumberPadDoneButton::Initialize() {
    SetEnabled(false);
    SetHidden(true);
    SetFrame({0, 158, 105, 63});
    SetImage(FilePathHelper::LoadImage(texts::kDoneKeyImage), platform::ControlState::Normal);
    SetImage(FilePathHelper::LoadImage(texts::kDoneKeyHighlightedImage), platform::ControlState::Highlighted);
    SetAdjustsImageWhenHighlighted(false);
    AddTarget(platform::ControlEvent::TouchUpInside, [this](platform::Object*) { OnDoneTapped(); });
}

void NumberPadDoneButton::SetActiveField(const std::shared_ptr<platform::TextField>& field) {
    // Also runs for a null field, so an enabled button appears even when the field is cleared.
    if (Enabled()) SetHidden(false);
    activeField_ = field;
}

void NumberPadDoneButton::DismissKeyboard() {
    if (auto field = ActiveField()) {
        field->ResignFirstResponder();
        SetActiveField(nullptr);
        // Has to follow SetActiveField, which would show an enabled button again.
        Hide();
    }
    // Independent of the block above: with both set, both give up the keyboard in one call.
    if (auto responder = Responder()) {
        responder->ResignFirstResponder();
        responder_.reset();
        Hide();
    }
}

void NumberPadDoneButton::Hide() {
    SetHidden(true);
}

void NumberPadDoneButton::OnDoneTapped() {
    if (auto field = ActiveField()) {
        field->ResignFirstResponder();
        SetActiveField(nullptr);
        Hide();
    }
}

void NumberPadDoneButton::ScheduleOnMain() {
    for (int attempt = 0; attempt < kSearchAttempts; ++attempt) {
        platform::Timer::ScheduleFor<NumberPadDoneButton>(
            *this, kSearchDelay, false,
            [](NumberPadDoneButton& button, platform::Timer&) { button.SearchKeyboard(); });
        if (KeyboardView()) break;
    }
}

void NumberPadDoneButton::SearchKeyboard() {
    // Once one timer has found the keyboard, the later ones stop here. The reference is weak, so
    // when that view is gone a new search can run.
    if (!Enabled() || KeyboardView()) return;
    // Every window and every one of their subviews, even after a match.
    for (const auto& window : platform::Window::VisibleWindows()) {
        for (const auto& subview : window->Subviews()) SearchIn(*subview);
    }
}

void NumberPadDoneButton::SearchIn(platform::View& view) {
    for (const auto& child : view.Subviews()) {
        if (child.get() == this) continue;
        platform::Rect bounds = child->Bounds();
        // The button adds a second subview when it joins, so a view already holding it no longer
        // matches.
        if (child->SubviewCount() == 1 && bounds.Width() == 320 && bounds.Height() == 216) {
            keyboardView_ = child;
            SetHidden(false);
            // shared_from_this works because Instance makes the button with make_shared.
            child->AddSubview(std::static_pointer_cast<platform::View>(shared_from_this()));
            return;
        }
        for (const auto& grandchild : child->Subviews()) SearchIn(*grandchild);
    }
}

MessageBoxEx::MessageBoxEx() = default;

void MessageBoxEx::Show(const std::string& title, const std::string& message) {
    SetTitle(title);
    SetMessage(message);
    platform::AlertView::Show();
}

void MessageBoxEx::ShowInput(const std::string& title, const std::string& placeholder,
                             const std::string& firstButton, const std::string& secondButton) {
    SetTitle(title);
    SetMessage(std::string(texts::kInputAlertMessage));
    inputField_ = std::make_shared<platform::TextField>(platform::Rect{20, 50, 240, 25});
    inputField_->SetTextAlignment(platform::Alignment::Right);
    inputField_->SetPlaceholder(placeholder);
    inputField_->SetSelected(true);
    inputField_->SetTextColor(platform::Color::Black());
    inputField_->SetBackgroundColor(platform::Color::White());
    inputField_->SetKeyboardType(platform::Keyboard::NumberPad);
    inputField_->AddTarget(platform::ControlEvent::EditingDidBegin, EditingBegan());
    AddButton(firstButton);
    AddButton(secondButton);
    AddSubview(inputField_);
    BringSubviewToFront(inputField_.get());
    platform::AlertView::Show();
}

std::string MessageBoxEx::InputText() const {
    return inputField_ ? inputField_->Text() : std::string();
}

std::shared_ptr<platform::View> MessageBoxEx::InputAccessoryView() {
    // The timers are set even while the button is disabled; SearchKeyboard then returns at once.
    NumberPadDoneButton::Instance().ScheduleOnMain();
    return nullptr;
}

}  // namespace kavrin::pova::common
