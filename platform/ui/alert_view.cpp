#include "platform/ui/alert_view.h"

#include <algorithm>

#include "platform/runloop/run_loop.h"

namespace platform {

namespace {

struct AlertState {
    std::vector<std::shared_ptr<AlertView>> visible;
    std::vector<std::shared_ptr<AlertView>> pending;
    std::vector<AlertRecord> shown;
};

AlertState& Alerts() {
    static AlertState state;
    return state;
}

// Covers the screen under an alert and swallows its touches.
class AlertBackdrop : public View {
public:
    explicit AlertBackdrop(Rect frame) : View(frame) { SetBackgroundColor({0, 0, 0, 0.4}); }
    void TouchesBegan(const TouchSet&, const TouchEvent&) override {}
    void TouchesMoved(const TouchSet&, const TouchEvent&) override {}
    void TouchesEnded(const TouchSet&, const TouchEvent&) override {}
    void TouchesCancelled(const TouchSet&, const TouchEvent&) override {}
};

constexpr double kAlertWidth = 284;
// From the message's last line to the buttons (or to the bottom without buttons).
constexpr double kGapBelowText = 12;
// The buttons from the bottom up: a margin, the button, and a row each above it.
constexpr double kButtonsMargin = 10;
constexpr double kButtonHeight = 37;
constexpr double kButtonRow = 44;
// Kept clear above and below the alert on the screen.
constexpr double kScreenMargin = 10;

// The height alerts had before they fitted their texts: the room the program's views in them
// were placed in.
double HeightForViews(int buttons) {
    return 110 + kButtonRow * std::max(0, buttons - 2) + (buttons > 0 ? kButtonRow : 0);
}

}  // namespace

AlertView::AlertView(std::string title, std::string message, std::string cancelButtonTitle,
                     std::vector<std::string> otherButtonTitles)
    : View(Rect{18, 140, kAlertWidth, 180}), title_(std::move(title)), message_(std::move(message)) {
    SetBackgroundColor(Color::FromRgb(24, 41, 84, 0.9));
    GetLayer().SetCornerRadius(8);
    if (!cancelButtonTitle.empty()) cancelIndex_ = AddButton(std::move(cancelButtonTitle));
    for (auto& other : otherButtonTitles) AddButton(std::move(other));
}

AlertView::~AlertView() = default;

int AlertView::AddButton(std::string title) {
    buttonTitles_.push_back(std::move(title));
    return NumberOfButtons() - 1;
}

std::string AlertView::ButtonTitleAtIndex(int index) const {
    return index >= 0 && index < NumberOfButtons() ? buttonTitles_[index] : std::string();
}

void AlertView::Show() {
    if (visible_ || pending_) return;
    pending_ = true;
    auto self = std::static_pointer_cast<AlertView>(shared_from_this());
    Alerts().pending.push_back(self);
    std::weak_ptr<AlertView> weak = self;
    // Alerts come up once the event that showed them has finished.
    RunLoop::Main().Post([weak] {
        if (auto alert = weak.lock(); alert && alert->pending_) alert->Present();
    });
}

void AlertView::Present() {
    auto self = std::static_pointer_cast<AlertView>(shared_from_this());
    auto& state = Alerts();
    state.pending.erase(std::remove(state.pending.begin(), state.pending.end(), self), state.pending.end());
    pending_ = false;
    visible_ = true;
    // The keyboard goes away under an alert.
    if (auto* responder = View::CurrentFirstResponder()) responder->ResignFirstResponder();
    window_ = std::make_shared<Window>(Screen::Main().Bounds());
    window_->SetWindowLevel(Window::Alert);
    window_->AddSubview(std::make_shared<AlertBackdrop>(Screen::Main().Bounds()));
    for (int i = 0; i < NumberOfButtons(); ++i) {
        auto button = Button::Create(ButtonKind::RoundedRect);
        button->SetTitle(buttonTitles_[i]);
        std::weak_ptr<AlertView> weak = self;
        button->AddTarget(ControlEvent::TouchUpInside, [weak, i](Object*) {
            if (auto alert = weak.lock()) alert->ButtonPressed(i);
        });
        AddSubview(button);
        buttonViews_.push_back(button);
    }
    Layout();
    window_->AddSubview(self);
    if (!state.visible.empty()) state.visible.back()->TakeOffScreen();
    PutOnScreen();
    state.visible.push_back(self);
    state.shown.push_back({title_, message_, buttonTitles_});
}

void AlertView::PutOnScreen() {
    window_->MakeVisible();
    // The first display on the screen draws the alert (where an alert adds its own views).
    DisplayIfNeeded();
}

void AlertView::TakeOffScreen() {
    window_->Close();
}

void AlertView::Layout() {
    const int buttons = NumberOfButtons();
    // Two buttons stand side by side, more stack up.
    const int rows = buttons == 2 ? 1 : buttons;
    // The texts, and the program's views where they reach lower.
    double contentBottom = TextBottom(kAlertWidth);
    bool holdsViews = AddsViewsWhenDrawn();
    for (const auto& view : ProgramViews()) {
        holdsViews = true;
        contentBottom = std::max(contentBottom, view->Frame().MaxY());
    }
    double height = contentBottom + kGapBelowText;
    if (rows > 0) height += kButtonRow * (rows - 1) + kButtonHeight + kButtonsMargin;
    if (holdsViews) height = std::max(height, HeightForViews(buttons));
    Rect screen = Screen::Main().Bounds();
    height = std::min(height, screen.Height() - 2 * kScreenMargin);
    SetFrame({(screen.Width() - kAlertWidth) / 2, (screen.Height() - height) / 2, kAlertWidth, height});
    double y = height - kButtonsMargin - kButtonHeight;
    if (NumberOfButtons() == 2) {
        buttonViews_[0]->SetFrame({11, y, 127, kButtonHeight});
        buttonViews_[1]->SetFrame({146, y, 127, kButtonHeight});
        return;
    }
    for (int i = buttons - 1; i >= 0; --i) {
        buttonViews_[i]->SetFrame({11, y, 262, kButtonHeight});
        y -= kButtonRow;
    }
}

std::vector<std::shared_ptr<View>> AlertView::ProgramViews() const {
    std::vector<std::shared_ptr<View>> views;
    for (const auto& subview : Subviews()) {
        if (std::find(buttonViews_.begin(), buttonViews_.end(), subview) == buttonViews_.end())
            views.push_back(subview);
    }
    return views;
}

double AlertView::ButtonsTop(double height) const {
    double top = height;
    for (const auto& button : buttonViews_) top = std::min(top, button->Frame().Y());
    return top;
}

void AlertView::ButtonPressed(int index) {
    if (!visible_) return;
    auto keep = shared_from_this();
    clicked_.Emit(index);
    Dismiss(index);
}

void AlertView::DismissWithClickedButtonIndex(int index, bool) {
    if (!visible_ && !pending_) return;
    Dismiss(index);
}

void AlertView::Dismiss(int index) {
    if (!visible_ && !pending_) return;  // a Clicked handler may have dismissed it already
    auto self = std::static_pointer_cast<AlertView>(shared_from_this());
    willDismiss_.Emit(index);
    auto& state = Alerts();
    bool onScreen = !state.visible.empty() && state.visible.back() == self;
    state.pending.erase(std::remove(state.pending.begin(), state.pending.end(), self), state.pending.end());
    state.visible.erase(std::remove(state.visible.begin(), state.visible.end(), self), state.visible.end());
    pending_ = false;
    visible_ = false;
    for (auto& button : buttonViews_) button->RemoveFromSuperview();
    buttonViews_.clear();
    RemoveFromSuperview();
    if (window_) window_->Close();
    window_.reset();
    // The alert it covered comes back.
    if (onScreen && !state.visible.empty()) state.visible.back()->PutOnScreen();
    // Dismissed comes after the alert has gone, on the run loop; the post keeps it alive.
    RunLoop::Main().Post([self, index] { self->dismissed_.Emit(index); });
}

std::vector<std::shared_ptr<AlertView>> AlertView::VisibleAlerts() {
    const auto& visible = Alerts().visible;
    if (visible.empty()) return {};
    return {visible.back()};
}

const std::vector<AlertRecord>& AlertView::ShownAlerts() {
    return Alerts().shown;
}

void AlertView::Reset() {
    auto& state = Alerts();
    for (auto& alert : state.visible) {
        alert->visible_ = false;
        alert->RemoveFromSuperview();
        if (alert->window_) alert->window_->Close();
        alert->window_.reset();
        alert->buttonViews_.clear();
    }
    for (auto& alert : state.pending) alert->pending_ = false;
    state = AlertState{};
}

}  // namespace platform
