// How the navigation bar, the tab bar and alerts look in the screen picture and read in the
// screen print.
#include <cairo.h>

#include <algorithm>

#include "platform/graphics/drawing.h"
#include "platform/graphics/text_drawing.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation.h"
#include "platform/ui/screen_description.h"
#include "platform/ui/tab_bar.h"

namespace platform {

using namespace drawing;

// Fills the bar from a lightened tint at the top to the plain tint at the bottom, then lays a
// darker line one unit high along the lower edge.
void NavigationBar::Draw(cairo_t* cr, Rect r) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, r.Height());
    Color top = Lighter(tint_, 0.25);
    cairo_pattern_add_color_stop_rgb(gradient, 0, top.red, top.green, top.blue);
    cairo_pattern_add_color_stop_rgb(gradient, 1, tint_.red, tint_.green, tint_.blue);
    cairo_set_source(cr, gradient);
    cairo_rectangle(cr, 0, 0, r.Width(), r.Height());
    cairo_fill(cr);
    // The context holds a reference of its own to the pattern, so this gives up only the one made
    // here.
    cairo_pattern_destroy(gradient);
    FillRect(cr, {0, r.Height() - 1, r.Width(), 1}, Darker(tint_, 0.4));
}

// Writes the bar as one line, asking for numbers in reading order: back, left, right. With a back
// button "Inbox", the title "Mail" and a disabled right button "Edit", numbered 1 and 2, it reads
// "== 1:<Inbox Mail 2:[Edit] (disabled) ==".
void NavigationBar::Describe(ScreenDescription& out) {
    auto button = [&out](Button& b) {
        std::string title = b.DescribedTitle();
        return std::to_string(out.Number(b, title)) + ":[" + title + "]" + (b.Enabled() ? "" : " (disabled)");
    };
    std::string text = "==";
    if (backButton_)
        text += " " + std::to_string(out.Number(*backButton_, backButton_->CurrentTitle())) + ":<" +
                backButton_->CurrentTitle();
    if (leftButton_) text += " " + button(*leftButton_);
    text += " " + titleLabel_->Text();
    if (rightButton_) text += " " + button(*rightButton_);
    out.Line(text + " ==");
    // Views a screen placed in the bar (a search bar, segments).
    for (const auto& subview : Subviews()) {
        // These four are already in the line above and would otherwise be described twice.
        if (subview == titleLabel_ || subview == backButton_ || subview == leftButton_ ||
            subview == rightButton_)
            continue;
        out.Describe(*subview, 1);
    }
}

void TabBar::Draw(cairo_t* cr, Rect r) {
    FillRect(cr, r, Color::FromRgb(30, 30, 30));
    for (std::size_t i = 0; i < itemViews_.size(); ++i) {
        Rect f = itemViews_[i]->Frame();
        bool selected = static_cast<int>(i) == selected_;
        if (selected)
            FillRounded(cr, {f.X() + 2, f.Y() + 2, f.Width() - 4, f.Height() - 4}, 4,
                        Color::FromRgb(70, 70, 70));
        // A tab view without a matching item is still drawn, with the grey or blue dot and the
        // view's own title.
        const TabBarItem* item = i < items_.size() ? items_[i].get() : nullptr;
        if (item && item->GetImage()) {
            Size size = item->GetImage()->GetSize();
            // The longer side of the picture is brought to the smallest of its width, its height
            // and 30, keeping the proportions. A 60x40 picture gets side 30 and is drawn 30x20; a
            // 40x20 one gets side 20 and is drawn 20x10.
            double side = std::min({size.width, size.height, 30.0});
            double w = size.width * side / std::max(size.width, size.height);
            double h = size.height * side / std::max(size.width, size.height);
            DrawImage(cr, *item->GetImage(), {f.Center().x - w / 2, f.Y() + 15 - h / 2, w, h});
        } else {
            cairo_arc(cr, f.Center().x, f.Y() + 15, 8, 0, 2 * kPi);
            SetColor(cr, selected ? Color::FromRgb(60, 150, 255) : Color::Gray());
            cairo_fill(cr);
        }
        std::string badge = item ? item->BadgeValue() : std::string();
        if (!badge.empty()) {
            // Never narrower than the pill is high, so a short badge shows as a circle: text 7
            // wide gives 17, raised to 18, while text 20 wide gives 30.
            double width = std::max(18.0, TextMetrics::Width(badge, Font::BoldSystem(11)) + 10);
            Rect pill{f.Center().x + 4, f.Y() + 2, width, 18};
            FillRounded(cr, pill, 9, Color::Red());
            TextDrawing::DrawFitted(cr, badge, Font::BoldSystem(11), Color::White(), pill, Alignment::Center);
        }
        std::string title = item ? item->Title() : itemViews_[i]->CurrentTitle();
        TextDrawing::DrawFitted(cr, title, Font::BoldSystem(10),
                                selected ? Color::White() : Color::LightGray(),
                                {f.X(), f.Y() + 28, f.Width(), 18}, Alignment::Center);
    }
}

