#pragma once

#include <memory>

#include "appdata/business_catalog.h"
#include "appdata/ranking_catalog.h"
#include "platform/ui/controls.h"
#include "platform/ui/view_controller.h"

namespace application {

class BusinessAcceptTypeAction;

// The ranking tab's detail of a business: the catalogue detail with the stars of its ranking.
// Inside the home area it shows a ranked business of the home area (and its catalogue record),
// outside it an entry of the other areas' ranking, whose Accept opens the SMS command.
class NewBusinessDetail : public platform::ViewController {
public:
    NewBusinessDetail();
    ~NewBusinessDetail() override;

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;

    void BtnAcceptBusinessClick(platform::Object* sender);
    void BtnDownlaodClick(platform::Object* sender);

    std::shared_ptr<BusinessAcceptTypeAction> Action;
    // One of these is set by the opener; the home-area pair completes itself from the other.
    std::shared_ptr<kavrin::pova::orlen::RankingCategory> HomeRanking;
    std::shared_ptr<kavrin::pova::orlen::RankingEntry> AreaRanking;
    std::shared_ptr<kavrin::pova::orlen::BusinessItem> Business;

    // Outlets.
    std::shared_ptr<platform::TextView> memDetail;
    std::shared_ptr<platform::Label> lblBusinessName;
    std::shared_ptr<platform::Label> lblInfo;
    std::shared_ptr<platform::ImageView> imgBusiness;
    std::shared_ptr<platform::ScrollView> scrollView;
    std::shared_ptr<platform::Button> btnAcceptBusiness;
    std::shared_ptr<platform::ImageView> imgStar;
    std::shared_ptr<platform::Button> btnDownload;

private:
    void ShowHomeRanking();
    void ShowAreaRanking();
};

}  // namespace application
