#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/font.h"
#include "platform/graphics/image.h"
#include "platform/runtime/signal.h"
#include "platform/ui/view.h"

namespace platform {

// Values as the program sets them (platform numbers).
enum class ViewContentMode : int {
    ScaleToFill = 0,
    ScaleAspectFit = 1,
    ScaleAspectFill = 2,
    Redraw = 3,
    Center = 4,
    Top = 5,
    Bottom = 6,
    Left = 7,
    Right = 8,
    TopLeft = 9,
    TopRight = 10,
    BottomLeft = 11,
    BottomRight = 12,
};
enum class Keyboard : int {
    Default = 0,
    AsciiCapable = 1,
    NumbersAndPunctuation = 2,
    Url = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
    DecimalPad = 8,
};

// What receives the text a person types (text fields, text views, search bars).
class TextInput {
public:
    virtual ~TextInput() = default;
    // The person's typing: the whole text becomes `text`, with the user events of the kind.
    virtual void ReceiveTypedText(const std::string& text) = 0;
};

// A line (or lines) of text. Like the phone's labels, a new label is black text on an opaque
// white background; labels that stand on a coloured view get a clear background from the
// program, as the platform's own bars and cells do.
class Label : public View {
public:
    Label();
    explicit Label(Rect frame);

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    const Font& GetFont() const { return font_; }
    void SetFont(Font font) { font_ = std::move(font); }
    Color TextColor() const { return textColor_; }
    void SetTextColor(Color color) { textColor_ = color; }
    Alignment TextAlignment() const { return alignment_; }
    void SetTextAlignment(Alignment alignment) { alignment_ = alignment; }
    // 0 = as many lines as the text needs.
    int NumberOfLines() const { return lines_; }
    void SetNumberOfLines(int lines) { lines_ = lines; }
    LineBreak LineBreakMode() const { return lineBreak_; }
    void SetLineBreakMode(LineBreak mode) { lineBreak_ = mode; }

    Size SizeThatFits(Size size) const override;
    void Draw(cairo_t* context, Rect rect) override;
    void Describe(ScreenDescription& out) override;

private:
    std::string text_;
    Font font_ = Font::System();
    Color textColor_ = Color::Black();
    Alignment alignment_ = Alignment::Left;
    int lines_ = 1;
    LineBreak lineBreak_ = LineBreak::TailTruncation;
};

class ImageView : public View {
public:
    ImageView();
    explicit ImageView(std::shared_ptr<Image> image);

    const std::shared_ptr<Image>& GetImage() const { return image_; }
    void SetImage(std::shared_ptr<Image> image) { image_ = std::move(image); }
    ViewContentMode ContentMode() const { return contentMode_; }
    void SetContentMode(ViewContentMode mode) { contentMode_ = mode; }
    Size SizeThatFits(Size size) const override;
    void Draw(cairo_t* context, Rect rect) override;
    // "picture NAME WxH" (the picture's name, when it has one, and its size in points).
    void Describe(ScreenDescription& out) override;

private:
    std::shared_ptr<Image> image_;
    ViewContentMode contentMode_ = ViewContentMode::ScaleToFill;
};

enum class ControlEvent : unsigned {
    TouchDown = 1u << 0,
    TouchUpInside = 1u << 6,
    ValueChanged = 1u << 12,
    EditingDidBegin = 1u << 16,
    EditingChanged = 1u << 17,
    EditingDidEnd = 1u << 18,
};
enum class ControlState : unsigned { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 4 };
// Where a control puts its content across its width: values as the program sets them.
enum class ContentHorizontalAlignment : int { Center = 0, Left = 1, Right = 2, Fill = 3 };

// A view that turns touches into events. A disabled control swallows touches and raises
// nothing. Changes made by the program raise no user events.
class Control : public View {
public:
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Selected() const { return selected_; }
    void SetSelected(bool selected) { selected_ = selected; }
    bool Highlighted() const { return highlighted_; }
    ControlState State() const;
    ContentHorizontalAlignment GetContentHorizontalAlignment() const { return contentAlignment_; }
    void SetContentHorizontalAlignment(ContentHorizontalAlignment alignment) {
        contentAlignment_ = alignment;
    }

    Connection AddTarget(ControlEvent event, std::function<void(Object* sender)> handler);
    bool HasTargets(ControlEvent event) const;
    // Raises the event's handlers with this control as sender.
    void SendActions(ControlEvent event);

