#pragma once

#include <filesystem>
#include <string_view>

namespace kavrin::pova::pelcor {
class PelcorUpdateCheckResponse;
}

namespace halvex::demo {

// Fills an update-check reply from the FTP root the loopback FTP server serves: every folder
// directly in the root is a group named after it, and every regular file below it (links and
// names starting with '.' are left out) whose modification time is later than `dataStamp` is one
// of its files, as the server path "/group/relative/path" with its true size. A stamp that is no
// time stamp lists every file; a missing root lists nothing. Groups and files in name order.
void ListUpdates(const std::filesystem::path& ftpRoot, std::string_view dataStamp,
                 kavrin::pova::pelcor::PelcorUpdateCheckResponse& reply);

}  // namespace halvex::demo