// Marks the selected tab with stars and puts a badge in brackets after the name, as in "tabs:
// 1:Home *2:Mail(3)*".
void TabBar::Describe(ScreenDescription& out) {
    std::string text = "tabs:";
    for (std::size_t i = 0; i < itemViews_.size(); ++i) {
        const std::string& name = items_[i]->Title();
        std::string title = std::to_string(out.Number(*itemViews_[i], name)) + ":" + name;
        if (!items_[i]->BadgeValue().empty()) title += "(" + items_[i]->BadgeValue() + ")";
        text += static_cast<int>(i) == selected_ ? " *" + title + "*" : " " + title;
    }
    out.Line(text);
}

namespace {

// The alert's texts from its top: the title on one line, the message wrapped under it.
constexpr double kAlertTextTop = 12;
// Draw and TextBottom both step down by this much for a title, so the measured height matches what
// is drawn.
constexpr double kAlertTitleRow = 28;
constexpr double kAlertMessageInset = 12;
// Used for measuring as well as drawing; with two different fonts the height from TextBottom would
// not fit the wrapped message.
const Font kAlertMessageFont = Font::System(15);

}  // namespace

void AlertView::Draw(cairo_t* cr, Rect r) {
    StrokeRounded(cr, r, 8, Color::White(), 2);
    double y = kAlertTextTop;
    if (!title_.empty()) {
        TextDrawing::DrawFitted(cr, title_, Font::BoldSystem(18), Color::White(), {10, y, r.Width() - 20, 24},
                                Alignment::Center);
        y += kAlertTitleRow;
    }
    // The message gets the room down to 6 above the buttons, but at least 18. With a title, y is
    // 40; buttons starting at 100 then leave 100 - 40 - 6 = 54.
    const double buttonsTop = ButtonsTop(r.Height());
    if (!message_.empty()) {
        TextDrawing::DrawWrapped(
            cr, message_, kAlertMessageFont, Color::White(),
            {kAlertMessageInset, y, r.Width() - 2 * kAlertMessageInset, std::max(18.0, buttonsTop - y - 6)},
            Alignment::Center, 0, false);
    }
}

// Tells where the texts end for an alert of the given width, following the same steps as Draw. At
// width 284 the message wraps within 260; if it is 36 high and there is a title, the result is 12
// + 28 + 36 = 76.
double AlertView::TextBottom(double width) const {
    double bottom = kAlertTextTop + (title_.empty() ? 0 : kAlertTitleRow);
    if (!message_.empty())
        bottom += TextMetrics::Measure(message_, kAlertMessageFont, width - 2 * kAlertMessageInset).height;
    return bottom;
}

// The buttons are listed by their index from 0, not by a number from the screen print. Views the
// program added come between the texts and the buttons.
void AlertView::Describe(ScreenDescription& out) {
    out.Line("!! " + title_ + (message_.empty() ? "" : ": " + message_));
    for (const auto& view : ProgramViews()) out.Describe(*view, 1);
    std::string buttons = "  buttons:";
    for (int i = 0; i < NumberOfButtons(); ++i)
        buttons += " " + std::to_string(i) + ":[" + buttonTitles_[i] + "]";
    out.Line(buttons);
}

}  // namespace platform