    void TouchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void TouchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void TouchesCancelled(const TouchSet& touches, const TouchEvent& event) override;
    void TouchesMoved(const TouchSet& touches, const TouchEvent& event) override;

protected:
    // A touch that ended inside the control (this view's coordinates).
    virtual void TappedAt(Point local);

private:
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    ContentHorizontalAlignment contentAlignment_ = ContentHorizontalAlignment::Center;
    std::map<ControlEvent, std::unique_ptr<Signal<Object*>>> events_;
};

enum class ButtonKind : int {
    Custom = 0,
    RoundedRect = 1,
    DetailDisclosure = 2,
    InfoLight = 3,
    InfoDark = 4,
    ContactAdd = 5,
};

class Button : public Control {
public:
    explicit Button(ButtonKind kind = ButtonKind::RoundedRect);
    static std::shared_ptr<Button> Create(ButtonKind kind, Rect frame = {});

    ButtonKind Kind() const { return kind_; }
    void SetKind(ButtonKind kind) { kind_ = kind; }
    void SetTitle(std::string title, ControlState state = ControlState::Normal);
    // The title set for the state, else the normal title.
    std::string TitleForState(ControlState state) const;
    std::string CurrentTitle() const { return TitleForState(State()); }
    void SetTitleColor(Color color, ControlState state = ControlState::Normal);
    Color TitleColorForState(ControlState state) const;
    void SetBackgroundImage(std::shared_ptr<Image> image, ControlState state = ControlState::Normal);
    std::shared_ptr<Image> BackgroundImageForState(ControlState state) const;
    // The picture shown on the button (beside or instead of the title) per state; the normal
    // one stands for a state without its own.
    void SetImage(std::shared_ptr<Image> image, ControlState state = ControlState::Normal);
    std::shared_ptr<Image> ImageForState(ControlState state) const;
    std::shared_ptr<Image> CurrentImage() const { return ImageForState(State()); }
    // Whether a highlighted button without a highlighted picture darkens its normal one.
    bool AdjustsImageWhenHighlighted() const { return adjustsImage_; }
    void SetAdjustsImageWhenHighlighted(bool adjusts) { adjustsImage_ = adjusts; }
    const std::shared_ptr<Label>& TitleLabel() const { return titleLabel_; }
    const Font& GetFont() const { return titleLabel_->GetFont(); }
    void SetFont(Font font) { titleLabel_->SetFont(std::move(font)); }

    Size SizeThatFits(Size size) const override;
    void LayoutSubviews() override;
    void Draw(cairo_t* context, Rect rect) override;
    // "N: [title]", or the picture's name (without its extension) when there is no title.
    void Describe(ScreenDescription& out) override;
    // What the screen print shows for it and what a script names it by.
    std::string DescribedTitle() const;

    void TouchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void TouchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void TouchesCancelled(const TouchSet& touches, const TouchEvent& event) override;

private:
    void Refresh();

    ButtonKind kind_;
    std::shared_ptr<Label> titleLabel_;
    std::map<ControlState, std::string> titles_;
    std::map<ControlState, Color> titleColors_;
    std::map<ControlState, std::shared_ptr<Image>> backgrounds_;
    std::map<ControlState, std::shared_ptr<Image>> images_;
    bool adjustsImage_ = true;
};

// When a text field shows the button that empties it: values as the program sets them.
enum class TextFieldViewMode : int { Never = 0, WhileEditing = 1, UnlessEditing = 2, Always = 3 };

class TextField : public Control, public TextInput {
public:
    TextField();
    explicit TextField(Rect frame);

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    const std::string& Placeholder() const { return placeholder_; }
    void SetPlaceholder(std::string placeholder) { placeholder_ = std::move(placeholder); }
    Keyboard KeyboardType() const { return keyboard_; }
    void SetKeyboardType(Keyboard keyboard) { keyboard_ = keyboard; }
    bool SecureTextEntry() const { return secure_; }
    void SetSecureTextEntry(bool secure) { secure_ = secure; }
    Alignment TextAlignment() const { return alignment_; }
    void SetTextAlignment(Alignment alignment) { alignment_ = alignment; }
    Color TextColor() const { return textColor_; }
    void SetTextColor(Color color) { textColor_ = color; }
    const Font& GetFont() const { return font_; }
    void SetFont(Font font) { font_ = std::move(font); }
    // 0 none, 1 line, 2 bezel, 3 rounded rectangle.
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style) { borderStyle_ = style; }
    bool IsEditing() const { return IsFirstResponder(); }
    TextFieldViewMode ClearButtonMode() const { return clearButtonMode_; }
    void SetClearButtonMode(TextFieldViewMode mode) { clearButtonMode_ = mode; }
    // The clear button shows (by its mode, and only while there is text to clear).
    bool ShowsClearButton() const;
    // Where the text stands: the text alignment, unless the content alignment asks for the
    // left or the right edge.
    Alignment EffectiveAlignment() const;

