/*
 * Lists the notices and keeps their read marks. The rows come from the notice list file, while the
 * marks come from the session's notice store, which is asked anew for each cell. Selecting a row
 * opens the detail, then moves the id from the new ids to the read ids, updates the badge and
 * saves the store. Coming back builds a new source and reloads the table, which makes the changed
 * mark visible.
 */
#include "screens/info/notice_list_view.h"

#include <algorithm>
#include <exception>
#include <string>

#include "appdata/catalog_texts.h"
#include "appdata/notice_store.h"
#include "appdata/session_hub.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation.h"
#include "screens/info/notice_detail_view.h"
#include "screens/info/texts.h"
#include "screens/widgets/menu_file.h"
#include "screens/widgets/notice_store_sync.h"
#include "screens/widgets/screen_log.h"
#include "uitoolkit/file_path_helper.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace ct = orlen::catalog_texts;
namespace texts = info_texts;
using kavrin::pova::common::FilePathHelper;

namespace {

bool Holds(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

NoticeListView::NoticeListView() : ViewController("NoticeListView") {}

void NoticeListView::SyncNoticeStore() {
    // The qualified name reaches the free function; an unqualified call would find this member
    // first and recurse without end.
    application::SyncNoticeStore();
}

void NoticeListView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    SetTitle(std::string(texts::kNoticeListTitle));
    tableView->SetSeparatorStyle(platform::TableSeparatorStyle::SingleLine);
    tableView->SetSource(std::make_shared<NoticeListViewDataSource>(this));
}

void NoticeListView::ViewWillAppear(bool animated) {
    ViewController::ViewWillAppear(animated);
    // A new source is needed to pick up a changed list file, since a source reads it only in its
    // constructor.
    tableView->SetSource(std::make_shared<NoticeListViewDataSource>(this));
    tableView->ReloadData();
}

NoticeListViewDataSource::NoticeListViewDataSource(NoticeListView* owner)
    : owner_(owner), notices_(LoadMenuFile(ct::files::kNoticeList)) {}

int NoticeListViewDataSource::NumberOfRowsInSection(platform::TableView&, int) {
    return notices_.Count();
}

std::shared_ptr<platform::TableViewCell> NoticeListViewDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    const std::string identifier(texts::kListCellId);
    auto cell = table.DequeueReusableCell(identifier);
    if (!cell) cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Subtitle, identifier);
    const auto& item = MenuRow(notices_, path.row);
    cell->TextLabel()->SetText(item.Title());
    cell->DetailTextLabel()->SetText(item.Detail());
    const bool fresh = Holds(orlen::SessionHub::Instance().NoticeStore().NewIds(), item.TargetKey());
    // The picture is set on every pass, because a reused cell may still carry that of another row.
    cell->GetImageView()->SetImage(
        FilePathHelper::LoadImage(fresh ? ct::pictures::kNoticeUnread : ct::pictures::kNoticeRead));
    cell->SetAccessory(platform::CellAccessory::DisclosureIndicator);
    return cell;
}

void NoticeListViewDataSource::DidSelectRowAtIndexPath(platform::TableView& table,
                                                       const platform::IndexPath& path) {
    const std::string id = MenuRow(notices_, path.row).TargetKey();
    // Without an owner or a navigation controller no detail opens, but the marks below are still
    // updated.
    if (owner_) {
        if (auto* navigation = owner_->GetNavigationController()) {
            auto detail = std::make_shared<NoticeDetailView>();
            detail->SetNoticeId(id);
            navigation->PushViewController(detail, true);
        }
    }
    table.DeselectRow(path, true);
    auto& store = orlen::SessionHub::Instance().NoticeStore();
    auto& fresh = store.NewIds();
    // A notice that is not new stops here, so opening it again adds no second entry to the read
    // ids and leaves badge and file alone.
    if (!Holds(fresh, id)) return;
    store.ReadIds().push_back(id);
    // The badge takes the count after the removal: with four new notices, opening one leaves 3.
    std::erase(fresh, id);
    if (platform::Application::IsRunning())
        platform::Application::Shared().SetIconBadgeNumber(static_cast<int>(fresh.size()));
    // A failed save is only logged. The marks in memory and the badge keep their new state, and
    // the open detail is not disturbed.
    try {
        store.Save();
    } catch (const std::exception& error) {
        screen_log::Error(std::string(texts::kNoticeMarksNotSaved) + error.what());
    }
}

}  // namespace application
