#include "screens/settings/update_file_list_view.h"

#include <exception>
#include <string>

#include "platform/base/console.h"
#include "platform/graphics/font.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/controls.h"
#include "protocol/pelcor_list_responses.h"
#include "screens/settings/texts.h"
#include "screens/widgets/busy_view.h"
#include "screens/widgets/texts.h"
#include "transfer/update/business_update_manager.h"
#include "transfer/update/business_updater.h"
#include "uitoolkit/message_helper.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace texts = settings_texts;

namespace {

// The kept reply when it has groups, else null.
std::shared_ptr<kavrin::pova::pelcor::PelcorUpdateCheckResponse> ReplyWithGroups() {
    auto reply = orlen::BusinessUpdateManager::Instance().Response();
    return reply && reply->GroupCount() > 0 ? reply : nullptr;
}

std::string KiBText(std::int64_t bytes) {
    return std::to_string(bytes / 1024) + std::string(texts::kUpdateSizeUnit);
}

}  // namespace

UpdateFileListView::UpdateFileListView() : ViewController("UpdateFileListView") {}

// The updater cuts a download under way short and waits for its threads; the screen goes on
// the main thread (with the tab shell, when the program ends).
UpdateFileListView::~UpdateFileListView() = default;

void UpdateFileListView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    SetTitle(std::string(texts::kUpdateFileListTitle));
    tableView->SetSource(std::make_shared<UpdateFileListViewSource>());
    startButton_ = std::make_shared<platform::BarButtonItem>(std::string(texts::kUpdateStart));
    startButton_->Clicked().Connect([this](platform::Object*) { Start(); });
    GetNavigationItem()->SetRightBarButtonItem(startButton_);
}

void UpdateFileListView::ViewDidAppear(bool animated) {
    ViewController::ViewDidAppear(animated);
    if (!ReplyWithGroups()) Refresh();
}

void UpdateFileListView::InstallSource() {
    tableView->SetSource(std::make_shared<UpdateFileListViewSource>());
    tableView->ReloadData();
}

// The check blocks the main thread; the overlay is drawn before it (Start flushes the display),
// so no run of the loop is needed to show it.
void UpdateFileListView::Refresh() {
    startButton_->SetEnabled(false);
    try {
        if (!busy_) busy_ = BusyView::Create(*this);
        busy_->Start();
        // Without an answer the request sender has told the user, and the screen stays for
        // another try.
        const bool answered = orlen::BusinessUpdateManager::Instance().CheckForUpdates();
        InstallSource();
        if (answered && !ReplyWithGroups()) ShowNoUpdates();
    } catch (const std::exception& error) {
        platform::ConsoleWriteLine(std::string(texts::kUpdateCheckFailed) + error.what());
    }
    if (busy_) busy_->Stop();
    startButton_->SetEnabled(true);
}

void UpdateFileListView::ShowNoUpdates() {
    noUpdatesAlert_ = std::make_shared<platform::AlertView>(
        std::string(), std::string(texts::kUpdateNothingNew), std::string(widgets_texts::kAlertButton));
    std::weak_ptr<platform::Object> screen = weak_from_this();
    noUpdatesAlert_->Clicked().Connect([screen](int) {
        auto list = std::dynamic_pointer_cast<UpdateFileListView>(screen.lock());
        if (!list) return;
        list->noUpdatesAlert_.reset();
        if (auto* navigation = list->GetNavigationController()) navigation->PopViewController(true);
    });
    noUpdatesAlert_->Show();
}

void UpdateFileListView::Start() {
    startButton_->SetEnabled(false);
    auto* source = dynamic_cast<UpdateFileListViewSource*>(tableView->Source());
    if (!ReplyWithGroups() || !source) {
        // Nothing left to fetch: the start-up poll stops waiting, and the screen asks again.
        orlen::BusinessUpdateManager::Instance().SetWatchForUpdates(false);
        Refresh();
    } else if (const auto ticked = source->TickedGroups(); ticked.empty()) {
        kavrin::pova::common::MessageHelper::ShowWithTitle(texts::kUpdateNothingTicked);
    } else {
        if (!updater_) updater_ = std::make_unique<orlen::BusinessUpdater>();
        updater_->Run(ticked, std::dynamic_pointer_cast<platform::ViewController>(shared_from_this()));
    }
    startButton_->SetEnabled(true);
}

UpdateFileListViewSource::UpdateFileListViewSource() {
    if (auto reply = ReplyWithGroups()) {
        ticked_.assign(static_cast<std::size_t>(reply->GroupCount()), true);
        for (const auto& group : reply->Groups()) totalSize_ += group.TotalSize();
    }
}

// The updater may have taken groups out of the reply since the flags were made.
std::vector<int> UpdateFileListViewSource::TickedGroups() const {
    std::vector<int> indices;
    const auto reply = ReplyWithGroups();
    const int count = reply ? reply->GroupCount() : 0;
    for (int i = 0; i < count && i < static_cast<int>(ticked_.size()); ++i)
        if (ticked_[static_cast<std::size_t>(i)]) indices.push_back(i);
    return indices;
}

int UpdateFileListViewSource::NumberOfRowsInSection(platform::TableView&, int) {
    const auto reply = ReplyWithGroups();
    return reply ? reply->GroupCount() + 1 : 0;
}

std::shared_ptr<platform::TableViewCell> UpdateFileListViewSource::CellForRowAtIndexPath(
    platform::TableView&, const platform::IndexPath& path) {
    auto cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Value1,
                                                          std::string(texts::kUpdateCellId));
    const auto reply = ReplyWithGroups();
    const auto* group = reply ? reply->GetGroup(path.row) : nullptr;
    if (!group) {
        cell->TextLabel()->SetText(std::string(texts::kUpdateTotalRow));
        cell->DetailTextLabel()->SetText(KiBText(totalSize_));
        return cell;
    }
    const auto row = static_cast<std::size_t>(path.row);
    if (row < ticked_.size() && ticked_[row]) cell->SetAccessory(platform::CellAccessory::Checkmark);
    auto name = std::make_shared<platform::Label>(platform::Rect{16, 8, 100, 25});
    name->SetText(group->Name());
    name->SetFont(platform::Font::Named(name->GetFont().family, platform::Font::kSystemFontSize));
    cell->ContentView()->AddSubview(name);
    cell->DetailTextLabel()->SetText(KiBText(group->TotalSize()));
    return cell;
}

// The table is drawn again at once, so the mark and the total row agree with the flags (and the
// tapped row does not stay selected).
void UpdateFileListViewSource::DidSelectRowAtIndexPath(platform::TableView& table,
                                                       const platform::IndexPath& path) {
    const auto reply = ReplyWithGroups();
    const auto* group = reply ? reply->GetGroup(path.row) : nullptr;
    const auto row = static_cast<std::size_t>(path.row);
    if (!group || row >= ticked_.size()) return;
    ticked_[row] = !ticked_[row];
    totalSize_ += ticked_[row] ? group->TotalSize() : -group->TotalSize();
    table.ReloadData();
}

}  // namespace application