    void Draw(cairo_t* context, Rect rect) override;
    void Describe(ScreenDescription& out) override;

    // Editing begins (EditingDidBegin) when it takes the keyboard and ends (EditingDidEnd) when
    // it gives it up, whether a person or the program moved the focus.
    bool CanBecomeFirstResponder() const override { return Enabled(); }
    bool BecomeFirstResponder() override;
    bool ResignFirstResponder() override;
    void ReceiveTypedText(const std::string& text) override;

protected:
    void TappedAt(Point local) override;

private:
    std::string text_;
    std::string placeholder_;
    Keyboard keyboard_ = Keyboard::Default;
    bool secure_ = false;
    Alignment alignment_ = Alignment::Left;
    Color textColor_ = Color::Black();
    Font font_ = Font::System();
    int borderStyle_ = 0;
    TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
};

class ScrollView : public View {
public:
    ScrollView();
    explicit ScrollView(Rect frame);

    Size ContentSize() const { return contentSize_; }
    virtual void SetContentSize(Size size) { contentSize_ = size; }
    Point ContentOffset() const { return Bounds().origin; }
    // Raises Scrolled, as scrolling by a person does.
    virtual void SetContentOffset(Point offset, bool animated = false);
    bool ScrollEnabled() const { return scrollEnabled_; }
    void SetScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    // The largest offset a person can scroll to.
    Point MaximumContentOffset() const;
    Signal<>& Scrolled() { return scrolled_; }
    bool ClipsSubviews() const override { return true; }

protected:
    // After the offset changed, before Scrolled is raised.
    virtual void OffsetChanged() {}

private:
    Size contentSize_;
    bool scrollEnabled_ = true;
    Signal<> scrolled_;
};

// What a read-only text view turns into tappable links: a bit set as the program sets it.
enum DataDetectorType : unsigned {
    kDataDetectorNone = 0,
    kDataDetectorPhoneNumber = 1,
    kDataDetectorLink = 2,
    kDataDetectorAll = ~0u,
};

// A part of a text view's text that a tap opens: a phone number ("tel:" URL) or a web address.
struct TextLink {
    std::string text;
    std::string url;
    friend bool operator==(const TextLink&, const TextLink&) = default;
};

// Scrolling text, black on white by default as on the phone.
class TextView : public ScrollView, public TextInput {
public:
    TextView();
    explicit TextView(Rect frame);

    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    const Font& GetFont() const { return font_; }
    void SetFont(Font font);
    Alignment TextAlignment() const { return alignment_; }
    void SetTextAlignment(Alignment alignment) { alignment_ = alignment; }
    Color TextColor() const { return textColor_; }
    void SetTextColor(Color color) { textColor_ = color; }
    bool Editable() const { return editable_; }
    void SetEditable(bool editable) { editable_ = editable; }
    void SetFrame(Rect frame) override;
    unsigned DataDetectorTypes() const { return detectors_; }
    void SetDataDetectorTypes(unsigned types) { detectors_ = types; }
    // The links found in the text, in order: only in a text view that is not editable, as the
    // phone does. A phone number is a run of at least 5 digits, '-' allowed between them (with
    // one leading '+'); a web address starts with "http://", "https://" or "www." and runs to
    // the next white space or wide character.
    std::vector<TextLink> Links() const;
    // A person's tap on a link: the application opens its URL.
    void OpenLink(const TextLink& link);

    void Draw(cairo_t* context, Rect rect) override;
    void Describe(ScreenDescription& out) override;
    bool DrawsSubviews() const override { return false; }

    Signal<>& EditingStarted() { return editingStarted_; }
    Signal<>& EditingEnded() { return editingEnded_; }
    Signal<>& Changed() { return changed_; }

    bool CanBecomeFirstResponder() const override { return editable_; }
    bool BecomeFirstResponder() override;
    bool ResignFirstResponder() override;
    void ReceiveTypedText(const std::string& text) override;
    void TouchesEnded(const TouchSet& touches, const TouchEvent& event) override;

