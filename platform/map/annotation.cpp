/*
 * Builds the callout bubble and keeps it in step with the annotation view that owns it. The
 * setters for selection, callout permission and accessory all end in RefreshCallout, which decides
 * from the present state whether a callout should exist and adds or removes it. Touches run the
 * other way: HitTest reaches the callout outside the view's bounds, and a tap that did not move is
 * handed to the map, since the touch handlers do not change the selection themselves.
 */
#include "platform/map/annotation.h"

#include <algorithm>

#include "platform/map/map_view.h"

namespace platform {

// Gives a default coordinate while there is no fix; IsLocated tells that from a real place.
LocationCoordinate2D UserLocation::Coordinate() const {
    return location_ ? location_->Coordinate() : LocationCoordinate2D{};
}

namespace {

constexpr double kMargin = 10;
constexpr double kAccessoryGap = 8;
constexpr double kMinWidth = 60;
constexpr double kMaxWidth = 300;
const Font kTitleFont = Font::BoldSystem(15);
const Font kSubtitleFont = Font::System(12);

}  // namespace

CalloutView::CalloutView(std::string title, std::string subtitle, std::shared_ptr<View> rightAccessory)
    : title_(std::make_shared<Label>()),
      subtitle_(std::make_shared<Label>()),
      accessory_(std::move(rightAccessory)) {
    SetBackgroundColor(Color::White());
    GetLayer().SetCornerRadius(8);
    title_->SetBackgroundColor(Color::Clear());
    subtitle_->SetBackgroundColor(Color::Clear());
    title_->SetFont(kTitleFont);
    title_->SetText(std::move(title));
    subtitle_->SetFont(kSubtitleFont);
    subtitle_->SetText(std::move(subtitle));
    subtitle_->SetTextColor(Color::DarkGray());

    Size accessory{0, 0};
    if (accessory_) {
        if (accessory_->Frame().IsEmpty())
            accessory_->SetFrame({0, 0, 29, 31});  // a detail button's own size
        accessory = accessory_->Frame().size;
    }
    double textWidth = std::max(TextMetrics::Width(title_->Text(), kTitleFont),
                                TextMetrics::Width(subtitle_->Text(), kSubtitleFont));
    double extra = 2 * kMargin + (accessory_ ? accessory.width + kAccessoryGap : 0);
    // The text takes what the clamped width leaves. With a 29 wide accessory extra is 20 + 29 + 8
    // = 57, so text 100 wide gives a bubble of 157, while text 400 wide is held to 300 and its
    // labels to 243. Text 10 wide without an accessory gives 60, with 40 for the labels.
    double width = std::clamp(textWidth + extra, kMinWidth, kMaxWidth);
    textWidth = width - extra;
    SetFrame({0, 0, width, kHeight});

    bool twoLines = !subtitle_->Text().empty();
    // A lone title is centred, 12 + 20 / 2 = 22 being half of the height of 44; with a subtitle it
    // moves up to make room.
    title_->SetFrame({kMargin, twoLines ? 4.0 : 12.0, textWidth, 20});
    AddSubview(title_);
    if (twoLines) {
        subtitle_->SetFrame({kMargin, 24, textWidth, 16});
        AddSubview(subtitle_);
    }
    if (accessory_) {
        holder_ =
            std::make_shared<View>(Rect{width - kMargin - accessory.width, (kHeight - accessory.height) / 2,
                                        accessory.width, accessory.height});
        // Only the accessory's size is kept; its position is now the holder's business.
        accessory_->SetFrame({{0, 0}, accessory});
        holder_->AddSubview(accessory_);
        AddSubview(holder_);
    }
}

AnnotationView::AnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier)
    : View(Rect{0, 0, 20, 20}),
      annotation_(std::move(annotation)),
      reuseIdentifier_(std::move(reuseIdentifier)) {}

AnnotationView::~AnnotationView() = default;

void AnnotationView::SetCanShowCallout(bool shows) {
    canShowCallout_ = shows;
    RefreshCallout();
}

// RefreshCallout leaves a callout that is already up alone, so the old one has to go first or the
// new accessory would not appear.
void AnnotationView::SetRightCalloutAccessoryView(std::shared_ptr<View> view) {
    rightAccessory_ = std::move(view);
    if (callout_) {
        // Rebuilt with the new accessory.
        callout_->RemoveFromSuperview();
        callout_.reset();
    }
    RefreshCallout();
}

void AnnotationView::SetSelected(bool selected, bool) {
    selected_ = selected;
    RefreshCallout();
}

std::shared_ptr<CalloutView> AnnotationView::Callout() const {
    return callout_;
}

void AnnotationView::RefreshCallout() {
    bool show = selected_ && canShowCallout_ && annotation_ && !annotation_->Title().empty();
    if (!show) {
        if (callout_) callout_->RemoveFromSuperview();
        callout_.reset();
        return;
    }
    // A callout already up stays as it is, with the texts it was built with.
    if (callout_) return;
    callout_ = std::make_shared<CalloutView>(annotation_->Title(), annotation_->Subtitle(), rightAccessory_);
    Rect frame = callout_->Frame();
    // Centred above the view with a gap of 2. Over a pin 32 wide, a callout 100 wide gets x = 16 -
    // 50 = -34 and y = -44 - 2 = -46.
    callout_->SetFrame(
        {Frame().Width() / 2 - frame.Width() / 2, -frame.Height() - 2, frame.Width(), frame.Height()});
    InsertSubview(callout_, 0);
}

void AnnotationView::PrepareForReuse() {
    // Goes through the virtual SetSelected, so an override in a derived class takes part, and the
    // callout goes with the selection.
    SetSelected(false);
}

std::shared_ptr<View> AnnotationView::HitTest(Point local, const TouchEvent* event) {
    // Checked here because the callout is tried before View::HitTest; otherwise the callout of a
    // hidden or disabled view could still take touches.
    if (Hidden() || !UserInteractionEnabled() || Alpha() <= 0.01) return nullptr;
    // The callout stands outside the view's own bounds.
    if (callout_ && !callout_->Hidden()) {
        Rect f = callout_->Frame();
        if (auto hit = callout_->HitTest({local.x - f.X(), local.y - f.Y()}, event)) return hit;
    }
    return View::HitTest(local, event);
}

void AnnotationView::TouchesBegan(const TouchSet&, const TouchEvent&) {
    touchDown_ = true;
}
// Any movement gives up the tap, so dragging the map from a pin does not select it.
void AnnotationView::TouchesMoved(const TouchSet&, const TouchEvent&) {
    touchDown_ = false;
}
void AnnotationView::TouchesCancelled(const TouchSet&, const TouchEvent&) {
    touchDown_ = false;
}
void AnnotationView::TouchesEnded(const TouchSet&, const TouchEvent&) {
    // Read and cleared before the map is called, so the flag is down whatever PersonTapped does
    // with this view.
    bool tapped = touchDown_;
    touchDown_ = false;
    if (tapped && map_) map_->PersonTapped(*this);
}

PinAnnotationView::PinAnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier)
    : AnnotationView(std::move(annotation), std::move(reuseIdentifier)) {
    SetFrame({0, 0, kWidth, kHeight});
}

UserLocationView::UserLocationView(std::shared_ptr<Annotation> annotation)
    : AnnotationView(std::move(annotation), {}) {
    SetFrame({0, 0, kSize, kSize});
    SetCanShowCallout(true);
}

}  // namespace platform
