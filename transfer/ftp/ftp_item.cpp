/*
 * Names item types and joins an item's parent path and name into its full path.
 */
#include "transfer/ftp/ftp_item.h"

#include <array>

namespace kavrin::net::ftp {
namespace {

// Indexed by the enum's numeric value, so the order must match the enum; the last entry doubles as
// the fallback.
constexpr std::array<std::string_view, 8> kTypeNames = {
    "Directory", "File", "SymbolicLink", "BlockDevice", "CharacterDevice", "NamedPipe", "Socket", "Other"};

// The root, and the doubled form some servers report for it.
constexpr std::string_view kRootPath = "/";
constexpr std::string_view kRootPathVariant = "//";

}  // namespace

// A value outside the table, such as -1 or 8, gives "Other".
std::string_view FtpItemTypeName(FtpItemType type) {
    const int value = static_cast<int>(type);
    if (value < 0 || value >= static_cast<int>(kTypeNames.size())) return kTypeNames.back();
    return kTypeNames[static_cast<std::size_t>(value)];
}

FtpItem::FtpItem(std::string name, DateTime modified, std::int64_t size, std::string symbolicLink,
                 std::string attributes, FtpItemType itemType, std::string rawText)
    : name_(std::move(name)),
      symbolicLink_(std::move(symbolicLink)),
      attributes_(std::move(attributes)),
      rawText_(std::move(rawText)),
      modified_(modified),
      size_(size),
      itemType_(itemType) {}

// Adds a separator unless the parent is a root form: "/pub" and "a.txt" give "/pub/a.txt", "/"
// gives "/a.txt", and an empty parent also gives "/a.txt".
std::string FtpItem::FullPath() const {
    if (parentPath_ == kRootPath || parentPath_ == kRootPathVariant) return parentPath_ + name_;
    return parentPath_ + "/" + name_;
}

}  // namespace kavrin::net::ftp