    // The text's size in the view: the frame's width, the wrapped text's height plus an
    // 8-point inset above and below.
    static constexpr double kInset = 8;

private:
    void UpdateContentSize();

    std::string text_;
    Font font_ = Font::System(12);
    Alignment alignment_ = Alignment::Left;
    Color textColor_ = Color::Black();
    bool editable_ = true;
    unsigned detectors_ = kDataDetectorNone;
    Signal<> editingStarted_;
    Signal<> editingEnded_;
    Signal<> changed_;
};

class Switch : public Control {
public:
    Switch();
    explicit Switch(Rect frame);
    bool On() const { return on_; }
    void SetOn(bool on, bool animated = false);
    // What it shows on its face: the words for on and off (the screen print says "switch on").
    std::string_view Caption() const;
    void Draw(cairo_t* context, Rect rect) override;
    void Describe(ScreenDescription& out) override;

protected:
    void TappedAt(Point local) override;

private:
    bool on_ = false;
};

class SegmentedControl : public Control {
public:
    static constexpr int kNoSegment = -1;
    SegmentedControl();
    explicit SegmentedControl(std::vector<std::string> titles);

    int NumberOfSegments() const { return static_cast<int>(titles_.size()); }
    void InsertSegment(std::string title, int index, bool animated = false);
    void RemoveSegment(int index, bool animated = false);
    void RemoveAllSegments();
    std::string TitleForSegment(int index) const;
    void SetTitle(std::string title, int index);
    int SelectedSegment() const { return selected_; }
    void SetSelectedSegment(int index);
    Color TintColor() const { return tint_; }
    void SetTintColor(Color color) { tint_ = color; }
    void Draw(cairo_t* context, Rect rect) override;
    void Describe(ScreenDescription& out) override;

protected:
    void TappedAt(Point local) override;

private:
    std::vector<std::string> titles_;
    int selected_ = kNoSegment;
    Color tint_ = Color::Gray();
};

enum class ActivityIndicatorStyle : int { WhiteLarge = 0, White = 1, Gray = 2 };

class ActivityIndicatorView : public View {
public:
    explicit ActivityIndicatorView(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);
    void StartAnimating();
    void StopAnimating();
    bool IsAnimating() const { return animating_; }
    bool HidesWhenStopped() const { return hidesWhenStopped_; }
    void SetHidesWhenStopped(bool hides);
    ActivityIndicatorStyle Style() const { return style_; }
    void SetStyle(ActivityIndicatorStyle style);
    void Draw(cairo_t* context, Rect rect) override;
    void Describe(ScreenDescription& out) override;

private:
    ActivityIndicatorStyle style_;
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
};

enum class ProgressViewStyle : int { Default = 0, Bar = 1 };

// A bar that fills with the progress. The progress is a single-precision number, as the
// phone keeps it.
class ProgressView : public View {
public:
    ProgressView();
    explicit ProgressView(Rect frame);
    float Progress() const { return progress_; }
    // Kept between 0 and 1 (NaN counts 0).
    void SetProgress(float progress);
    Color ProgressTintColor() const { return tint_; }
    void SetProgressTintColor(Color color) { tint_ = color; }
    ProgressViewStyle Style() const { return style_; }
    void SetProgressViewStyle(ProgressViewStyle style) { style_ = style; }

    void Draw(cairo_t* context, Rect rect) override;
    // "progress N%".
    void Describe(ScreenDescription& out) override;

private:
    float progress_ = 0;
    Color tint_ = Color::Blue();
    ProgressViewStyle style_ = ProgressViewStyle::Default;
};

// Whether the keyboard corrects what is typed: values as the program sets them.
enum class TextAutocorrectionType : int { Default = 0, No = 1, Yes = 2 };

class SearchBar : public View, public TextInput {
public:
    // The room the cancel button takes at the right end, where the bar shows it.
    static constexpr double kCancelWidth = 64;

    SearchBar();
    explicit SearchBar(Rect frame);

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    const std::string& Placeholder() const { return placeholder_; }
    void SetPlaceholder(std::string placeholder) { placeholder_ = std::move(placeholder); }
    Color TintColor() const { return tint_; }
    void SetTintColor(Color color);
    bool ShowsCancelButton() const { return showsCancel_; }
    void SetShowsCancelButton(bool shows);
    // The cancel button at the bar's right end, a button of its own (hidden unless the bar
    // shows it): a person's tap on it is PressCancel.
    const std::shared_ptr<Button>& CancelButton() const { return cancelButton_; }
    Keyboard KeyboardType() const { return keyboard_; }
    void SetKeyboardType(Keyboard keyboard) { keyboard_ = keyboard; }
    TextAutocorrectionType AutocorrectionType() const { return autocorrection_; }
    void SetAutocorrectionType(TextAutocorrectionType type) { autocorrection_ = type; }

