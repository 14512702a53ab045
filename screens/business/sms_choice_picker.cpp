/*
 * Runs the one-column picker for the choices of a parameter description. The source counts the
 * rows and the delegate gives their titles and values, so both must be made with the same
 * description. The chosen value is empty until Preselect or a user's choice sets it, so Preselect
 * has to run before the value is read.
 */
#include "screens/business/sms_choice_picker.h"

#include "appdata/catalog_texts.h"
#include "screens/business/sms_parameters.h"
#include "uitoolkit/number_pad_done_button.h"

namespace application {

namespace views = kavrin::pova::orlen::catalog_texts::views;
namespace params = sms_parameters;

BusinessSmsPropertyEditPickerDataSource::BusinessSmsPropertyEditPickerDataSource(
    std::shared_ptr<kavrin::net::NetXmlMessage> description)
    : description_(std::move(description)) {}

int BusinessSmsPropertyEditPickerDataSource::NumberOfComponentsInPickerView(platform::PickerView&) {
    return 1;
}

int BusinessSmsPropertyEditPickerDataSource::NumberOfRowsInComponent(platform::PickerView&, int) {
    return description_ ? params::RowCount(*description_) : 0;
}

BusinessSmsPropertyEditPickerDelegate::BusinessSmsPropertyEditPickerDelegate(
    std::shared_ptr<kavrin::net::NetXmlMessage> description)
    : description_(std::move(description)) {}

void BusinessSmsPropertyEditPickerDelegate::Preselect(platform::PickerView& picker) {
    if (!description_) return;
    const int rows = params::RowCount(*description_);
    if (rows == 0) return;
    // Row 0 stands when no row is marked. The first mark wins: with rows 1 and 3 marked, row 1 is
    // chosen.
    int chosen = 0;
    for (int row = 0; row < rows; ++row) {
        if (params::RowValue(*description_, row, views::kOptionDefault) == views::kOptionDefaultMark) {
            chosen = row;
            break;
        }
    }
    picker.SelectRow(chosen, 0, false);
    // Set here directly, so the value matches the shown row without waiting for DidSelectRow.
    selectedValue_ = params::RowValue(*description_, chosen, views::kOptionValue);
}

std::string BusinessSmsPropertyEditPickerDelegate::TitleForRow(platform::PickerView&, int row, int) {
    return description_ ? params::RowValue(*description_, row, views::kOptionLabel) : std::string();
}

void BusinessSmsPropertyEditPickerDelegate::DidSelectRow(platform::PickerView&, int row, int) {
    if (description_) selectedValue_ = params::RowValue(*description_, row, views::kOptionValue);
    // The keyboard is closed even when there is no description to take a value from.
    kavrin::pova::common::NumberPadDoneButton::Instance().DismissKeyboard();
}

}  // namespace application
