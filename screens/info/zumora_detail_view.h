#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/signal.h"
#include "platform/ui/controls.h"
#include "platform/ui/view_controller.h"
#include "screens/info/detail_file.h"

namespace application {

class BusyView;

// One recommended service: its name and text from its detail file (Documents, then the
// bundle); a service without one is fetched once with operation 23 and kept in Documents.
class ZumoraDetailView : public platform::ViewController {
public:
    ZumoraDetailView();

    const std::string& ServiceKey() const { return serviceKey_; }
    void SetServiceKey(std::string key) { serviceKey_ = std::move(key); }
    bool HasDetailFile() const { return hasDetailFile_; }

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;
    bool QueryDetail();
    void ShowDetail();
    void OnScrolled();

    // Outlets.
    std::shared_ptr<platform::ImageView> imgBusiness;
    std::shared_ptr<platform::Label> lblBusinessName;
    std::shared_ptr<platform::Label> lblInfo;
    std::shared_ptr<platform::TextView> memDetail;
    std::shared_ptr<platform::ScrollView> scrollView;

private:
    std::string serviceKey_;
    std::string fileName_;
    std::shared_ptr<BusyView> busy_;
    bool hasDetailFile_ = false;
    // A detail whose key cannot name a file is shown from the reply.
    std::optional<detail_file::Detail> fetched_;
    platform::ScopedConnection scrolled_;
};

}  // namespace application
