/*
 * Implements the widgets of a touch interface: labels, pictures, controls, text input, scrolling,
 * progress displays and pickers. A touch on a control sets a highlight flag, and one that ends
 * inside reaches the virtual TappedAt, where a subclass changes its value and then raises its
 * event. Typed text arrives through ReceiveTypedText, which stores it before telling listeners, so
 * a handler reads the new value. Derived data is kept in step by hand: Button copies its current
 * title into a label, TextView measures its content again, and PickerView caches row counts and
 * titles until something marks them stale.
 */
#include "platform/ui/controls.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/drawing.h"
#include "platform/ui/application.h"
#include "platform/ui/texts.h"

namespace platform {

Label::Label() {
    SetUserInteractionEnabled(false);
    SetBackgroundColor(Color::White());
}
Label::Label(Rect frame) : View(frame) {
    SetUserInteractionEnabled(false);
    SetBackgroundColor(Color::White());
}

// The offered size is ignored: one line is measured at its natural width, several lines against
// the label's own frame. A single empty line has no height.
Size Label::SizeThatFits(Size) const {
    if (lines_ == 1) {
        return {TextMetrics::Width(text_, font_), text_.empty() ? 0 : TextMetrics::LineHeight(font_)};
    }
    // Several lines wrap by word (truncation only shortens the last one) unless they wrap by character.
    LineBreak wrap = lineBreak_ == LineBreak::CharacterWrap ? LineBreak::CharacterWrap : LineBreak::WordWrap;
    // A label without a width yet gets a practically endless one, so the text is not squeezed into
    // a zero-wide column.
    return TextMetrics::Measure(text_, font_, Frame().Width() > 0 ? Frame().Width() : 1e9, lines_, wrap);
}

ImageView::ImageView() {
    SetUserInteractionEnabled(false);
}
ImageView::ImageView(std::shared_ptr<Image> image) : image_(std::move(image)) {
    SetUserInteractionEnabled(false);
    // The frame takes the picture's size at the origin; without a picture it stays as View made
    // it.
    if (image_) SetFrame({{0, 0}, image_->GetSize()});
}

Size ImageView::SizeThatFits(Size size) const {
    return image_ ? image_->GetSize() : size;
}

// The first match wins, so the states never combine: a control both pressed and selected reports
// Highlighted, and one that is disabled reports Disabled whatever else is set.
ControlState Control::State() const {
    if (!enabled_) return ControlState::Disabled;
    if (highlighted_) return ControlState::Highlighted;
    if (selected_) return ControlState::Selected;
    return ControlState::Normal;
}

Connection Control::AddTarget(ControlEvent event, std::function<void(Object*)> handler) {
    auto& signal = events_[event];
    // The signal is made on the first subscription. An event nobody asked for has no entry, which
    // HasTargets and SendActions both accept.
    if (!signal) signal = std::make_unique<Signal<Object*>>();
    return signal->Connect(std::move(handler));
}

bool Control::HasTargets(ControlEvent event) const {
    auto it = events_.find(event);
    return it != events_.end() && it->second->HasSubscribers();
}

void Control::SendActions(ControlEvent event) {
    auto it = events_.find(event);
    if (it != events_.end()) it->second->Emit(this);
}

void Control::TouchesBegan(const TouchSet&, const TouchEvent&) {
    if (!enabled_) return;
    // The flag doubles as the mark of a tracked touch: TouchesEnded raises a tap only if it is
    // still set. It is set before the event, so a TouchDown handler already sees the highlighted
    // state.
    highlighted_ = true;
    SendActions(ControlEvent::TouchDown);
}

// Moving changes nothing: the highlight stays even when the finger leaves, and only the place
// where the touch ends decides whether it was a tap.
void Control::TouchesMoved(const TouchSet&, const TouchEvent&) {}

void Control::TouchesEnded(const TouchSet& touches, const TouchEvent&) {
    bool wasTracking = highlighted_;
    // Cleared before any early return, so a control disabled during the touch does not stay
    // highlighted, and before the tap, so its handlers see the control released.
    highlighted_ = false;
    if (!enabled_ || !wasTracking || touches.empty()) return;
    // Only the first touch of the set decides where the tap landed.
    Point local = touches.front().LocationInView(this);
    if (Bounds().Contains(local)) TappedAt(local);
}

void Control::TouchesCancelled(const TouchSet&, const TouchEvent&) {
    highlighted_ = false;
}

// The default tap. Subclasses that override this without calling it, such as Switch and TextField,
// raise their own events in place of TouchUpInside.
void Control::TappedAt(Point) {
    SendActions(ControlEvent::TouchUpInside);
}

Button::Button(ButtonKind kind) : kind_(kind), titleLabel_(std::make_shared<Label>()) {
    titleLabel_->SetBackgroundColor(Color::Clear());
    titleLabel_->SetFont(Font::BoldSystem(15));
    titleLabel_->SetTextAlignment(Alignment::Center);
    AddSubview(titleLabel_);
    // Other kinds have no colour of their own here, so TitleColorForState gives them white. The
    // label receives the colour at the next Refresh, which setting a title triggers.
    if (kind == ButtonKind::RoundedRect) titleColors_[ControlState::Normal] = Color::FromRgb(50, 79, 133);
}

std::shared_ptr<Button> Button::Create(ButtonKind kind, Rect frame) {
    auto button = std::make_shared<Button>(kind);
    button->SetFrame(frame);
    return button;
}

void Button::SetTitle(std::string title, ControlState state) {
    titles_[state] = std::move(title);
    Refresh();
}

std::string Button::TitleForState(ControlState state) const {
    // A title set to empty still counts as set, so that state shows no text instead of the normal
    // title.
    if (auto it = titles_.find(state); it != titles_.end()) return it->second;
    auto normal = titles_.find(ControlState::Normal);
    return normal == titles_.end() ? std::string() : normal->second;
}

void Button::SetTitleColor(Color color, ControlState state) {
    titleColors_[state] = color;
    Refresh();
}

Color Button::TitleColorForState(ControlState state) const {
    if (auto it = titleColors_.find(state); it != titleColors_.end()) return it->second;
    auto normal = titleColors_.find(ControlState::Normal);
    return normal == titleColors_.end() ? Color::White() : normal->second;
}

void Button::SetBackgroundImage(std::shared_ptr<Image> image, ControlState state) {
    // No Refresh is needed: pictures are looked up by state when asked for, while the title's text
    // and colour are copied into the label.
    backgrounds_[state] = std::move(image);
}

std::shared_ptr<Image> Button::BackgroundImageForState(ControlState state) const {
    // A null picture stored for a state is returned as it is and hides the normal background.
    // ImageForState differs: there a null entry falls back to the normal picture.
    if (auto it = backgrounds_.find(state); it != backgrounds_.end()) return it->second;
    auto normal = backgrounds_.find(ControlState::Normal);
    return normal == backgrounds_.end() ? nullptr : normal->second;
}

void Button::SetImage(std::shared_ptr<Image> image, ControlState state) {
    images_[state] = std::move(image);
}

std::shared_ptr<Image> Button::ImageForState(ControlState state) const {
    if (auto it = images_.find(state); it != images_.end() && it->second) return it->second;
    auto normal = images_.find(ControlState::Normal);
    return normal == images_.end() ? nullptr : normal->second;
}

namespace {

// A picture by what it shows, else by its file's name without the extension (and without the
// "@2x" of a double-scale file): how a person names a button that shows only a picture.
std::string PictureName(const Image& image) {
    if (!image.Description().empty()) return image.Description();
    std::string stem = image.Source().stem().string();
    constexpr std::string_view kDoubleScale = "@2x";
    if (stem.size() > kDoubleScale.size() && stem.ends_with(kDoubleScale))
        stem.resize(stem.size() - kDoubleScale.size());
    return stem;
}

}  // namespace

// Tries what the button shows in its current state, in order: title, picture, background. The
// result is empty when it has none of them.
std::string Button::DescribedTitle() const {
    std::string title = CurrentTitle();
    if (!title.empty()) return title;
    if (auto image = CurrentImage()) return PictureName(*image);
    if (auto background = BackgroundImageForState(State())) return PictureName(*background);
    return {};
}

void Button::TouchesBegan(const TouchSet& touches, const TouchEvent& event) {
    Control::TouchesBegan(touches, event);
    // Runs after Control has changed the highlight, since the title and colour are chosen by
    // State(); the other way round the label would show the previous state.
    Refresh();
}

void Button::TouchesEnded(const TouchSet& touches, const TouchEvent& event) {
    Control::TouchesEnded(touches, event);
    // Also after the tap's handlers, so a title depending on a state they changed is picked up
    // here.
    Refresh();
}

void Button::TouchesCancelled(const TouchSet& touches, const TouchEvent& event) {
    Control::TouchesCancelled(touches, event);
    Refresh();
}

// Brings the label in line with the current state. The label holds copies, so a change to the
// titles, the colours or the touch state shows only after this runs.
void Button::Refresh() {
    titleLabel_->SetText(CurrentTitle());
    titleLabel_->SetTextColor(TitleColorForState(State()));
}

Size Button::SizeThatFits(Size) const {
    const auto& font = titleLabel_->GetFont();
    // The margins are totals for both sides: a title 60 wide asks for 80. Pictures do not count
    // towards the size.
    return {TextMetrics::Width(CurrentTitle(), font) + 20, TextMetrics::LineHeight(font) + 12};
}

void Button::LayoutSubviews() {
    titleLabel_->SetFrame(Bounds());
}

TextField::TextField() = default;
TextField::TextField(Rect frame) {
    SetFrame(frame);
}

bool TextField::BecomeFirstResponder() {
    // Taking the keyboard twice raises no second EditingDidBegin, and a refusal by View raises
    // none at all.
    if (IsFirstResponder()) return true;
    if (!View::BecomeFirstResponder()) return false;
    SendActions(ControlEvent::EditingDidBegin);
    return true;
}

bool TextField::ResignFirstResponder() {
    // Giving up a focus it does not have counts as success but raises nothing, so EditingDidEnd
    // follows only real editing.
    if (!IsFirstResponder()) return true;
    View::ResignFirstResponder();
    SendActions(ControlEvent::EditingDidEnd);
    return true;
}

void TextField::ReceiveTypedText(const std::string& text) {
    // Typing that leaves the text as it was raises no EditingChanged.
    if (text_ == text) return;
    text_ = text;
    SendActions(ControlEvent::EditingChanged);
}

void TextField::TappedAt(Point) {
    // A tap starts editing; TouchUpInside is not raised, because the inherited TappedAt is not
    // called.
    BecomeFirstResponder();
}

bool TextField::ShowsClearButton() const {
    if (text_.empty()) return false;
    switch (clearButtonMode_) {
        case TextFieldViewMode::WhileEditing:
            return IsEditing();
        case TextFieldViewMode::UnlessEditing:
            return !IsEditing();
        case TextFieldViewMode::Always:
            return true;
        default:
            return false;
    }
}

Alignment TextField::EffectiveAlignment() const {
    switch (GetContentHorizontalAlignment()) {
        case ContentHorizontalAlignment::Left:
            return Alignment::Left;
        case ContentHorizontalAlignment::Right:
            return Alignment::Right;
        // Center and Fill leave the choice to the text alignment. Center is every control's
        // default, so it cannot be read as a wish for centred text.
        default:
            return alignment_;
    }
}

ScrollView::ScrollView() = default;
ScrollView::ScrollView(Rect frame) : View(frame) {}

void ScrollView::SetContentOffset(Point offset, bool) {
    // The offset is stored as the origin of the bounds, where ContentOffset reads it back. It must
    // be in place before the OffsetChanged hook and the Scrolled handlers run. It is not limited
    // to MaximumContentOffset here.
    SetBoundsOrigin(offset);
    OffsetChanged();
    scrolled_.Emit();
}

Point ScrollView::MaximumContentOffset() const {
    // Content 500 high in a frame 200 high scrolls up to 300; content smaller than the frame gives
    // 0, not a negative offset.
    return {std::max(0.0, contentSize_.width - Frame().Width()),
            std::max(0.0, contentSize_.height - Frame().Height())};
}

TextView::TextView() {
    SetBackgroundColor(Color::White());
}
TextView::TextView(Rect frame) {
    SetBackgroundColor(Color::White());
    // Goes through this class's SetFrame, not the base constructor, so that the content size is
    // measured for the new width.
    SetFrame(frame);
}

void TextView::SetText(std::string text) {
    text_ = std::move(text);
    UpdateContentSize();
}

void TextView::SetFont(Font font) {
    font_ = std::move(font);
    UpdateContentSize();
}

void TextView::SetFrame(Rect frame) {
    ScrollView::SetFrame(frame);
    UpdateContentSize();
}

// The content size depends on text, font and frame width, so the setter of each must call this.
void TextView::UpdateContentSize() {
    double width = Frame().Width();
    // The inset comes off both sides: a frame 100 wide leaves 84 for text. Very narrow frames
    // still wrap at 1, never at zero or a negative width.
    double textWidth = std::max(1.0, width - 2 * kInset);
    Size text = TextMetrics::Measure(text_, font_, textWidth);
    // The width equals the frame's, so there is nothing to scroll sideways. Text 30 high gives a
    // content height of 46.
    ScrollView::SetContentSize({width, text.height + 2 * kInset});
}

bool TextView::BecomeFirstResponder() {
    if (IsFirstResponder()) return true;
    if (!View::BecomeFirstResponder()) return false;
    editingStarted_.Emit();
    return true;
}

bool TextView::ResignFirstResponder() {
    if (!IsFirstResponder()) return true;
    View::ResignFirstResponder();
    editingEnded_.Emit();
    return true;
}

void TextView::ReceiveTypedText(const std::string& text) {
    // A read-only view ignores typing, though the program can still change its text through
    // SetText.
    if (!editable_ || text_ == text) return;
    SetText(text);
    changed_.Emit();
}

namespace {

bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

bool IsWebAddressCharacter(char32_t c) {
    // Visible ASCII only: spaces, control characters and everything from 0x7f up end an address.
    return c > ' ' && c < 0x7f;
}

bool StartsWith(const std::u32string& text, std::size_t at, std::u32string_view prefix) {
    // A prefix longer than the remaining text compares unequal, so no length check is needed, but
    // `at` must not lie beyond the end of the text.
    return text.compare(at, prefix.size(), prefix) == 0;
}

}  // namespace

std::vector<TextLink> TextView::Links() const {
    std::vector<TextLink> links;
    if (editable_ || detectors_ == kDataDetectorNone) return links;
    // Scanning runs over whole characters, not bytes, so the neighbour checks below work next to
    // wide characters too.
    std::u32string text = TextMetrics::Decode(text_);
    std::size_t i = 0;
    while (i < text.size()) {
        bool boundary = i == 0 || !IsWebAddressCharacter(text[i - 1]);
        if ((detectors_ & kDataDetectorLink) && boundary &&
            (StartsWith(text, i, U"http://") || StartsWith(text, i, U"https://") ||
             StartsWith(text, i, U"www."))) {
            std::size_t end = i;
            while (end < text.size() && IsWebAddressCharacter(text[end])) ++end;
            // A sentence's full stop or comma after the address is not part of it.
            while (end > i && (text[end - 1] == '.' || text[end - 1] == ',' || text[end - 1] == ')')) --end;
            std::string found = TextMetrics::Encode(text.substr(i, end - i));
            links.push_back({found, found.rfind("www.", 0) == 0 ? "http://" + found : found});
            // Continuing after the address keeps digits inside it from being reported again as a
            // phone number.
            i = end;
            continue;
        }
        bool startsNumber =
            IsDigit(text[i]) || (text[i] == '+' && i + 1 < text.size() && IsDigit(text[i + 1]));
        // A plus directly after a digit does not begin a number, since it is not a leading one.
        if ((detectors_ & kDataDetectorPhoneNumber) && startsNumber && (i == 0 || !IsDigit(text[i - 1]))) {
            std::size_t end = i + 1;
            // A leading plus belongs to the number but does not count towards the five digits.
            int digits = IsDigit(text[i]) ? 1 : 0;
            while (end < text.size() && (IsDigit(text[end]) || (text[end] == '-' && end + 1 < text.size() &&
                                                                IsDigit(text[end + 1])))) {
                if (IsDigit(text[end])) ++digits;
                ++end;
            }
            // "+1-555-1234" has eight digits and links to "tel:+15551234", with the hyphens kept
            // in the text only. "12-34" has four and is passed over.
            if (digits >= 5) {
                std::string found = TextMetrics::Encode(text.substr(i, end - i));
                std::string number;
                for (char c : found) {
                    if (c != '-') number.push_back(c);
                }
                links.push_back({found, "tel:" + number});
            }
            // The whole run is skipped whether or not it became a link; otherwise the part after
            // the hyphen in "123-45678" would be found a second time.
            i = end;
            continue;
        }
        ++i;
    }
    return links;
}

void TextView::OpenLink(const TextLink& link) {
    Application::Shared().OpenUrl(link.url);
}

void TextView::TouchesEnded(const TouchSet& touches, const TouchEvent& event) {
    // In an editable view the end of a touch only takes the keyboard and is not passed on to
    // ScrollView.
    if (editable_) {
        BecomeFirstResponder();
        return;
    }
    ScrollView::TouchesEnded(touches, event);
}

Switch::Switch() : Switch(Rect{0, 0, 94, 27}) {}
Switch::Switch(Rect frame) {
    // Only the origin of the given frame is used; the size is fixed.
    SetFrame({frame.origin, {94, 27}});
}

void Switch::SetOn(bool on, bool) {
    on_ = on;
}

std::string_view Switch::Caption() const {
    return on_ ? ui_texts::kSwitchOn : ui_texts::kSwitchOff;
}

void Switch::TappedAt(Point) {
    on_ = !on_;
    SendActions(ControlEvent::ValueChanged);
}

SegmentedControl::SegmentedControl() = default;
SegmentedControl::SegmentedControl(std::vector<std::string> titles) : titles_(std::move(titles)) {}

void SegmentedControl::InsertSegment(std::string title, int index, bool) {
    // An index out of range is moved to the nearest end: -5 inserts first, a large one appends.
    index = std::clamp(index, 0, NumberOfSegments());
    titles_.insert(titles_.begin() + index, std::move(title));
    // Keeps the same title selected: with segment 1 selected, inserting at 0 or 1 makes it 2. With
    // no selection the value is -1, below any clamped index, so it stays.
    if (selected_ >= index) ++selected_;
}

void SegmentedControl::RemoveSegment(int index, bool) {
    if (index < 0 || index >= NumberOfSegments()) return;
    titles_.erase(titles_.begin() + index);
    // Removing the selected segment leaves none selected; removing one before it moves the index
    // down so that it still names the same title.
    if (selected_ == index) {
        selected_ = kNoSegment;
    } else if (selected_ > index) {
        --selected_;
    }
}

void SegmentedControl::RemoveAllSegments() {
    titles_.clear();
    selected_ = kNoSegment;
}

std::string SegmentedControl::TitleForSegment(int index) const {
    return index >= 0 && index < NumberOfSegments() ? titles_[index] : std::string();
}

void SegmentedControl::SetTitle(std::string title, int index) {
    if (index >= 0 && index < NumberOfSegments()) titles_[index] = std::move(title);
}

void SegmentedControl::SetSelectedSegment(int index) {
    // An index out of range, kNoSegment included, clears the selection.
    selected_ = index >= 0 && index < NumberOfSegments() ? index : kNoSegment;
}

void SegmentedControl::TappedAt(Point local) {
    // Both checks guard the division below, and the clamp needs at least one segment for a valid
    // range.
    if (titles_.empty() || Frame().Width() <= 0) return;
    // Segments share the width equally: at 300 wide with three of them, x 250 gives 2. An x of
    // exactly 300 would give 3, which the clamp brings back to 2.
    int index = std::clamp(static_cast<int>(local.x / (Frame().Width() / NumberOfSegments())), 0,
                           NumberOfSegments() - 1);
    if (index == selected_) return;  // the chosen segment again changes nothing
    selected_ = index;
    SendActions(ControlEvent::ValueChanged);
}

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style) : style_(style) {
    SetStyle(style);
    // Matches the starting state: not animating, and hidden when stopped.
    SetHidden(true);
    SetUserInteractionEnabled(false);
}

