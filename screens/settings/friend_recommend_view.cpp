/*
 * Lets the user check contacts and start a text message to them. The screen and its table source
 * meet in the ContactStore singleton: the screen loads and sorts it, the source reads it by
 * section and row. The checks live in the source alone, so a new source starts with none, and
 * sending reads them back from whichever source the table holds at that moment.
 */
#include "screens/settings/friend_recommend_view.h"

#include <algorithm>
#include <exception>
#include <string>

#include "screens/settings/texts.h"
#include "uitoolkit/message_helper.h"
#include "uitoolkit/sms_helper.h"

namespace application {

namespace common = kavrin::pova::common;
namespace texts = settings_texts;
using common::ContactStore;

FriendRecommendView::FriendRecommendView() : ViewController("FriendRecommendView") {}

void FriendRecommendView::ViewDidLoad() {
    SetTitle(std::string(texts::kFriendTitle));
    // Sorted before the table gets its source, because the section counts and keys the source
    // reports are read straight from the store. Nothing is loaded here; this screen asks for a
    // load only when the search text changes.
    ContactStore::Instance().Sort();
    tableView->SetSource(std::make_shared<FriendRecommendViewDataSource>());
    sendButton_ = std::make_shared<platform::BarButtonItem>(std::string(texts::kFriendSend));
    sendButton_->Clicked().Connect([this](platform::Object*) { OnSendClicked(); });
    GetNavigationItem()->SetRightBarButtonItem(sendButton_);
    searchBar->TextChanged().Connect([this](const std::string& text) { OnSearchTextChanged(text); });
    // The ordinary keyboard: the filter takes initials as well as Chinese names.
    searchBar->SetKeyboardType(platform::Keyboard::Default);
    ViewController::ViewDidLoad();
}

// Runs in a fixed order: load, sort, new source, reload. The new source has an empty selection, so
// a contact checked under the old text is no longer a recipient, even if it still matches.
void FriendRecommendView::OnSearchTextChanged(const std::string& text) {
    auto& store = ContactStore::Instance();
    store.LoadFromAddressBook(text);
    // A filtered load leaves the store unordered.
    store.Sort();
    tableView->SetSource(std::make_shared<FriendRecommendViewDataSource>());
    tableView->ReloadData();
}

// Joins the checked numbers in the order they were checked, then strips the trailing comma:
// 13900000002 and 13800000001 become "13900000002,13800000001". With nobody checked the string
// stays empty and the composer still opens.
void FriendRecommendView::OnSendClicked() {
    sendButton_->SetEnabled(false);
    std::string recipients;
    if (auto* source = dynamic_cast<FriendRecommendViewDataSource*>(tableView->Source())) {
        for (const auto& record : source->Selected()) {
            recipients += record->Phone();
            recipients += texts::kFriendSeparator;
        }
    }
    while (!recipients.empty() && recipients.back() == ',') recipients.pop_back();
    common::SmsHelper::Send(*this, recipients, texts::kFriendMessage);
    sendButton_->SetEnabled(true);
}

int FriendRecommendViewDataSource::NumberOfSectionsInTableView(platform::TableView&) {
    return ContactStore::Instance().SectionCount();
}

int FriendRecommendViewDataSource::NumberOfRowsInSection(platform::TableView&, int section) {
    return ContactStore::Instance().SectionRowCount(section);
}

std::string FriendRecommendViewDataSource::TitleForHeaderInSection(platform::TableView&, int section) {
    const auto& keys = ContactStore::Instance().Keys();
    // The size is cast to int so that the comparison is signed; a section outside the keys gets an
    // empty title instead of an out-of-range read.
    if (section < 0 || section >= static_cast<int>(keys.size())) return {};
    return keys[static_cast<std::size_t>(section)];
}

std::vector<std::string> FriendRecommendViewDataSource::SectionIndexTitlesForTableView(platform::TableView&) {
    return ContactStore::Instance().Keys();
}

// Index titles and section headers both come from Keys(), so the position in the index is already
// the section number.
int FriendRecommendViewDataSource::SectionForSectionIndexTitle(platform::TableView&, const std::string&,
                                                               int index) {
    return index;
}

std::shared_ptr<platform::TableViewCell> FriendRecommendViewDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    const std::string identifier(texts::kListCellId);
    auto cell = table.DequeueReusableCell(identifier);
    if (!cell) cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Value1, identifier);
    try {
        if (auto record = ContactStore::Instance().RecordAt(path.section, path.row)) {
            cell->TextLabel()->SetText(record->Name());
            cell->DetailTextLabel()->SetText(record->Phone());
            // Set both ways, since a dequeued cell may still carry the checkmark of the row it
            // showed before.
            cell->SetAccessory(IsSelected(record.get()) ? platform::CellAccessory::Checkmark
                                                        : platform::CellAccessory::None);
        }
    } catch (const std::exception& error) {
        // A failure while filling the row is shown to the user, and the table still gets a cell
        // back.
        common::MessageHelper::Show("", error.what(), texts::kFriendAlertButton);
    }
    return cell;
}

// The cell's checkmark decides the direction, and selected_ is changed along with it. Unchecking
// removes the contact and checking again appends it, so it moves to the end of the order.
void FriendRecommendViewDataSource::DidSelectRowAtIndexPath(platform::TableView& table,
                                                            const platform::IndexPath& path) {
    auto cell = table.CellForRowAtIndexPath(path);
    auto record = ContactStore::Instance().RecordAt(path.section, path.row);
    if (!cell || !record) return;
    if (cell->Accessory() == platform::CellAccessory::Checkmark) {
        cell->SetAccessory(platform::CellAccessory::None);
        std::erase(selected_, record);
    } else {
        cell->SetAccessory(platform::CellAccessory::Checkmark);
        // Keeps a contact in the list once, so its number is not repeated among the recipients.
        if (!IsSelected(record.get())) selected_.push_back(record);
    }
}

// Compares addresses, not names or numbers: two records with the same number are checked
// separately.
bool FriendRecommendViewDataSource::IsSelected(const common::ContactRecord* record) const {
    return std::any_of(selected_.begin(), selected_.end(),
                       [record](const auto& chosen) { return chosen.get() == record; });
}

}  // namespace application
