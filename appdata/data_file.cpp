#include "appdata/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "appdata/app_settings.h"
#include "appdata/catalog_texts.h"
#include "foundation/common/errors.h"
#include "uitoolkit/file_path_helper.h"

namespace kavrin::pova::orlen {

namespace {

[[noreturn]] void ThrowTooLarge(const std::string& path, std::size_t maxBytes) {
    throw DataFileTooLargeException(std::string(catalog_texts::kDataFileTooLarge) + std::to_string(maxBytes) +
                                    std::string(catalog_texts::kDataFileBytes) + path);
}

// The file's bytes, no more than `maxBytes` of them.
std::vector<std::uint8_t> ReadBoundedBytes(const std::string& path, std::size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) ThrowIOError("cannot open", path, errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0) ThrowIOError("cannot read", path, errno);
    if (!S_ISREG(status.st_mode)) throw IOException(std::string(catalog_texts::kDataFileNotRegular) + path);
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    if (size > maxBytes) ThrowTooLarge(path, maxBytes);
    // One byte more than the file's size, so that its end is seen without growing the bytes; and
    // no more than one past the bound, which a bound of the most a size can count keeps to.
    const std::size_t most = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > maxBytes) ThrowTooLarge(path, maxBytes);
            bytes.resize(std::min(most, used + std::max<std::size_t>(used / 2, 65536)));
        }
        const ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (got < 0) {
            if (errno == EINTR) continue;
            ThrowIOError("cannot read", path, errno);
        }
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    bytes.resize(used);
    return bytes;
}

net::NetReadBounds DataFileReadBounds(const AppSettings& settings) {
    return {.markup = settings.DataFileMaxMarkup()};
}

}  // namespace

net::NetXmlMessage ReadDataFile(std::string_view name) {
    return ReadDataFileAt(common::FilePathHelper::PathFor(name));
}

net::NetXmlMessage ReadDataFileAt(const std::string& path) {
    const AppSettings& settings = AppSettings::Instance();
    net::NetXmlMessage message;
    message.SetReadBounds(DataFileReadBounds(settings));
    message.FromOwnBytes(ReadBoundedBytes(path, settings.DataFileMaxBytes()));
    return message;
}

void RequireDataFileWithinBounds(const std::string& path) {
    const AppSettings& settings = AppSettings::Instance();
    net::NetXmlMessage message;
    message.SetReadBounds(DataFileReadBounds(settings));
    message.CheckMarkup(ReadBoundedBytes(path, settings.DataFileMaxBytes()));
}

}  // namespace kavrin::pova::orlen
