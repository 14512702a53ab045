/*
 * Sends an SMS command built from a typed number and a value picked from a list. ViewDidLoad
 * copies the texts, template, recipient and condition out of PropertyMessage, then wires the
 * picker and the field. Confirm checks the number first and composes and sends when it passes; a
 * number that does not pass leaves the screen open. PropertyMessage must be set before the view
 * loads.
 */
#include "screens/business/business_sms_property_edit_picker_view.h"

#include "appdata/app_settings.h"
#include "appdata/catalog_texts.h"
#include "platform/ui/navigation.h"
#include "screens/business/business_accept_type_action.h"
#include "screens/business/sms_choice_picker.h"
#include "screens/business/sms_parameters.h"
#include "screens/business/texts.h"
#include "uitoolkit/message_helper.h"
#include "uitoolkit/number_pad_done_button.h"

namespace application {

namespace views = kavrin::pova::orlen::catalog_texts::views;
namespace params = sms_parameters;
namespace texts = business_texts;
namespace common = kavrin::pova::common;

BusinessSmsPropertyEditPickerView::BusinessSmsPropertyEditPickerView()
    : ViewController("BusinessSmsPropertyEditPickerView") {}
BusinessSmsPropertyEditPickerView::~BusinessSmsPropertyEditPickerView() = default;

void BusinessSmsPropertyEditPickerView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    common::NumberPadDoneButton::Instance().SetKeyboardView(nullptr);
    auto confirm = std::make_shared<platform::BarButtonItem>(std::string(texts::kConfirmButton));
    confirm->Clicked().Connect([this](platform::Object*) { Confirm(); });
    GetNavigationItem()->SetRightBarButtonItem(confirm);
    if (PropertyMessage) {
        SetTitle(params::Field(*PropertyMessage, views::kOptionTitle));
        lblMsisdnName->SetText(params::Field(*PropertyMessage, views::kOptionCaption));
        edtMsisdn->SetPlaceholder(params::Field(*PropertyMessage, views::kOptionPlaceholder));
        CommandTemplate = params::Field(*PropertyMessage, views::kOptionTemplate);
        SmsNumber = params::Field(*PropertyMessage, views::kOptionSmsNumber);
        Condition = params::Field(*PropertyMessage, views::kOptionCondition);
    }
    edtMsisdn->SetTextColor(kavrin::pova::orlen::AppSettings::Instance().DetailTextColor());
    // Kept in a member because Confirm asks it for the choice. It gets the same description as the
    // data source, so both speak of the same rows.
    delegate_ = std::make_shared<BusinessSmsPropertyEditPickerDelegate>(PropertyMessage);
    pickerSelectNumber->SetDataSource(
        std::make_shared<BusinessSmsPropertyEditPickerDataSource>(PropertyMessage));
    pickerSelectNumber->SetDelegate(delegate_);
    delegate_->Preselect(*pickerSelectNumber);
    Action = std::make_shared<BusinessAcceptTypeAction>(*this);
    // The handler is stored with the field itself; a shared pointer in it would make a cycle and
    // keep the field alive.
    std::weak_ptr<platform::TextField> weak = edtMsisdn;
    edtMsisdn->AddTarget(platform::ControlEvent::EditingDidBegin, [weak](platform::Object*) {
        if (auto field = weak.lock()) common::NumberPadDoneButton::Instance().SetActiveField(field);
    });
}

void BusinessSmsPropertyEditPickerView::Confirm() {
    if (!Action || !delegate_) return;
    const auto verdict = params::Check(edtMsisdn->Text(), Condition);
    // The condition itself cannot be understood, so the user has nothing to correct: no alert is
    // shown and nothing is sent.
    if (verdict == params::Verdict::Malformed) return;
    if (verdict == params::Verdict::Refused) {
        common::MessageHelper::Show(texts::kAcceptTitle, texts::kNumberRefused, texts::kOkButton);
        return;
    }
    // The choice and the number are read at this moment and stay in the public members after
    // sending.
    SelectedValue = delegate_->SelectedValue();
    Number = edtMsisdn->Text();
    // The number comes first and the choice second: "QQHM{#1#}#{#2#}" with 13912345678 and 3 gives
    // "QQHM13912345678#3". The composed record goes to the Action, while the screen's own Business
    // pointer is left alone.
    Action->Business =
        params::CommandRecord(Business, params::Compose(CommandTemplate, Number, SelectedValue), SmsNumber);
    Action->SendBySms();
    if (auto* navigation = GetNavigationController()) navigation->PopViewController(false);
}

}  // namespace application
