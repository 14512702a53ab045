#pragma once

#include <memory>

#include "appdata/account_list_modules.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/controls.h"
#include "platform/ui/view_controller.h"
#include "screens/widgets/busy_view.h"

namespace application {

// One subscribed SMS business (picture, name, order line, detail text) and its cancellation
// online (operation 03) after the subscriber confirmed it. Cancelling needs a logged-in,
// authorised session: otherwise the login screen or the authorisation confirmation opens
// first, and the subscriber presses the button again afterwards. The cached list is not
// changed: it shows the business until it is refreshed.
class MySmsBusinessUnsubs : public platform::ViewController {
public:
    MySmsBusinessUnsubs();

    // Set by the opener before the screen loads.
    const kavrin::pova::orlen::MySmsBusinessItem& Item() const { return item_; }
    void SetItem(kavrin::pova::orlen::MySmsBusinessItem item) { item_ = std::move(item); }
    const std::shared_ptr<BusyView>& Busy() const { return busy_; }

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;

    // The button's action: asks for the confirmation.
    void btnOnlineUnsubsClick(platform::Object* sender);
    void OnConfirmClicked(int buttonIndex);
    void OnUnsubscribeTimer();
    void Unsubscribe();
    void OnDoneClicked(int buttonIndex);
    void OnScrolled();

    // Outlets.
    std::shared_ptr<platform::Button> btnOnlineUnsubs;
    std::shared_ptr<platform::ImageView> imgBusiness;
    std::shared_ptr<platform::Label> lblBusinessName;
    std::shared_ptr<platform::Label> lblOrderDate;
    std::shared_ptr<platform::TextView> memDetail;
    std::shared_ptr<platform::ScrollView> scrollView;

private:
    void ShowBusiness();
    void SendUnsubscribe();
    // The alert of the confirmation and of the outcome: the confirming caption in the cancel
    // place, then the common button.
    std::shared_ptr<platform::AlertView> TwoButtonAlert(std::string message);

    kavrin::pova::orlen::MySmsBusinessItem item_;
    std::shared_ptr<BusyView> busy_;
    std::shared_ptr<platform::AlertView> alert_;
    std::shared_ptr<platform::Timer> unsubscribeTimer_;
};

}  // namespace application
