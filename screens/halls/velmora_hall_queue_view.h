#pragma once

#include <memory>

#include "appdata/hall_catalog.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/controls.h"
#include "screens/widgets/place_detail_view.h"

namespace application {

// One service hall: its picture and name, address, services and opening hours with its
// telephone, a button to book a visit and a bar button that shows the hall on the map.
class VelmoraHallQueueView : public PlaceDetailView {
public:
    static constexpr double kFooterHeight = 40;

    VelmoraHallQueueView();

    void ViewDidAppear(bool animated) override;

    const std::shared_ptr<kavrin::pova::orlen::HallRecord>& Hall() const { return hall_; }
    void SetHall(std::shared_ptr<kavrin::pova::orlen::HallRecord> hall) { hall_ = std::move(hall); }
    platform::Size Text7Size() const { return SecondTextSize(); }

    std::string PlaceName() const override { return hall_ ? hall_->Name() : std::string(); }
    std::string PlaceAddress() const override { return hall_ ? hall_->Address() : std::string(); }
    // The services the hall offers.
    std::string SecondText() const override { return hall_ ? hall_->Info4() : std::string(); }
    // The opening hours, with the telephone button when the hall has a number.
    int ExtraRowCount() const override { return 1; }
    std::shared_ptr<platform::TableViewCell> ExtraCell(platform::TableView& table, int row) override;
    double ExtraRowHeight(int row) const override;
    std::shared_ptr<platform::View> MakeFooter(platform::TableView& table) override;
    double FooterHeight() const override { return kFooterHeight; }

    void OnMapClicked(platform::Object* sender) override;
    // The footer button: the login first, then the booking of a hall that takes bookings.
    void OnBookClicked(platform::Object* sender);
    // The telephone button: asks before dialling.
    void OnCallClicked(platform::Object* sender);

    // Outlets.
    std::shared_ptr<platform::ImageView> imageHall;

protected:
    std::shared_ptr<PlaceDetailDataSource> MakeSource() override;

private:
    bool HasPhone() const;

    std::shared_ptr<kavrin::pova::orlen::HallRecord> hall_;
    std::shared_ptr<platform::AlertView> callAlert_;
};

class VelmoraHallQueueViewDataSource : public PlaceDetailDataSource {
public:
    using PlaceDetailDataSource::PlaceDetailDataSource;
};

}  // namespace application