    // A person's actions only.
    Signal<const std::string&>& TextChanged() { return textChanged_; }
    Signal<>& SearchButtonClicked() { return searchClicked_; }
    Signal<>& CancelButtonClicked() { return cancelClicked_; }
    Signal<>& EditingStarted() { return editingStarted_; }
    Signal<>& EditingEnded() { return editingEnded_; }

    bool CanBecomeFirstResponder() const override { return true; }
    bool BecomeFirstResponder() override;
    bool ResignFirstResponder() override;
    void ReceiveTypedText(const std::string& text) override;
    // The keyboard's search key and the bar's cancel button.
    void PressSearch();
    void PressCancel();
    void TouchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void LayoutSubviews() override;
    void Draw(cairo_t* context, Rect rect) override;
    void Describe(ScreenDescription& out) override;

private:
    std::string text_;
    std::string placeholder_;
    Color tint_ = Color::Gray();
    bool showsCancel_ = false;
    std::shared_ptr<Button> cancelButton_;
    Keyboard keyboard_ = Keyboard::Default;
    TextAutocorrectionType autocorrection_ = TextAutocorrectionType::Default;
    Signal<const std::string&> textChanged_;
    Signal<> searchClicked_;
    Signal<> cancelClicked_;
    Signal<> editingStarted_;
    Signal<> editingEnded_;
};

class PickerView;

class PickerViewDataSource : public Object {
public:
    virtual int NumberOfComponentsInPickerView(PickerView& picker) = 0;
    virtual int NumberOfRowsInComponent(PickerView& picker, int component) = 0;
};

class PickerViewDelegate : public Object {
public:
    virtual std::string TitleForRow(PickerView& picker, int row, int component);
    virtual void DidSelectRow(PickerView& picker, int row, int component);
};

// Wheels of rows. The picker keeps its data source and delegate alive (they must hold their
// owner by a raw or weak pointer). Row counts are read when a component is (re)loaded. Titles
// are asked as a phone asks them: a wheel's rows when it is first shown, and again after it is
// reloaded or scrolled to another row; the screen print and the picture share what was asked.
class PickerView : public View {
public:
    PickerView();
    explicit PickerView(Rect frame);

    void SetDataSource(std::shared_ptr<PickerViewDataSource> source);
    void SetDelegate(std::shared_ptr<PickerViewDelegate> delegate);
    PickerViewDataSource* DataSource() const { return source_.get(); }
    PickerViewDelegate* Delegate() const { return delegate_.get(); }
    bool ShowsSelectionIndicator() const { return showsIndicator_; }
    void SetShowsSelectionIndicator(bool shows) { showsIndicator_ = shows; }

    int NumberOfComponents();
    int NumberOfRowsInComponent(int component);
    // The title the delegate gave the row when its wheel was last asked.
    std::string TitleForRow(int row, int component);
    // -1 when the component has no rows.
    int SelectedRowInComponent(int component);
    // Raises nothing. A row outside the component is ignored.
    void SelectRow(int row, int component, bool animated = false);
    void ReloadComponent(int component);
    void ReloadAllComponents();

    // A wheel a person turned came to rest on the row: selects it and tells the delegate.
    void WheelSettled(int component, int row);

    void Draw(cairo_t* context, Rect rect) override;
    // "N: picker | title | …" (each wheel's selected row), then each wheel's rows in a line of
    // their own, the selected one in angle brackets: "wheel 0: a <b> c".
    void Describe(ScreenDescription& out) override;

private:
    void EnsureLoaded();
    void ForgetTitles(int component);

    std::shared_ptr<PickerViewDataSource> source_;
    std::shared_ptr<PickerViewDelegate> delegate_;
    bool loaded_ = false;
    std::vector<int> rows_;
    std::vector<int> selected_;
    // Per wheel: its rows' titles, or none until the delegate is asked again.
    std::vector<std::optional<std::vector<std::string>>> titles_;
    bool showsIndicator_ = false;
};

}  // namespace platform
