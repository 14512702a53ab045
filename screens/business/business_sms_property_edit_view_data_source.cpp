/*
 * Builds the rows of the SMS value form, each with a caption and a text field. Captions and
 * placeholders come from the screen's PropertyMessage, and the typed text comes from the screen's
 * own list. Each edit is written back at once, so a cell can be thrown away and built again
 * without losing input. The source holds the screen by plain pointer and must not be used after
 * it.
 */
#include "screens/business/business_sms_property_edit_view_data_source.h"

#include "appdata/app_settings.h"
#include "appdata/catalog_texts.h"
#include "screens/business/business_navigation.h"
#include "screens/business/business_sms_property_edit_view.h"
#include "screens/business/sms_parameters.h"
#include "uitoolkit/number_pad_done_button.h"

namespace application {

namespace views = kavrin::pova::orlen::catalog_texts::views;
namespace params = sms_parameters;

BusinessSmsPropertyEditViewDataSource::BusinessSmsPropertyEditViewDataSource(
    BusinessSmsPropertyEditView& owner)
    : owner_(&owner) {}

// The section is ignored, as the form has one list of parameters.
int BusinessSmsPropertyEditViewDataSource::NumberOfRowsInSection(platform::TableView&, int) {
    return owner_->RowCount();
}

// Every row gets a cell of its own: its field is bound to its row.
std::shared_ptr<platform::TableViewCell> BusinessSmsPropertyEditViewDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    (void)table.DequeueReusableCell(business_navigation::CellId());
    // A used cell would still carry the caption and field of its former row, with handlers writing
    // to that row's value.
    auto cell =
        std::make_shared<platform::TableViewCell>(platform::CellStyle::Value1, business_navigation::CellId());
    // Needs no null check as long as the table asks for counted rows: without a description
    // RowCount is 0.
    const auto& description = *owner_->PropertyMessage;
    auto caption = std::make_shared<platform::Label>(platform::Rect{10, 1, 140, 40});
    caption->SetFont(platform::Font::Named(kavrin::pova::orlen::AppSettings::Instance().BoldFontName(), 17));
    caption->SetBackgroundColor(platform::Color::Clear());
    caption->SetText(params::RowValue(description, path.row, views::kOptionCaption));
    // The caption goes in before the field; the tests look them up as subviews 0 and 1.
    cell->ContentView()->AddSubview(caption);

    auto field = std::make_shared<platform::TextField>();
    field->SetFrame({140, 10, 155, 25});
    field->SetContentHorizontalAlignment(platform::ContentHorizontalAlignment::Right);
    field->SetPlaceholder(params::RowValue(description, path.row, views::kOptionPlaceholder));
    // Restores what was typed earlier when the row comes back into sight.
    field->SetText(owner_->Value(path.row));
    auto* owner = owner_;
    const int row = path.row;
    // The handler belongs to this field, so the plain pointer is good whenever the field calls it;
    // a shared one would make a cycle.
    platform::TextField* raw = field.get();
    field->AddTarget(platform::ControlEvent::EditingChanged,
                     [owner, row, raw](platform::Object*) { owner->SetValue(row, raw->Text()); });
    // Weak for the same reason, but lockable, since SetActiveField is given a shared pointer.
    std::weak_ptr<platform::TextField> weak = field;
    field->AddTarget(platform::ControlEvent::EditingDidBegin, [weak](platform::Object*) {
        if (auto active = weak.lock())
            kavrin::pova::common::NumberPadDoneButton::Instance().SetActiveField(active);
    });
    cell->ContentView()->AddSubview(field);
    return cell;
}

}  // namespace application
