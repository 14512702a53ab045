/*
 * Fills a caption-and-value row with the hours and, once a button is set, puts its own frames over
 * those of the base layout. HeightWithButton and LayoutSubviews share the margins, so a change to
 * one must reach the other, or the hours no longer fit their row.
 */
#include "screens/halls/hall_hours_cell.h"

#include <algorithm>

#include "screens/halls/texts.h"

namespace application {

HallHoursCell::HallHoursCell(std::string reuseIdentifier, const std::string& hours, int maxLines)
    : TableViewCell(platform::CellStyle::Value1, std::move(reuseIdentifier)) {
    TextLabel()->SetText(std::string(halls_texts::kHoursLabel));
    auto& detail = *DetailTextLabel();
    detail.SetFont(HoursFont());
    detail.SetText(hours);
    detail.SetNumberOfLines(maxLines);
    detail.SetLineBreakMode(platform::LineBreak::WordWrap);
}

void HallHoursCell::SetCallButton(std::shared_ptr<platform::Button> button) {
    // Null takes the old button away and leaves the row to the base layout.
    if (call_) call_->RemoveFromSuperview();
    call_ = std::move(button);
    if (call_) {
        call_->SetFrame(kCallButtonFrame);
        ContentView()->AddSubview(call_);
    }
    LayoutSubviews();
}

double HallHoursCell::HeightWithButton(const std::string& hours, int maxLines, double tableWidth) {
    const double width = std::max(0.0, tableWidth - 2 * kSideMargin);
    const auto size =
        platform::TextMetrics::Measure(hours, HoursFont(), width, maxLines, platform::LineBreak::WordWrap);
    // Hours measured 40 high give 31 + 40 + 5 = 76, from which LayoutSubviews gets the 40 back.
    return kFirstLineHeight + size.height + kBottomPadding;
}

void HallHoursCell::LayoutSubviews() {
    TableViewCell::LayoutSubviews();
    if (!call_) return;
    const double width = ContentView()->Frame().Width();
    const double height = Frame().Height();
    auto& caption = *TextLabel();
    // The base layout's caption width is cut to at most 150 - 2 * 10 = 130, ending 10 short of the
    // button.
    caption.SetFrame({kSideMargin, 0,
                      std::min(caption.Frame().Width(), kCallButtonFrame.X() - 2 * kSideMargin),
                      kFirstLineHeight});
    DetailTextLabel()->SetFrame({kSideMargin, kFirstLineHeight, std::max(0.0, width - 2 * kSideMargin),
                                 std::max(0.0, height - kFirstLineHeight - kBottomPadding)});
}

}  // namespace application
