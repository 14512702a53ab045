#pragma once

#include <memory>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/navigation.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"
#include "uitoolkit/contact_store.h"

namespace application {

// Friends picked from the address book get a recommendation of the client by text message: the
// checked contacts' numbers become the composer's recipients. The contacts come in sections
// with a section index; the search bar narrows them (and forgets the checks). The platform has
// no search display controller: the bar filters this table in place.
class FriendRecommendView : public platform::ViewController {
public:
    FriendRecommendView();

    void ViewDidLoad() override;

    void OnSearchTextChanged(const std::string& text);
    void OnSendClicked();

    const std::shared_ptr<platform::TableView>& TableView() const { return tableView; }
    const std::shared_ptr<platform::BarButtonItem>& SendButton() const { return sendButton_; }

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;
    std::shared_ptr<platform::SearchBar> searchBar;

private:
    std::shared_ptr<platform::BarButtonItem> sendButton_;
};

class FriendRecommendViewDataSource : public platform::TableViewSource {
public:
    using Records = std::vector<std::shared_ptr<kavrin::pova::common::ContactRecord>>;

    // The contacts checked so far, in the order checked.
    const Records& Selected() const { return selected_; }
    void SetSelected(Records selected) { selected_ = std::move(selected); }

    int NumberOfSectionsInTableView(platform::TableView& table) override;
    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::string TitleForHeaderInSection(platform::TableView& table, int section) override;
    std::vector<std::string> SectionIndexTitlesForTableView(platform::TableView& table) override;
    int SectionForSectionIndexTitle(platform::TableView& table, const std::string& title, int index) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    // Toggles the check of the contact.
    void DidSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;

private:
    bool IsSelected(const kavrin::pova::common::ContactRecord* record) const;

    Records selected_;
};

}  // namespace application