void ActivityIndicatorView::SetStyle(ActivityIndicatorStyle style) {
    style_ = style;
    // The style fixes the size, replacing any the program set; only the origin is kept.
    double side = style == ActivityIndicatorStyle::WhiteLarge ? 37 : 20;
    SetFrame({Frame().origin, {side, side}});
}

void ActivityIndicatorView::StartAnimating() {
    animating_ = true;
    SetHidden(false);
}

void ActivityIndicatorView::StopAnimating() {
    animating_ = false;
    if (hidesWhenStopped_) SetHidden(true);
}

void ActivityIndicatorView::SetHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    // A running indicator stays visible; the new setting takes effect when it stops.
    if (!animating_) SetHidden(hides);
}

ProgressView::ProgressView() : ProgressView(Rect{0, 0, 150, 9}) {}
ProgressView::ProgressView(Rect frame) : View(frame) {}

void ProgressView::SetProgress(float progress) {
    // NaN is tested first because its comparisons are all false, so the clamp would let it
    // through.
    progress_ = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
}

SearchBar::SearchBar() : SearchBar(Rect{0, 0, 320, 44}) {}
SearchBar::SearchBar(Rect frame) : View(frame), cancelButton_(Button::Create(ButtonKind::Custom)) {
    cancelButton_->SetTitle(std::string(ui_texts::kSearchCancel));
    cancelButton_->SetFont(Font::BoldSystem(13));
    cancelButton_->SetTitleColor(Color::White());
    cancelButton_->GetLayer().SetCornerRadius(5);
    cancelButton_->SetBackgroundColor(drawing::Darker(tint_, 0.2));
    cancelButton_->SetHidden(true);
    // Through the superview: the bar owns the button, and a touch may hold the button longer.
    cancelButton_->AddTarget(ControlEvent::TouchUpInside, [](Object* sender) {
        // The sender is the button itself, passed by SendActions. If it no longer sits in a search
        // bar, the cast gives null and the tap does nothing.
        if (auto* bar = dynamic_cast<SearchBar*>(static_cast<View*>(sender)->Superview())) bar->PressCancel();
    });
    AddSubview(cancelButton_);
    // Gives the button its place at once, without waiting for a layout pass.
    LayoutSubviews();
}

