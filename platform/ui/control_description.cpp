// What the screen print shows of the platform's controls: one line each, with a number on
// what a person can act on.
#include <cstdio>
#include <vector>

#include "platform/runtime/dispatch.h"
#include "platform/ui/controls.h"
#include "platform/ui/screen_description.h"

namespace platform {

namespace {

// %g drops trailing zeros, so whole sizes read "320x480" and others "20.5x10".
std::string Size2(Size size) {
    char text[64];
    std::snprintf(text, sizeof text, "%gx%g", size.width, size.height);
    return text;
}

// Stands in for the title of a button that has none. Custom and rounded buttons share the default.
std::string DescribedKindTitle(ButtonKind kind) {
    switch (kind) {
        case ButtonKind::DetailDisclosure:
            return ">";
        case ButtonKind::InfoLight:
        case ButtonKind::InfoDark:
            return "i";
        case ButtonKind::ContactAdd:
            return "+";
        default:
            return "(button)";
    }
}

}  // namespace

void Label::Describe(ScreenDescription& out) {
    if (!text_.empty()) out.Line(text_);
}

void ImageView::Describe(ScreenDescription& out) {
    if (!image_) return;
    std::string name = image_->Name();
    out.Line("picture " + (name.empty() ? "" : name + " ") + Size2(image_->GetSize()));
}

void Button::Describe(ScreenDescription& out) {
    std::string title = DescribedTitle();
    std::string shown = title.empty() ? DescribedKindTitle(kind_) : title;
    out.Line(std::to_string(out.Number(*this, title)) + ": [" + shown + "]" +
             (Enabled() ? "" : " (disabled)"));
}

void TextField::Describe(ScreenDescription& out) {
    // One star for each decoded element, the same count TextField::Draw uses for its dots, so the
    // print and the picture agree.
    std::string shown = secure_ ? std::string(TextMetrics::Decode(text_).size(), '*') : text_;
    std::string text = shown.empty() ? "(" + placeholder_ + ")" : ScreenDescription::Quote(shown);
    // For a secure field this is the row of stars, so the typed text does not reach the print as a
    // name either.
    std::string name = shown.empty() ? placeholder_ : shown;
    out.Line(std::to_string(out.Number(*this, name)) + ": field " + text + (IsEditing() ? " |" : "") +
             (ShowsClearButton() ? " (x)" : ""));
}

void TextView::Describe(ScreenDescription& out) {
    out.Line(std::to_string(out.Number(*this, text_)) + ": text " + ScreenDescription::Quote(text_) +
             (IsFirstResponder() ? " |" : ""));
    // Links are listed by index from 0 on a second line, which is left out when there are none.
    auto links = Links();
    if (links.empty()) return;
    std::string line = "links:";
    for (std::size_t i = 0; i < links.size(); ++i)
        line += " " + std::to_string(i) + ":[" + links[i].text + "]";
    out.Line("  " + line);
}

void Switch::Describe(ScreenDescription& out) {
    out.Line(std::to_string(out.Number(*this, {})) + ": switch " + (on_ ? "on" : "off"));
}

// The number goes under the selected segment's title. With the first of two selected the line
// reads like "3: segments <Day> Week".
void SegmentedControl::Describe(ScreenDescription& out) {
    std::string text = std::to_string(out.Number(*this, TitleForSegment(selected_))) + ": segments";
    for (int i = 0; i < NumberOfSegments(); ++i) {
        text += i == selected_ ? " <" + titles_[i] + ">" : " " + titles_[i];
    }
    out.Line(text);
}

void PickerView::Describe(ScreenDescription& out) {
    // Collected outside the guarded call so that the picker's own line, with its number, can be
    // written ahead of the wheel lines. Two wheels, the second without a selection, give "2:
    // picker | Red | -" and then "wheel 0: <Red> Blue" and so on.
    std::string wheels;
    std::vector<std::string> rows;
    GuardedCall("picker", [&] {
        for (int c = 0; c < NumberOfComponents(); ++c) {
            int selected = SelectedRowInComponent(c);
            wheels += " | " + (selected < 0 ? std::string("-") : TitleForRow(selected, c));
            std::string line = "wheel " + std::to_string(c) + ":";
            for (int row = 0; row < NumberOfRowsInComponent(c); ++row) {
                std::string title = TitleForRow(row, c);
                line += row == selected ? " <" + title + ">" : " " + title;
            }
            // Added only once the wheel's rows are complete, so an exception while reading titles
            // leaves no half-built line.
            rows.push_back(std::move(line));
        }
    });
    out.Line(std::to_string(out.Number(*this, {})) + ": picker" + wheels);
    for (const auto& line : rows) out.Line("  " + line);
}

void SearchBar::Describe(ScreenDescription& out) {
    std::string text = text_.empty() ? "(" + placeholder_ + ")" : ScreenDescription::Quote(text_);
    std::string line = std::to_string(out.Number(*this, text_.empty() ? placeholder_ : text_)) + ": search " +
                       text + (IsFirstResponder() ? " |" : "");
    // The cancel button gets its own number on the same line, after the field's: "4: search (Find)
    // | 5:[Cancel]".
    if (showsCancel_) {
        const std::string title = cancelButton_->CurrentTitle();
        line += " " + std::to_string(out.Number(*cancelButton_, title)) + ":[" + title + "]";
    }
    out.Line(line);
}

void ActivityIndicatorView::Describe(ScreenDescription& out) {
    if (animating_) out.Line("(busy)");
}

void ProgressView::Describe(ScreenDescription& out) {
    // Adding 0.5 before the cast rounds to the nearest percent: 0.346 gives 35.1 and prints 35.
    out.Line("progress " + std::to_string(static_cast<int>(progress_ * 100 + 0.5f)) + "%");
}

}  // namespace platform
