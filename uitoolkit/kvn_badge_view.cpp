/*
 * Draws a count as a pill and places it in a table cell. The cell owns the count and colours and
 * copies them to the badge in LayoutSubviews, so a change made on the cell shows after the next
 * layout. The badge in turn reads the cell's highlighted and selected states while drawing, which
 * is why the cell's state setters ask it to draw again. Cell and badge measure the text with the
 * same font and padding, so the frame fits the drawn pill.
 */
#include "uitoolkit/kvn_badge_view.h"

#include <cairo.h>

#include <cmath>
#include <limits>

#include "foundation/common/ascii.h"
#include "foundation/common/decimal.h"
#include "platform/graphics/text_drawing.h"
#include "platform/ui/application.h"
#include "platform/ui/screen_description.h"

namespace kavrin::pova::common {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Rounded to the nearest whole number, halves to even, as a 32-bit integer (OverflowException
// beyond its range).
std::int32_t RoundToEven(double value) {
    // Written as a negated comparison so that a NaN, which compares false with everything, is
    // refused too.
    if (!(std::fabs(value) < 2147483647.5))
        throw OverflowException("the value does not fit a 32-bit integer");
    // Relies on the default floating-point rounding mode, under which 13.5 gives 14 and 12.5 gives
    // 12.
    return static_cast<std::int32_t>(std::nearbyint(value));
}

// The major number of a dotted version ("4.3" → 4); 0 when it has none.
int MajorVersion(const std::string& version) {
    int major = 0;
    for (char c : version) {
        if (!ascii::IsDigit(c)) break;
        major = major * 10 + (c - '0');
        // Stops long before an int could overflow: the largest value reached is 1000009.
        if (major > 100000) break;
    }
    return major;
}

}  // namespace

platform::Color KVNBadgeView::DefaultColor() {
    return {static_cast<float>(0.53), static_cast<float>(0.60), static_cast<float>(0.738), 1.0};
}

platform::Font KVNBadgeView::BadgeFont() {
    return platform::Font::BoldSystem(14);
}

KVNBadgeView::KVNBadgeView(platform::Rect frame) : platform::View(frame), font_(BadgeFont()) {
    SetBackgroundColor(platform::Color::Clear());
}

void KVNBadgeView::Draw(cairo_t* cr, platform::Rect) {
    countText_ = std::to_string(badgeNumber_);
    numberSize_ = {platform::TextMetrics::Width(countText_, font_), platform::TextMetrics::LineHeight(font_)};
    // Rounded only for Width(); the pill below is drawn with the unrounded width.
    width_ = RoundToEven(numberSize_.width + kPadding);
    double w = numberSize_.width + kPadding;
    double r = kHeight / 2;

    cairo_save(cr);
    bool lit = parent_ && (parent_->Highlighted() || parent_->Selected());
    platform::Color fill =
        lit ? highlighted_.value_or(platform::Color::White()) : color_.value_or(DefaultColor());
    cairo_set_source_rgba(cr, fill.red, fill.green, fill.blue, fill.alpha);
    cairo_new_path(cr);
    // With y growing downwards this half circle runs from the bottom over the left to the top. The
    // second arc runs from the top over the right to the bottom, cairo joins the two with the
    // upper edge, and closing the path adds the lower one.
    cairo_arc(cr, r, r, r, kPi / 2, 3 * kPi / 2);
    cairo_arc(cr, w - r, r, r, 3 * kPi / 2, kPi / 2 + 2 * kPi);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);

    // The digits are cut out of the pill.
    cairo_save(cr);
    // The clear operator erases what the glyphs cover. The save and restore around it keep it from
    // affecting later drawing.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    double x = (w - numberSize_.width) / 2 + 0.5;
    platform::TextDrawing::DrawInRect(cr, countText_, font_, {x, 0, w, kHeight});
    cairo_restore(cr);
}

void KVNBadgeView::Describe(platform::ScreenDescription& out) {
    out.Line("badge " + std::to_string(badgeNumber_));
}

KVNBadgedCell::KVNBadgedCell(platform::CellStyle style, std::string reuseIdentifier)
    : platform::TableViewCell(style, std::move(reuseIdentifier)),
      badge_(std::make_shared<KVNBadgeView>(platform::Rect{0, 0, 0, 0})) {
    badge_->SetParent(this);
    // Decided once, at construction; the badge is not moved afterwards.
    if (MajorVersion(platform::Device::Current().systemVersion) <= 3) {
        AddSubview(badge_);
    } else {
        ContentView()->AddSubview(badge_);
    }
}

void KVNBadgedCell::LayoutSubviews() {
    // The base layout comes first because the content view's and labels' frames are read below.
    platform::TableViewCell::LayoutSubviews();
    if (badgeNumber_ <= 0) {
        badge_->SetHidden(true);
        return;
    }
    badge_->SetHidden(IsEditing());
    // Measured here because the badge works out its own text size only when it draws.
    double t = platform::TextMetrics::Width(std::to_string(badgeNumber_), KVNBadgeView::BadgeFont());
    platform::Rect content = ContentView()->Frame();
    double width = t + KVNBadgeView::kPadding;
    double y = RoundToEven((content.Height() - KVNBadgeView::kHeight) / 2);
    // In a content view 320 wide, the count 7 with text 7 wide gives a pill of 23 and x = 320 - 23
    // - 10 = 287.
    double x = atLeft_ ? kLeftInset : content.Width() - width - kRightGap;
    platform::Rect pill{x, y, width, KVNBadgeView::kHeight};
    badge_->SetFrame(pill);
    badge_->SetBadgeNumber(badgeNumber_);
    badge_->SetParent(this);
    if (!atLeft_) {
        // Only the labels in use: asking for the others would make them.
        auto shorten = [&](const std::shared_ptr<platform::Label>& label) {
            platform::Rect f = label->Frame();
            // A label from 10 to 310 reaches that pill at 287, and its width goes from 300 to 300
            // - 23 - 10 = 267.
            if (f.X() + f.Width() >= pill.X())
                label->SetFrame({f.X(), f.Y(), f.Width() - pill.Width() - kLabelGap, f.Height()});
        };
        if (UsedTextLabel()) shorten(TextLabel());
        if (UsedDetailTextLabel()) shorten(DetailTextLabel());
    }
    badge_->SetBadgeColorHighlighted(highlighted_.value_or(platform::Color::White()));
    badge_->SetBadgeColor(color_.value_or(KVNBadgeView::DefaultColor()));
}

void KVNBadgedCell::SetHighlighted(bool highlighted, bool animated) {
    platform::TableViewCell::SetHighlighted(highlighted, animated);
    badge_->SetNeedsDisplay();
}

void KVNBadgedCell::SetSelected(bool selected, bool animated) {
    platform::TableViewCell::SetSelected(selected, animated);
    badge_->SetNeedsDisplay();
}

void KVNBadgedCell::SetEditing(bool editing, bool animated) {
    platform::TableViewCell::SetEditing(editing, animated);
    badge_->SetHidden(editing);
    badge_->SetNeedsDisplay();
    SetNeedsDisplay();
}

}  // namespace kavrin::pova::common
