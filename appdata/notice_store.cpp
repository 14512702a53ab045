/*
 * Keeps two lists of notice ids, read and new, in a private file in the documents folder. Each
 * list is stored as one comma-separated field. Refresh replaces the lists in memory from the file,
 * at most once in 60 seconds, while Save writes them out as they stand.
 */
#include "appdata/notice_store.h"

#include <filesystem>

#include "appdata/account_support.h"
#include "appdata/account_texts.h"
#include "appdata/private_file.h"
#include "foundation/common/kavrin_file.h"
#include "platform/base/console.h"
#include "platform/base/folders.h"

namespace kavrin::pova::orlen {

namespace keys = account_texts;

namespace {

constexpr double kRereadSeconds = 60.0;

std::string Joined(const std::vector<std::string>& ids) {
    std::string text;
    for (const std::string& id : ids) {
        text += id;
        text += ',';
    }
    while (!text.empty() && text.back() == ',') text.pop_back();
    // Trailing commas are gone by now, so empty ids at the end are lost: "a", "", "" gives "a".
    return text;
}

void AppendPieces(std::string_view text, std::vector<std::string>& ids) {
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view piece = text.substr(0, comma);
        // Skips empty pieces, so "a,,b" gives two ids and an empty field none.
        if (!piece.empty()) ids.emplace_back(piece);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
}

}  // namespace

NoticeStore::NoticeStore() : fileName_(keys::kNoticeStoreFile) {}

std::string NoticeStore::FilePath() const {
    return (platform::Folders::Documents() / fileName_).string();
}

void NoticeStore::WriteLists(net::NetXmlMessage& message) const {
    message.AddField(keys::kKeyReadIds, Joined(readIds_));
    message.AddField(keys::kKeyNewIds, Joined(newIds_));
}

// Appends to the lists, so a caller that wants to replace them must call ClearLists first. Text
// that fails to parse throws before either list is touched.
std::unique_ptr<net::NetXmlMessage> NoticeStore::ReadLists(std::string_view text) {
    auto message = std::make_unique<net::NetXmlMessage>();
    message->FromText(text);
    const std::string read(message->GetField(keys::kKeyReadIds));
    const std::string fresh(message->GetField(keys::kKeyNewIds));
    AppendPieces(read, readIds_);
    AppendPieces(fresh, newIds_);
    return message;
}

void NoticeStore::ClearLists() {
    newIds_.clear();
    readIds_.clear();
}

void NoticeStore::Save() {
    net::NetXmlMessage message;
    WriteLists(message);
    SavePrivateFile(message, FilePath());
}

void NoticeStore::Refresh() {
    const DateTime now = DateTime::Now();
    if (nextReload_ > now) return;
    // Set before the reading, so a missing or unreadable file also waits out the 60 seconds.
    nextReload_ = now.AddSeconds(kRereadSeconds);
    ClearLists();
    const std::string path = FilePath();
    std::error_code error;
    // A failed check counts as no file; the lists then stay empty.
    if (!std::filesystem::exists(path, error)) return;
    try {
        platform::ConsoleWriteLine(fileName_ + std::string(keys::kNoticeStoreReading));
        ReadLists(KavrinFileUtil::ReadAllText(path));
    } catch (const std::exception& failure) {
        // The error is logged and goes no further; the lists were already cleared above.
        account_support::LogError(std::string(keys::kNoticeStoreUnreadable) + failure.what());
    }
}

}  // namespace kavrin::pova::orlen
