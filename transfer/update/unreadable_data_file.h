#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kavrin::pova::orlen {

// Why the client would not read a fetched file that takes a data file's place (one the update
// installs under the data folder with the data files' suffix), read as every reader of a data file
// reads it (ReadDataFileAt), in the reader's own words: past the data files' bounds, or a document
// it refuses (not well-formed, of an encoding it cannot decode, without the message root, with a
// table, column or cell it cannot take). None for a file it reads, whether or not it yields rows,
// and for a file of another kind. kavrin::IOException for a file that cannot be opened or read,
// which says nothing of what it holds.
std::optional<std::string> UnreadableDataFile(const std::filesystem::path& staged,
                                              const std::filesystem::path& installed);

}  // namespace kavrin::pova::orlen
