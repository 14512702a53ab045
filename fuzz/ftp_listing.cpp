// Feeds arbitrary bytes to the directory listing parser as a server's LIST answer. Parsing
// must never fail, and every entry must be one the rest of the client can use: a name that
// is not empty and not the directory itself, a size that is no negative number, a raw line
// that is one line of the input, and sizes that add up to the collection's total (which stops
// at the largest 64-bit value).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "transfer/ftp/ftp_item_collection.h"
#include "transfer/ftp/ftp_list_parser.h"

using namespace kavrin::net::ftp;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FtpListParser parser;
    const FtpItemCollection items("/dir", text, parser);

    std::int64_t total = 0;
    for (const FtpItem& item : items) {
        if (item.Name().empty() || item.Name() == "." || item.Name() == "..") std::abort();
        if (item.Size() < 0) std::abort();
        if (item.RawText().empty() || item.RawText().find_first_of("\r\n") != std::string::npos) std::abort();
        if (text.find(item.RawText()) == std::string_view::npos) std::abort();
        if (item.ParentPath() != "/dir" || item.FullPath() != "/dir/" + item.Name()) std::abort();
        if (item.ItemType() == FtpItemType::Other) std::abort();
        if (!item.SymbolicLink().empty() && item.ItemType() != FtpItemType::SymbolicLink) std::abort();
        if (__builtin_add_overflow(total, item.Size(), &total)) total = INT64_MAX;
    }
    if (total != items.TotalSize()) std::abort();
    if (items.ToDataTable().Rows.size() != items.Count()) std::abort();
    return 0;
}
