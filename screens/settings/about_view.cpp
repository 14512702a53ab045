/*
 * Sets up two about screens: one that adds only its title, and one that fills a table with four
 * fixed, styled rows. The table's source builds each cell on first request from the settings' font
 * and title and the fixed texts, and afterwards returns a reused cell unchanged.
 */
#include "screens/settings/about_view.h"

#include <string>

#include "appdata/app_settings.h"
#include "platform/graphics/font.h"
#include "screens/settings/texts.h"

namespace application {

namespace texts = settings_texts;
using kavrin::pova::orlen::AppSettings;

AboutView::AboutView() : ViewController("AboutView") {
    SetTitle(std::string(texts::kAboutTitle));
}

AboutTextStyleView::AboutTextStyleView() : ViewController("AboutTextStyleView") {}

void AboutTextStyleView::ViewDidLoad() {
    SetTitle(std::string(texts::kAboutTitle));
    ViewController::ViewDidLoad();
    // The rows are for reading only: the source handles no selection, so taps must not highlight
    // them.
    tableView->SetAllowsSelection(false);
    tableView->SetAllowsSelectionDuringEditing(false);
    tableView->SetSource(std::make_shared<AboutTextStyleViewDataSource>());
}

int AboutTextStyleViewDataSource::NumberOfSectionsInTableView(platform::TableView&) {
    return 1;
}

int AboutTextStyleViewDataSource::NumberOfRowsInSection(platform::TableView&, int) {
    return 4;
}

std::shared_ptr<platform::TableViewCell> AboutTextStyleViewDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    // The identifier is unique to the row, ending in "0-2" for section 0, row 2. A reused cell
    // therefore already holds the right content and can be returned as it is. With one shared
    // identifier, the labels added to row 0 could turn up in another row.
    const std::string identifier =
        std::string(texts::kListCellId) + std::to_string(path.section) + "-" + std::to_string(path.row);
    const std::string fontName = AppSettings::Instance().FontName();
    auto cell = table.DequeueReusableCell(identifier);
    if (cell) return cell;
    cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Default, identifier);
    auto& label = *cell->TextLabel();
    label.SetFont(platform::Font::Named(fontName, platform::Font::kSystemFontSize));
    switch (path.row) {
        case 0: {
            auto blank = std::make_shared<platform::Label>(platform::Rect{20, 20, 200, 50});
            blank->SetFont(platform::Font::Named(fontName, platform::Font::kLabelFontSize));
            auto name = std::make_shared<platform::Label>(platform::Rect{20, 16, 200, 50});
            name->SetFont(platform::Font::Named(fontName, 24));
            name->SetText(AppSettings::Instance().AppTitle());
            cell->ContentView()->AddSubview(blank);
            cell->ContentView()->AddSubview(name);
            // The title stands in the added 24-point label, so the cell's own label is left empty.
            label.SetText("");
            label.SetFrame({0, 0, 200, 50});
            break;
        }
        case 1:
            label.SetText(std::string(texts::kAboutRow1));
            break;
        case 2:
            label.SetText(std::string(texts::kAboutRow2));
            label.SetNumberOfLines(2);
            break;
        // Stands for row 3, the last of the four rows.
        default:
            label.SetNumberOfLines(2);
            label.SetText(std::string(texts::kAboutRow3));
            label.SetFrame({0, 0, 200, 50});
            break;
    }
    return cell;
}

double AboutTextStyleViewDataSource::HeightForRowAtIndexPath(platform::TableView&,
                                                             const platform::IndexPath& path) {
    // Row 0 is taller because it carries the large title.
    return path.row == 0 ? 80 : 60;
}

}  // namespace application
