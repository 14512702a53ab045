/*
 * Shows the two ways to subscribe and starts the chosen one. The table's buttons call
 * ChannelTapped, which checks that the business offers the channel before it runs the action, and
 * otherwise shows a message.
 */
#include "screens/business/business_select_accept_type_view.h"

#include <string>

#include "screens/business/business_accept_action.h"
#include "screens/business/business_select_accept_type_view_source.h"
#include "screens/business/texts.h"
#include "uitoolkit/message_helper.h"

namespace application {

namespace texts = business_texts;
using kavrin::pova::common::MessageHelper;

BusinessSelectAcceptTypeView::BusinessSelectAcceptTypeView()
    : ViewController("BusinessSelectAcceptTypeView") {}

void BusinessSelectAcceptTypeView::ViewDidLoad() {
    SetTitle(std::string(texts::kChannelTitle));
    // The buttons inside the rows do the work, so tapping a row itself selects nothing.
    tableView->SetAllowsSelection(false);
    tableView->SetAllowsSelectionDuringEditing(false);
    tableView->SetSource(std::make_shared<BusinessSelectAcceptTypeViewSource>(*this));
    ViewController::ViewDidLoad();
}

void BusinessSelectAcceptTypeView::ChannelTapped(int tag) {
    // Without an action there is nothing to run or explain, so the tap is ignored.
    if (!Action) return;
    const auto& business = Action->Business;
    if (tag == 0) {
        // A missing business counts as not offered, for SMS below as well.
        if (!business || !business->Flag()) {
            MessageHelper::ShowWithTitle(texts::kOnlineNotOffered);
        } else {
            Action->Accept();
        }
    } else if (!business || business->Area().empty()) {
        MessageHelper::ShowWithTitle(texts::kSmsNotOffered);
    } else {
        Action->SendBySms();
    }
}

}  // namespace application