void SearchBar::SetTintColor(Color color) {
    tint_ = color;
    // The button holds a computed shade, not the tint itself, so it must be worked out again here.
    cancelButton_->SetBackgroundColor(drawing::Darker(tint_, 0.2));
}

void SearchBar::SetShowsCancelButton(bool shows) {
    showsCancel_ = shows;
    cancelButton_->SetHidden(!shows);
}

void SearchBar::LayoutSubviews() {
    // In the default bar of 320 by 44 the button stands at x 256, 56 wide and 30 high, leaving 8
    // points free on its right.
    cancelButton_->SetFrame({Frame().Width() - kCancelWidth, 7, kCancelWidth - 8, Frame().Height() - 14});
}

bool SearchBar::BecomeFirstResponder() {
    if (IsFirstResponder()) return true;
    if (!View::BecomeFirstResponder()) return false;
    editingStarted_.Emit();
    return true;
}

bool SearchBar::ResignFirstResponder() {
    if (!IsFirstResponder()) return true;
    View::ResignFirstResponder();
    editingEnded_.Emit();
    return true;
}

void SearchBar::ReceiveTypedText(const std::string& text) {
    if (text_ == text) return;
    text_ = text;
    textChanged_.Emit(text_);
}

void SearchBar::PressSearch() {
    searchClicked_.Emit();
}
void SearchBar::PressCancel() {
    // Only raises the signal: clearing the text, hiding the button or giving up the keyboard is
    // left to the subscribers.
    cancelClicked_.Emit();
}

