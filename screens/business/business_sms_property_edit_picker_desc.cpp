/*
 * Lets the user pick one value from a list and sends it as an SMS command. ViewDidLoad reads the
 * texts and the template from PropertyMessage, wires the picker and makes the Action; Confirm
 * takes the choice from the delegate, composes the command, sends it and leaves the screen.
 * PropertyMessage must be set before the view loads.
 */
#include "screens/business/business_sms_property_edit_picker_desc.h"

#include "appdata/app_settings.h"
#include "appdata/catalog_texts.h"
#include "platform/ui/navigation.h"
#include "screens/business/business_accept_type_action.h"
#include "screens/business/sms_choice_picker.h"
#include "screens/business/sms_parameters.h"
#include "screens/business/texts.h"
#include "uitoolkit/number_pad_done_button.h"

namespace application {

namespace views = kavrin::pova::orlen::catalog_texts::views;
namespace params = sms_parameters;
namespace texts = business_texts;
namespace common = kavrin::pova::common;

BusinessSmsPropertyEditPickerDesc::BusinessSmsPropertyEditPickerDesc()
    : ViewController("BusinessSmsPropertyEditPickerDesc") {}
BusinessSmsPropertyEditPickerDesc::~BusinessSmsPropertyEditPickerDesc() = default;

void BusinessSmsPropertyEditPickerDesc::ViewDidLoad() {
    ViewController::ViewDidLoad();
    common::NumberPadDoneButton::Instance().SetKeyboardView(nullptr);
    auto confirm = std::make_shared<platform::BarButtonItem>(std::string(texts::kConfirmButton));
    confirm->Clicked().Connect([this](platform::Object*) { Confirm(); });
    GetNavigationItem()->SetRightBarButtonItem(confirm);
    // Without a description the texts and the template stay as they were, but the picker objects
    // and the Action are still made.
    if (PropertyMessage) {
        SetTitle(params::Field(*PropertyMessage, views::kOptionTitle));
        lblTitle->SetText(params::Field(*PropertyMessage, views::kOptionChoiceTitle));
        lblDesc->SetText(params::Field(*PropertyMessage, views::kOptionDescription));
        CommandTemplate = params::Field(*PropertyMessage, views::kOptionTemplate);
    }
    delegate_ = std::make_shared<BusinessSmsPropertyEditPickerDelegate>(PropertyMessage);
    packerSelectData->SetDataSource(
        std::make_shared<BusinessSmsPropertyEditPickerDataSource>(PropertyMessage));
    packerSelectData->SetDelegate(delegate_);
    // Runs once, after the data source and the delegate are in place, so later requests for titles
    // cannot move the user's choice.
    delegate_->Preselect(*packerSelectData);
    Action = std::make_shared<BusinessAcceptTypeAction>(*this);
    lblDesc->SetFont(platform::Font::Named(kavrin::pova::orlen::AppSettings::Instance().FontName(), 14));
    scrollView->SetContentSize({320, 160});
}

// The described picker always sends to the default number.
void BusinessSmsPropertyEditPickerDesc::Confirm() {
    // Both are made in ViewDidLoad, so a call before the view has loaded does nothing.
    if (!Action || !delegate_) return;
    // The choice is the first value and there is no second: "KT{#1#}" with V1 gives "KTV1". The
    // empty last argument is what selects the default number, so a number in the description is
    // not used.
    Action->Business = params::CommandRecord(
        Business, params::Compose(CommandTemplate, delegate_->SelectedValue(), std::nullopt), "");
    Action->SendBySms();
    if (auto* navigation = GetNavigationController()) navigation->PopViewController(false);
}

}  // namespace application
