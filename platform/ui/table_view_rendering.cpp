// How tables and their cells look in the screen picture and read in the screen print.
#include <cairo.h>

#include "platform/graphics/drawing.h"
#include "platform/graphics/text_drawing.h"
#include "platform/runtime/dispatch.h"
#include "platform/ui/cell_accessory_mark.h"
#include "platform/ui/screen_description.h"
#include "platform/ui/table_view.h"

namespace platform {

using namespace drawing;

// Paints in layers, each over the one before: white ground, selection tint, separator. The
// separator comes last so that a selected row keeps its line.
void TableViewCell::Draw(cairo_t* cr, Rect r) {
    // Cells draw on white unless told otherwise.
    if (BackgroundColor().alpha <= 0) FillRect(cr, r, Color::White());
    // The highlight counts as much as the selection, so a row is tinted under a finger before it
    // is chosen. Any style other than None and Gray gets the blue.
    if ((selected_ || highlighted_) && selectionStyle_ != CellSelectionStyle::None) {
        FillRect(
            cr, r,
            selectionStyle_ == CellSelectionStyle::Gray ? Color::LightGray() : Color::FromRgb(80, 140, 230));
    }
    // A cell outside a table has no separator style to ask for and draws no line. In a cell 44
    // high the line fills y 43 to 44, starting at x 10, or at x 0 in a grouped table.
    if (table_ && table_->SeparatorStyle() != TableSeparatorStyle::None) {
        FillRect(cr, {table_->Style() == TableStyle::Grouped ? 0.0 : 10.0, r.Height() - 1, r.Width(), 1},
                 Color::FromRgb(224, 224, 224));
    }
}

// The marks are placed from the right edge and the middle height, so they stay put when the row's
// width changes. In a 320 by 44 area the checkmark runs from (294, 22) down to (300, 28) and up to
// (310, 15).
void TableViewCell::AccessoryMark::Draw(cairo_t* cr, Rect r) {
    switch (kind_) {
        case CellAccessory::DisclosureIndicator:
            DrawChevron(cr, r.Width() - 16, r.Height() / 2, 5, Color::Gray());
            break;
        case CellAccessory::DetailDisclosureButton:
            DrawDetailDisclosure(cr, {r.Width() - 36, r.Height() / 2 - 15, 30, 30});
            break;
        case CellAccessory::Checkmark:
            SetColor(cr, Color::FromRgb(50, 79, 133));
            cairo_set_line_width(cr, 2.5);
            cairo_move_to(cr, r.Width() - 26, r.Height() / 2);
            cairo_line_to(cr, r.Width() - 20, r.Height() / 2 + 6);
            cairo_line_to(cr, r.Width() - 10, r.Height() / 2 - 7);
            cairo_stroke(cr);
            break;
        case CellAccessory::None:
            break;
    }
}

// Reads only the content subviews that are not built in, then the accessory view. The row's own
// text is printed by TableView::Describe, which calls this for what else the cell holds.
void TableViewCell::Describe(ScreenDescription& out) {
    for (const auto& subview : contentView_->Subviews()) {
        if (!IsBuiltInView(subview.get())) out.Describe(*subview);
    }
    if (accessoryView_) out.Describe(*accessoryView_);
}

void TableView::Draw(cairo_t* cr, Rect r) {
    if (BackgroundColor().alpha <= 0)
        FillRect(cr, r, style_ == TableStyle::Grouped ? Color::FromRgb(197, 204, 212) : Color::White());
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, r.Width(), r.Height());
    cairo_clip(cr);
    // From here on drawing is in content coordinates: with the table scrolled to 100, a header at
    // y 120 appears at y 20. The clip is set before the shift, so it stays on the visible area.
    cairo_translate(cr, -Bounds().X(), -Bounds().Y());
    GuardedCall("layout", [&] {
        LayoutIfNeeded();
        for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
            const std::string& title = sections_[s].title;
            // A section with an entry in headers_ gets no drawn title, or the title would be
            // painted as well as that header.
            if (title.empty() || headers_.count(s)) continue;
            Rect h = RectForHeaderInSection(s);
            if (h.IsEmpty()) continue;
            if (style_ == TableStyle::Plain) {
                FillRect(cr, h, Color::FromRgb(150, 160, 175));
                TextDrawing::DrawFitted(cr, title, Font::BoldSystem(16), Color::White(),
                                        {h.X() + 10, h.Y(), h.Width() - 20, h.Height()}, Alignment::Left);
            } else {
                TextDrawing::DrawFitted(cr, title, Font::BoldSystem(16), Color::FromRgb(76, 86, 108),
                                        {h.X() + 20, h.Y(), h.Width() - 40, h.Height()}, Alignment::Left);
            }
        }
    });
    // Ends the clip and the scroll shift, so the section index below stays fixed while the rows
    // move.
    cairo_restore(cr);
    if (!indexTitles_.empty()) {
        // The section index down the right edge, over the rows.
        double step = std::min(r.Height() / static_cast<double>(indexTitles_.size()), 16.0);
        // Centres the entries when they do not fill the height. With 26 titles in 480 the step is
        // capped at 16 and y starts at 32; with 40 titles the step shrinks to 12 and y starts at
        // 0.
        double y = (r.Height() - step * static_cast<double>(indexTitles_.size())) / 2;
        for (const auto& title : indexTitles_) {
            TextDrawing::DrawFitted(cr, title, Font::BoldSystem(11), Color::FromRgb(110, 120, 135),
                                    {r.Width() - 16, y, 16, step}, Alignment::Center);
            y += step;
        }
    }
}