void SearchBar::TouchesEnded(const TouchSet&, const TouchEvent&) {
    BecomeFirstResponder();
}

std::string PickerViewDelegate::TitleForRow(PickerView&, int, int) {
    return {};
}
void PickerViewDelegate::DidSelectRow(PickerView&, int, int) {}

PickerView::PickerView() : PickerView(Rect{0, 0, 320, 216}) {}
PickerView::PickerView(Rect frame) : View(frame) {}

void PickerView::SetDataSource(std::shared_ptr<PickerViewDataSource> source) {
    source_ = std::move(source);
    // Nothing is read yet; the next query loads the counts from the new source.
    loaded_ = false;
}

void PickerView::SetDelegate(std::shared_ptr<PickerViewDelegate> delegate) {
    delegate_ = std::move(delegate);
    // The titles came from the previous delegate. Row counts and selections belong to the data
    // source and stay.
    for (auto& titles : titles_) titles.reset();
}

void PickerView::EnsureLoaded() {
    if (loaded_) return;
    // Set before anything is asked: ReloadComponent below calls back here while the flag is false,
    // which would recurse without end, and so would a source that queries the picker while
    // answering.
    loaded_ = true;
    int components = source_ ? std::max(0, source_->NumberOfComponentsInPickerView(*this)) : 0;
    rows_.assign(components, 0);
    // Resized, not reset, so wheels that still exist keep their selected row; ReloadComponent then
    // limits it to the new row count.
    selected_.resize(components, 0);
    titles_.assign(components, std::nullopt);
    for (int c = 0; c < components; ++c) ReloadComponent(c);
}

