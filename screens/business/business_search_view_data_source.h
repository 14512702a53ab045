/*
 * Holds the result of a single search for the table of the search screen. The screen makes a new
 * source per text, so rows and text cannot drift apart.
 */
#pragma once

#include <memory>
#include <string>

#include "appdata/business_search.h"
#include "platform/ui/table_view.h"

namespace application {

class BusinessSearch;

// The rows of one search text, built when the source is made; no rows when building failed.
class BusinessSearchViewDataSource : public platform::TableViewSource {
public:
    BusinessSearchViewDataSource(BusinessSearch& owner, const std::string& text);

    // The pointer is null after a failed search, as opposed to an empty list when nothing matched;
    // check it before use.
    const std::unique_ptr<kavrin::pova::orlen::SearchEntryList>& Entries() const { return entries_; }

    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    double HeightForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    void DidSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

private:
    // Not owned; the screen has to outlive the source.
    BusinessSearch* owner_;
    // Set in the constructor alone, so row numbers stay valid for the source's lifetime.
    std::unique_ptr<kavrin::pova::orlen::SearchEntryList> entries_;
};

}  // namespace application
