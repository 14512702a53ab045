/*
 * Fills the alert with a two-row table and turns a tap on a row into the session's login mode. The
 * view creates the table and hands it a data source that points back at the view. That source
 * marks the row matching the stored mode while cells are built, and on a tap it moves the mark,
 * stores the mode and dismisses the alert.
 */
#include "screens/shell/login_mode_alert_view.h"

#include <string>

#include "appdata/session_hub.h"
#include "screens/shell/texts.h"

namespace application {

namespace orlen = kavrin::pova::orlen;

namespace {

// Row 0 stands for mode 1, row 1 for mode 0.
orlen::LoginKind ModeOfRow(int row) {
    return row == 0 ? orlen::LoginKind::ServicePassword : orlen::LoginKind::RandomCode;
}

}  // namespace

LoginModeAlertView::LoginModeAlertView()
    : table_(std::make_shared<platform::TableView>(platform::Rect{-18, -20, 320, 100},
                                                   platform::TableStyle::Grouped)) {
    table_->SetBackgroundColor(platform::Color::Clear());
    table_->SetSource(std::make_shared<LoginModeAlertDataSource>(*this));
    AddSubview(table_);
}

int LoginModeAlertDataSource::NumberOfRowsInSection(platform::TableView&, int) {
    return 2;
}

std::shared_ptr<platform::TableViewCell> LoginModeAlertDataSource::CellForRowAtIndexPath(
    platform::TableView&, const platform::IndexPath& path) {
    auto cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Default,
                                                          std::string(shell_texts::kLoginModeCellId));
    const orlen::LoginKind mode = ModeOfRow(path.row);
    cell->TextLabel()->SetText(orlen::EnumTextHelper::LoginModeText(static_cast<std::int32_t>(mode)));
    // The mark comes from the session, and remembering its path here lets a later tap find the
    // cell to clear.
    if (orlen::SessionHub::Instance().LoginMode() == mode) {
        cell->SetAccessory(platform::CellAccessory::Checkmark);
        checked_ = path;
    }
    return cell;
}

void LoginModeAlertDataSource::DidSelectRowAtIndexPath(platform::TableView& table,
                                                       const platform::IndexPath& path) {
    // Clearing comes before marking, so tapping the row already checked ends with its checkmark
    // on.
    if (auto previous = table.CellForRowAtIndexPath(checked_))
        previous->SetAccessory(platform::CellAccessory::None);
    checked_ = path;
    if (auto chosen = table.CellForRowAtIndexPath(path))
        chosen->SetAccessory(platform::CellAccessory::Checkmark);
    // The mode is stored before the dismissal, so a Dismissed listener already reads the new one.
    orlen::SessionHub::Instance().SetLoginMode(ModeOfRow(path.row));
    owner_->DismissWithClickedButtonIndex(0, true);
}

}  // namespace application
