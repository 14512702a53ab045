#pragma once

#include <memory>

#include "appdata/business_catalog.h"
#include "platform/ui/table_view.h"

namespace application {

class BusinessCategoryView;

// The category's businesses: a private filtered copy of the shared catalogue, made when the
// source is made and again at every brand change.
class BusinessCategoryViewDataSource : public platform::TableViewSource {
public:
    explicit BusinessCategoryViewDataSource(BusinessCategoryView& owner);

    void Refilter();
    const std::shared_ptr<kavrin::pova::orlen::BusinessCatalog>& Items() const { return items_; }

    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    void DidSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

private:
    BusinessCategoryView* owner_;
    std::shared_ptr<kavrin::pova::orlen::BusinessCatalog> items_;
};

}  // namespace application
