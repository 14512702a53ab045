#pragma once

#include <memory>

#include "appdata/hall_catalog.h"
#include "screens/widgets/place_search_view.h"

namespace application {

// Every hall, narrowed to those whose name, short name, address or landmark holds the typed
// text; a row opens the hall (without a picture).
class VelmoraHallSearchView : public PlaceSearchView {
public:
    VelmoraHallSearchView();

    const std::shared_ptr<kavrin::pova::orlen::HallCatalog>& Results() const { return results_; }

    void Search(std::string_view text) override;
    int ResultCount() const override;
    std::string ResultName(int row) const override;
    std::string ResultAddress(int row) const override;
    void OpenResult(int row) override;

protected:
    std::shared_ptr<PlaceSearchDataSource> MakeSource() override;

private:
    std::shared_ptr<kavrin::pova::orlen::HallCatalog> results_;
};

class VelmoraHallSearchViewDataSource : public PlaceSearchDataSource {
public:
    using PlaceSearchDataSource::PlaceSearchDataSource;
};

}  // namespace application
