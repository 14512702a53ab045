/*
 * Writes a message to disk atomically with owner-only access, after making its parent folders.
 */
#include "appdata/private_file.h"

#include <cstdint>
#include <filesystem>
#include <vector>

#include "foundation/common/atomic_file.h"
#include "platform/base/folders.h"

namespace kavrin::pova::orlen {

void SavePrivateFile(net::NetXmlMessage& message, const std::string& path) {
    // Serialised first, so an error here leaves folders and file untouched.
    const std::vector<std::uint8_t> bytes = message.ToBytes();
    platform::Folders::MakePrivateFolders(std::filesystem::path(path).parent_path());
    AtomicWriteFile(path, bytes.data(), bytes.size(), FileAccess::OwnerOnly);
}

}  // namespace kavrin::pova::orlen