void TableView::Describe(ScreenDescription& out) {
    // Layout comes before any question about visible rows, so the print speaks of the rows as they
    // are now.
    GuardedCall("layout", [&] { LayoutIfNeeded(); });
    out.Line(std::to_string(out.Number(*this, {})) + ": table");
    if (!indexTitles_.empty()) {
        std::string line = "index:";
        for (const auto& title : indexTitles_) line += " " + title;
        out.Line("  " + line);
    }
    auto paths = IndexPathsForVisibleRows();
    int total = 0;
    for (const auto& section : sections_) total += static_cast<int>(section.rowTops.size());
    // Counts the rows in front of a path across sections. With sections of 3 and 5 rows, section 1
    // row 2 has 3 + 2 = 5 before it, and 8 - 5 - 1 = 2 after it if it is the last visible one.
    auto before = [&](const IndexPath& path) {
        int count = 0;
        for (int s = 0; s < path.section; ++s) count += static_cast<int>(sections_[s].rowTops.size());
        return count + path.row;
    };
    if (!paths.empty() && before(paths.front()) > 0)
        out.Line("  (" + std::to_string(before(paths.front())) + " more rows above)");
    bool selects = SelectsRowsNow();
    int section = -1;
    for (const auto& path : paths) {
        // Starting from -1 makes the first visible row print its section's heading, even when the
        // section began further up. A section without a visible row gets no heading.
        if (path.section != section) {
            section = path.section;
            if (auto header = HeaderView(section)) {
                out.Describe(*header, 1);
            } else {
                std::string title = HeaderTitle(section);
                out.Line("  -- " + (title.empty() ? "section " + std::to_string(section + 1) : title) +
                         " --");
            }
        }
        auto cell = CellForRowAtIndexPath(path);
        std::string name = cell->UsedTextLabel() ? cell->UsedTextLabel()->Text() : std::string();
        std::string text = cell->RowText();
        if (cell->Accessory() == CellAccessory::DisclosureIndicator) text += " >";
        if (cell->Accessory() == CellAccessory::DetailDisclosureButton) text += " (>)";
        if (cell->Accessory() == CellAccessory::Checkmark) text += " (v)";
        if (IndexPathForSelectedRow() == path) text += " (selected)";
        // The row takes its number before its cell is described. When rows cannot be selected now,
        // a dash stands there and no number is used up.
        std::string mark =
            selects ? std::to_string(out.NumberRow(*this, path.section, path.row, *cell, name)) + ":" : "-";
        out.Line("  " + mark + " " + text);
        out.Describe(*cell, 2);
        // The footer follows the section's last row, so it is left out while that row is out of
        // sight.
        if (auto footer = FooterView(path.section);
            footer && path.row == NumberOfRowsInSection(path.section) - 1) {
            out.Describe(*footer, 2);
        }
    }
    if (!paths.empty()) {
        int after = total - before(paths.back()) - 1;
        if (after > 0) out.Line("  (" + std::to_string(after) + " more rows below)");
    }
}

}  // namespace platform
