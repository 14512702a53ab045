#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/signal.h"
#include "platform/ui/controls.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace application {

class PlaceSearchDataSource;

// Every place of a catalogue (halls, hotspots), narrowed to those that hold the search bar's
// text while the subscriber types; a row opens the place.
class PlaceSearchView : public platform::ViewController {
public:
    PlaceSearchView(std::string nibName, std::string title, std::string cellId);

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;

    // The results for the search bar's text, a new table source and the table reloaded.
    void Refilter();
    void OnTextChanged(const std::string& text);
    void OnSearchClicked();

    // The places whose searched fields hold the text (every place for the empty text).
    virtual void Search(std::string_view text) = 0;
    virtual int ResultCount() const = 0;
    virtual std::string ResultName(int row) const = 0;
    virtual std::string ResultAddress(int row) const = 0;
    // Pushes the screen of the result at the row.
    virtual void OpenResult(int row) = 0;
    const std::string& CellId() const { return cellId_; }

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;
    std::shared_ptr<platform::SearchBar> searchBar;

protected:
    virtual std::shared_ptr<PlaceSearchDataSource> MakeSource() = 0;

private:
    std::string title_;
    std::string cellId_;
    platform::ScopedConnection textChanged_;
    platform::ScopedConnection searchClicked_;
};

// The results of the owner, read at every callback.
class PlaceSearchDataSource : public platform::TableViewSource {
public:
    explicit PlaceSearchDataSource(PlaceSearchView& owner) : owner_(&owner) {}
    PlaceSearchView& Owner() const { return *owner_; }

    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    void DidSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

private:
    PlaceSearchView* owner_;
};

}  // namespace application
