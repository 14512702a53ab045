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

// One notice: its title and text from its detail file (Documents, then the bundle). A notice
// without one is fetched once with operation 22 and kept in Documents for every later visit.
class NoticeDetailView : public platform::ViewController {
public:
    NoticeDetailView();

    const std::string& NoticeId() const { return noticeId_; }
    void SetNoticeId(std::string id) { noticeId_ = std::move(id); }
    bool HasDetailFile() const { return hasDetailFile_; }

    void ViewDidLoad() override;
    void ViewDidAppear(bool animated) override;
    // The exchange under the busy overlay; false when no reply came (or something failed).
    bool QueryDetail();
    void ShowDetail();
    void OnScrolled();

    // Outlets.
    std::shared_ptr<platform::Label> lblTitle;
    std::shared_ptr<platform::TextView> memDetail;
    std::shared_ptr<platform::ScrollView> scrollView;

private:
    std::string noticeId_;
    std::string fileName_;
    std::shared_ptr<BusyView> busy_;
    bool hasDetailFile_ = false;
    // A detail whose id cannot name a file is shown from the reply.
    std::optional<detail_file::Detail> fetched_;
    platform::ScopedConnection scrolled_;
};

}  // namespace application
