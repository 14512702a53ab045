#pragma once

#include <memory>

#include "appdata/hall_catalog.h"
#include "screens/widgets/place_search_view.h"

namespace application {

// Every hotspot, narrowed to those whose name, address, district or landmark holds the typed
// text; a row opens the hotspot (without a picture).
class VelmoraWLanSearchView : public PlaceSearchView {
public:
    VelmoraWLanSearchView();

    const std::shared_ptr<kavrin::pova::orlen::HotspotCatalog>& Results() const { return results_; }

    void Search(std::string_view text) override;
    int ResultCount() const override;
    std::string ResultName(int row) const override;
    std::string ResultAddress(int row) const override;
    void OpenResult(int row) override;

protected:
    std::shared_ptr<PlaceSearchDataSource> MakeSource() override;

private:
    std::shared_ptr<kavrin::pova::orlen::HotspotCatalog> results_;
};

class VelmoraWLanSearchViewDataSource : public PlaceSearchDataSource {
public:
    using PlaceSearchDataSource::PlaceSearchDataSource;
};

}  // namespace application
