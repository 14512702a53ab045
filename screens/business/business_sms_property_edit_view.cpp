/*
 * Collects the values of an SMS command in a table of fields and sends the finished command. The
 * typed text lives in values_, one string per row: the data source writes it through SetValue and
 * reads it back through Value when a cell is made. Confirm works on these strings and not on the
 * cells, checks them all, and then composes, sends and pops the screen. PropertyMessage must be
 * set before the view loads, because the number of rows comes from it.
 */
#include "screens/business/business_sms_property_edit_view.h"

#include <optional>

#include "appdata/catalog_texts.h"
#include "platform/ui/navigation.h"
#include "screens/business/business_accept_type_action.h"
#include "screens/business/business_sms_property_edit_view_data_source.h"
#include "screens/business/sms_parameters.h"
#include "screens/business/texts.h"
#include "uitoolkit/message_helper.h"
#include "uitoolkit/number_pad_done_button.h"

namespace application {

namespace views = kavrin::pova::orlen::catalog_texts::views;
namespace params = sms_parameters;
namespace texts = business_texts;
namespace common = kavrin::pova::common;

BusinessSmsPropertyEditView::BusinessSmsPropertyEditView() : ViewController("BusinessSmsPropertyEditView") {}
BusinessSmsPropertyEditView::~BusinessSmsPropertyEditView() = default;

void BusinessSmsPropertyEditView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    common::NumberPadDoneButton::Instance().SetKeyboardView(nullptr);
    auto confirm = std::make_shared<platform::BarButtonItem>(std::string(texts::kConfirmButton));
    confirm->Clicked().Connect([this](platform::Object*) { Confirm(); });
    GetNavigationItem()->SetRightBarButtonItem(confirm);
    if (PropertyMessage) {
        SetTitle(params::Field(*PropertyMessage, views::kOptionTitle));
        CommandTemplate = params::Field(*PropertyMessage, views::kOptionTemplate);
        SmsNumber = params::Field(*PropertyMessage, views::kOptionSmsNumber);
    }
    tableView->SetAllowsSelection(false);
    tableView->SetAllowsSelectionDuringEditing(false);
    // One empty string per row, made before the source is attached because its cells read Value.
    // SetValue does not grow the list, so without this step typed text would be dropped. Loading
    // the view again clears what was typed.
    values_.assign(static_cast<std::size_t>(RowCount()), std::string());
    tableView->SetSource(std::make_shared<BusinessSmsPropertyEditViewDataSource>(*this));
    Action = std::make_shared<BusinessAcceptTypeAction>(*this);
}

int BusinessSmsPropertyEditView::RowCount() const {
    return PropertyMessage ? params::RowCount(*PropertyMessage) : 0;
}

// A row outside the list gives an empty string. It is static because the method returns a
// reference, which must outlive the call.
const std::string& BusinessSmsPropertyEditView::Value(int row) const {
    static const std::string kNone;
    return row >= 0 && static_cast<std::size_t>(row) < values_.size() ? values_[static_cast<std::size_t>(row)]
                                                                      : kNone;
}

// Text for a row outside the list is ignored: with two rows, row 2 has no effect.
void BusinessSmsPropertyEditView::SetValue(int row, std::string value) {
    if (row >= 0 && static_cast<std::size_t>(row) < values_.size())
        values_[static_cast<std::size_t>(row)] = std::move(value);
}

void BusinessSmsPropertyEditView::Confirm() {
    if (!PropertyMessage || !Action) return;
    const int rows = RowCount();
    // Rows are checked from the top and the first failure ends Confirm, so nothing is composed
    // until every row has passed.
    for (int row = 0; row < rows; ++row) {
        const auto verdict =
            params::Check(Value(row), params::RowValue(*PropertyMessage, row, views::kOptionCondition));
        // A condition that cannot be understood, such as "between1|2", stops the sending without
        // an alert and leaves the form open.
        if (verdict == params::Verdict::Malformed) return;
        if (verdict == params::Verdict::Refused) {
            const std::string caption = params::RowValue(*PropertyMessage, row, views::kOptionCaption);
            // The caption tells the user which row to correct; a row without one gets a general
            // text.
            common::MessageHelper::Show(texts::kAcceptTitle,
                                        caption.empty() ? std::string(texts::kValueRefusedNoCaption)
                                                        : std::string(texts::kValueRefusedPrefix) + caption,
                                        texts::kOkButton);
            return;
        }
    }
    // No value means that the row does not exist, while an empty string means that it was left
    // blank. With one row, "A{#1#}B{#2#}" and "1" give "A1B". Rows from the third on are checked
    // above but have no place in the command.
    const auto first = rows > 0 ? std::optional<std::string>(Value(0)) : std::nullopt;
    const auto second = rows > 1 ? std::optional<std::string>(Value(1)) : std::nullopt;
    Action->Business =
        params::CommandRecord(Business, params::Compose(CommandTemplate, first, second), SmsNumber);
    Action->SendBySms();
    if (auto* navigation = GetNavigationController()) navigation->PopViewController(false);
}

}  // namespace application