void PickerView::ForgetTitles(int component) {
    if (component >= 0 && component < static_cast<int>(titles_.size())) titles_[component].reset();
}

int PickerView::NumberOfComponents() {
    EnsureLoaded();
    return static_cast<int>(rows_.size());
}

int PickerView::NumberOfRowsInComponent(int component) {
    EnsureLoaded();
    return component >= 0 && component < NumberOfComponents() ? rows_[component] : 0;
}

std::string PickerView::TitleForRow(int row, int component) {
    // The row count call also loads the picker and yields 0 for an unknown component, so past this
    // line both indexes are valid.
    if (!delegate_ || row < 0 || row >= NumberOfRowsInComponent(component)) return {};
    if (titles_[component]) return (*titles_[component])[row];
    // Kept only once every row has answered: a delegate that fails is asked again.
    std::vector<std::string> asked;
    // A copy, because the delegate may reload the picker while it answers and change the stored
    // count.
    const int rows = rows_[component];
    for (int r = 0; r < rows; ++r) asked.push_back(delegate_->TitleForRow(*this, r, component));
    // Copied out before the list is moved into the cache.
    std::string title = asked[row];
    // Nothing is kept when the delegate reloaded the wheels while it answered.
    if (component < static_cast<int>(titles_.size()) && rows_[component] == rows)
        titles_[component] = std::move(asked);
    return title;
}

