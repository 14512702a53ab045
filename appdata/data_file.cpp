/*
 * Turns a data file into a parsed message under two limits from the settings. ReadDataFile
 * resolves the name and hands the path to ReadDataFileAt, which applies the byte bound while
 * fetching the bytes and the markup bound while parsing them.
 */
#include "appdata/data_file.h"

#include <cstdint>
#include <string>
#include <vector>

#include "appdata/app_settings.h"
#include "appdata/catalog_texts.h"
#include "foundation/common/bounded_file.h"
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
    BoundedFile file(path);
    if (!file.IsRegular()) throw IOException(std::string(catalog_texts::kDataFileNotRegular) + path);
    if (file.Size() > maxBytes) ThrowTooLarge(path, maxBytes);
    std::vector<std::uint8_t> bytes;
    // One byte past the bound tells a file that grew past it since it was looked at.
    file.ReadInto(bytes, SaturatingAdd(maxBytes, 1));
    // Catches a file whose reported size was too small: with a bound of 100 and a size of 0, up to
    // 101 bytes are read, and 101 > 100 throws.
    if (bytes.size() > maxBytes) ThrowTooLarge(path, maxBytes);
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
    // The bounds must be set before FromOwnBytes, which parses the document, or they would come
    // too late for it.
    message.SetReadBounds(DataFileReadBounds(settings));
    message.FromOwnBytes(ReadBoundedBytes(path, settings.DataFileMaxBytes()));
    return message;
}

}  // namespace kavrin::pova::orlen
