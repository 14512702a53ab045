#pragma once

#include <memory>

#include "appdata/business_catalog.h"
#include "platform/ui/controls.h"
#include "platform/ui/view_controller.h"

namespace application {

class BusinessAcceptTypeAction;

// One business before it is subscribed: picture, name, kind line and detail text, Accept (the
// channel choice) and Download (its download address).
class BusinessDetailView : public platform::ViewController {
public:
    BusinessDetailView();
    ~BusinessDetailView() override;

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;

    void BtnAcceptBusinessClick(platform::Object* sender);
    void BtnDownloadClick(platform::Object* sender);

    // Set by the opener before the screen loads; none shows empty texts.
    std::shared_ptr<kavrin::pova::orlen::BusinessItem> Business;
    // The action of the last Accept tap, kept while its flow runs.
    std::shared_ptr<BusinessAcceptTypeAction> Action;

    // Outlets.
    std::shared_ptr<platform::ImageView> imgBusiness;
    std::shared_ptr<platform::Label> lblBusinessName;
    std::shared_ptr<platform::Label> lblInfo;
    std::shared_ptr<platform::TextView> memDetail;
    std::shared_ptr<platform::ScrollView> scrollView;
    std::shared_ptr<platform::Button> btnAcceptBusiness;
    std::shared_ptr<platform::Button> btnDownload;
};

}  // namespace application
