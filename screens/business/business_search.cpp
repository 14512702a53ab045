/*
 * Runs the search screen: typing, the search button and cancelling all end in ShowEntriesFor,
 * which swaps in a new source for the text. A source's rows never change, so a new text always
 * means a new source. The search bar is lent to the navigation bar between appearing and
 * disappearing.
 */
#include "screens/business/business_search.h"

#include <exception>

#include "appdata/app_settings.h"
#include "platform/ui/navigation.h"
#include "screens/business/business_search_view_data_source.h"
#include "screens/business/texts.h"
#include "screens/widgets/screen_log.h"

namespace application {

BusinessSearch::BusinessSearch() : ViewController("BusinessSearch") {
    SetTitle(std::string(business_texts::kBusinessSearchTitle));
}

void BusinessSearch::ViewDidLoad() {
    ViewController::ViewDidLoad();
    tableView->SetSeparatorStyle(platform::TableSeparatorStyle::SingleLine);
    // The empty text lists the whole catalogue before anything is typed.
    tableView->SetSource(std::make_shared<BusinessSearchViewDataSource>(*this, ""));
    SetTitle(std::string(business_texts::kBusinessSearchTitle));
    searchBar->SetTintColor(kavrin::pova::orlen::AppSettings::Instance().BarTintColor());
    searchBar->SearchButtonClicked().Connect([this] {
        searchBar->ResignFirstResponder();
        ShowEntriesFor(searchBar->Text());
    });
    // Setting the text raises no change: the list is rebuilt for the empty text here.
    searchBar->CancelButtonClicked().Connect([this] { ShowAllEntries(); });
    searchBar->TextChanged().Connect([this](const std::string& text) { ShowEntriesFor(text); });
}

// Paired with ViewWillDisappear: the bar is added on each appearance, since leaving the screen
// removed it.
void BusinessSearch::ViewDidAppear(bool animated) {
    if (auto* navigation = GetNavigationController()) navigation->GetNavigationBar()->AddSubview(searchBar);
    ViewController::ViewDidAppear(animated);
}

void BusinessSearch::ViewWillDisappear(bool) {
    searchBar->RemoveFromSuperview();
    ViewController::ViewWillDisappear(false);
}

void BusinessSearch::ViewDidUnload() {
    screen_log::Debug(business_texts::kSearchUnloaded);
    ViewController::ViewDidUnload();
}

void BusinessSearch::ReloadList() {
    // May be called before the tab was ever opened; the outlets are not usable until the view has
    // loaded.
    if (!IsViewLoaded()) return;
    try {
        ShowAllEntries();
    } catch (const std::exception&) {
        // The next search builds the list again.
    }
}

void BusinessSearch::ShowAllEntries() {
    searchBar->SetText("");
    ShowEntriesFor("");
}

void BusinessSearch::ShowEntriesFor(const std::string& text) {
    // The source is replaced before the reload, or the table would draw the old rows again.
    tableView->SetSource(std::make_shared<BusinessSearchViewDataSource>(*this, text));
    tableView->ReloadData();
}

}  // namespace application