int PickerView::SelectedRowInComponent(int component) {
    // An empty wheel still stores 0 as its position, so the count decides, not the stored value.
    if (NumberOfRowsInComponent(component) == 0) return -1;
    return selected_[component];
}

void PickerView::SelectRow(int row, int component, bool) {
    if (row < 0 || row >= NumberOfRowsInComponent(component)) return;
    // Moving to another row makes the delegate be asked for the wheel's titles again; choosing the
    // same row keeps them.
    if (selected_[component] != row) ForgetTitles(component);
    selected_[component] = row;
}

void PickerView::ReloadComponent(int component) {
    if (!loaded_) {
        // The first load reads every component, this one included, so there is nothing left to do
        // afterwards.
        EnsureLoaded();
        return;
    }
    if (component < 0 || component >= static_cast<int>(rows_.size()) || !source_) return;
    rows_[component] = std::max(0, source_->NumberOfRowsInComponent(*this, component));
    // The wheel keeps its position where it still can.
    selected_[component] = std::clamp(selected_[component], 0, std::max(0, rows_[component] - 1));
    ForgetTitles(component);
}

void PickerView::ReloadAllComponents() {
    // Only marks the data stale: the source is asked at the next query, and several calls in a row
    // cost one load.
    loaded_ = false;
}

void PickerView::WheelSettled(int component, int row) {
    if (row < 0 || row >= NumberOfRowsInComponent(component)) return;
    if (selected_[component] != row) ForgetTitles(component);
    selected_[component] = row;
    // Told after the row is stored, so the delegate reads the new selection, and told even when
    // the wheel came back to the same row.
    if (delegate_) delegate_->DidSelectRow(*this, row, component);
}

}  // namespace platform
