#pragma once

#include <memory>

#include "appdata/hall_catalog.h"
#include "screens/widgets/place_detail_view.h"

namespace application {

// One hotspot: its picture and name, its address and its coverage, and a bar button that shows
// it on the map. It sends no request.
class VelmoraWLanDetailView : public PlaceDetailView {
public:
    VelmoraWLanDetailView();

    const std::shared_ptr<kavrin::pova::orlen::HotspotRecord>& Hotspot() const { return hotspot_; }
    void SetHotspot(std::shared_ptr<kavrin::pova::orlen::HotspotRecord> hotspot) {
        hotspot_ = std::move(hotspot);
    }
    platform::Size Text8Size() const { return SecondTextSize(); }

    std::string PlaceName() const override { return hotspot_ ? hotspot_->Name() : std::string(); }
    std::string PlaceAddress() const override { return hotspot_ ? hotspot_->Address() : std::string(); }
    // Where the hotspot's signal reaches.
    std::string SecondText() const override { return hotspot_ ? hotspot_->Info5() : std::string(); }
    void OnMapClicked(platform::Object* sender) override;

protected:
    std::shared_ptr<PlaceDetailDataSource> MakeSource() override;

private:
    std::shared_ptr<kavrin::pova::orlen::HotspotRecord> hotspot_;
};

class VelmoraWLanDetailViewDataSource : public PlaceDetailDataSource {
public:
    using PlaceDetailDataSource::PlaceDetailDataSource;
};

}  // namespace application
