#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/common/date_time.h"

namespace kavrin::net::ftp {

enum class FtpItemType : int {
    Directory = 0,
    File = 1,
    SymbolicLink = 2,
    BlockDevice = 3,
    CharacterDevice = 4,
    NamedPipe = 5,
    Socket = 6,
    Other = 7,
};

// The member's name ("Directory"); "Other" for a value outside the enumeration.
std::string_view FtpItemTypeName(FtpItemType type);

// One entry of a directory listing.
class FtpItem {
public:
    FtpItem(std::string name, DateTime modified, std::int64_t size, std::string symbolicLink,
            std::string attributes, FtpItemType itemType, std::string rawText);

    // The entry's name, without any link target.
    const std::string& Name() const { return name_; }
    // The link target; empty when the entry is no link.
    const std::string& SymbolicLink() const { return symbolicLink_; }
    // The Unix type-and-permission field; empty for DOS lines.
    const std::string& Attributes() const { return attributes_; }
    // The listing line as received.
    const std::string& RawText() const { return rawText_; }
    // The directory the entry was listed in (set by the collection).
    const std::string& ParentPath() const { return parentPath_; }
    void SetParentPath(std::string parentPath) { parentPath_ = std::move(parentPath); }
    // DateTime::MinValue() when the listing's date could not be read.
    DateTime Modified() const { return modified_; }
    // 0 when the listing's size could not be read.
    std::int64_t Size() const { return size_; }
    FtpItemType ItemType() const { return itemType_; }

    // The parent path and the name joined with one slash; directly after a root parent.
    std::string FullPath() const;

    bool operator==(const FtpItem&) const = default;

private:
    std::string name_;
    std::string symbolicLink_;
    std::string attributes_;
    std::string rawText_;
    std::string parentPath_;
    DateTime modified_;
    std::int64_t size_;
    FtpItemType itemType_;
};

}  // namespace kavrin::net::ftp
