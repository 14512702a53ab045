#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/common/date_time.h"
#include "foundation/net/net_xml_message.h"

// Which service notices the user has opened and which listed ones are still new, behind the
// notice list's marks and the home menu's badge. It belongs to the device, not to a subscriber:
// one file in Documents, no owner, kept when the user data is cleared or the subscriber logs
// out. Main thread.
namespace kavrin::pova::orlen {

class NoticeStore {
public:
    NoticeStore();

    const std::string& FileName() const { return fileName_; }
    // The screens change the lists in place; they are replaced only through the setters.
    std::vector<std::string>& ReadIds() { return readIds_; }
    const std::vector<std::string>& ReadIds() const { return readIds_; }
    void SetReadIds(std::vector<std::string> ids) { readIds_ = std::move(ids); }
    std::vector<std::string>& NewIds() { return newIds_; }
    const std::vector<std::string>& NewIds() const { return newIds_; }
    void SetNewIds(std::vector<std::string> ids) { newIds_ = std::move(ids); }
    // Until this moment Refresh keeps the lists as they are.
    const DateTime& NextReload() const { return nextReload_; }

    // Adds the two lists to the message, each as its identifiers joined by commas.
    void WriteLists(net::NetXmlMessage& message) const;
    // Appends the identifiers the file's text holds to both lists (empty ones are dropped) and
    // returns the parsed document. Either list field missing raises before anything is appended.
    std::unique_ptr<net::NetXmlMessage> ReadLists(std::string_view text);
    void ClearLists();
    // Writes the store to its file (atomically). Errors reach the caller.
    void Save();
    // Rereads the file when the last reread is 60 seconds old or more: the lists are replaced by
    // the file's (empty without a file). An unreadable file leaves what was read before the
    // error, with a diary line.
    void Refresh();

    std::string FilePath() const;

private:
    std::string fileName_;
    std::vector<std::string> readIds_;
    std::vector<std::string> newIds_;
    DateTime nextReload_ = DateTime::MinValue();
};

}  // namespace kavrin::pova::orlen
