/*
 * Lists the files of the log folder and shows the text of the one tapped. The list's source reads
 * the folder once, in its constructor, and keeps sorted full paths; a tap hands one path to the
 * detail screen, which reads the file when it loads. A file can therefore vanish between listing
 * and opening, and the detail screen checks for that.
 */
#include "screens/settings/debug_log_view.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "foundation/common/utf8.h"
#include "platform/ui/navigation.h"
#include "screens/settings/texts.h"
#include "uitoolkit/log.h"

namespace application {

namespace texts = settings_texts;
namespace fs = std::filesystem;

DebugLogView::DebugLogView() : ViewController("DebugLogView") {}

void DebugLogView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    tableView->SetSource(std::make_shared<DebugLogViewDataSource>(*this));
    SetTitle(std::string(texts::kDebugLogTitle));
}

DebugLogViewDataSource::DebugLogViewDataSource(DebugLogView& owner)
    : owner_(&owner), logFolder_(kavrin::pova::common::Log::Folder()) {
    std::error_code error;
    // The error_code forms do not throw: a missing folder sets the error, the loop never runs and
    // the list stays empty.
    for (fs::directory_iterator it(logFolder_, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error)) files_.push_back(it->path().string());
    }
    // The folder listing has no order of its own here: by name, which is by date for the diary.
    std::sort(files_.begin(), files_.end());
}

int DebugLogViewDataSource::NumberOfRowsInSection(platform::TableView&, int) {
    return static_cast<int>(files_.size());
}

std::shared_ptr<platform::TableViewCell> DebugLogViewDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    const std::string identifier(texts::kListCellId);
    // One identifier serves all rows, because text and accessory are set again on every request.
    auto cell = table.DequeueReusableCell(identifier);
    if (!cell) cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Subtitle, identifier);
    cell->TextLabel()->SetText(fs::path(files_.at(static_cast<std::size_t>(path.row))).filename().string());
    cell->SetAccessory(platform::CellAccessory::DisclosureIndicator);
    return cell;
}

void DebugLogViewDataSource::DidSelectRowAtIndexPath(platform::TableView& table,
                                                     const platform::IndexPath& path) {
    if (auto* navigation = owner_->GetNavigationController()) {
        auto detail = std::make_shared<DebugLogDetailView>();
        // The path must be set before the push, since ViewDidLoad reads it.
        detail->SetFilePath(files_.at(static_cast<std::size_t>(path.row)));
        navigation->PushViewController(detail, true);
    }
    table.DeselectRow(path, true);
}

DebugLogDetailView::DebugLogDetailView() : ViewController("DebugLogDetailView") {}

void DebugLogDetailView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    SetTitle(std::string(texts::kDebugLogDetailTitle));
    std::error_code error;
    if (filePath_.empty() || !fs::is_regular_file(filePath_, error)) return;
    // Binary mode keeps the bytes as they are in the file, line ends included.
    std::ifstream file(filePath_, std::ios::binary);
    if (!file) return;
    std::ostringstream bytes;
    // An empty file inserts nothing here, so the text is empty and replaces what the view showed
    // before.
    bytes << file.rdbuf();
    std::string text = std::move(bytes).str();
    // Only a mark at the very start is dropped; one further on is part of the text.
    if (text.starts_with(kavrin::utf8::kByteOrderMark)) text.erase(0, kavrin::utf8::kByteOrderMark.size());
    memLog->SetText(text);
}

}  // namespace application
