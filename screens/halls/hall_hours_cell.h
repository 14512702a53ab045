#pragma once

#include <memory>
#include <string>

#include "platform/graphics/font.h"
#include "platform/ui/controls.h"
#include "platform/ui/table_view.h"

namespace application {

// The opening-hours row of a hall. With the telephone button, the caption stands beside the
// button on the row's first line and the hours on lines of their own under both, at full width,
// so that the button hides none of them; without it, the row is a plain caption-and-value row.
class HallHoursCell : public platform::TableViewCell {
public:
    static constexpr platform::Rect kCallButtonFrame{150, 1, 29, 29};
    // The button's line: the button and a point above and below it.
    static constexpr double kFirstLineHeight = 31;
    static constexpr double kBottomPadding = 5;
    static constexpr double kSideMargin = 10;

    HallHoursCell(std::string reuseIdentifier, const std::string& hours, int maxLines);

    // Puts the button at its frame.
    void SetCallButton(std::shared_ptr<platform::Button> button);
    // The height of a row with the button, for the hours in a table of the width.
    static double HeightWithButton(const std::string& hours, int maxLines, double tableWidth);
    static platform::Font HoursFont() { return platform::Font::System(17); }

    void LayoutSubviews() override;

private:
    std::shared_ptr<platform::Button> call_;
};

}  // namespace application
