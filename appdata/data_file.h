#pragma once

#include <string_view>

#include "foundation/common/errors.h"
#include "foundation/net/net_xml_message.h"

namespace kavrin::pova::orlen {

// A data file of more bytes than the bound: by its size, or as it grew past the bound while it
// was read.
class DataFileTooLargeException : public IOException {
public:
    using IOException::IOException;
};

// Every read of a data file (the catalogues and menu lists, the view definitions and their
// options, the detail files): the message of the file at FilePathHelper::PathFor(name), within
// the settings' bounds for data files. A file the
// update installs may be anything: it is opened without waiting for a writer (a pipe under a data
// file's name holds nothing up), and refused before any of it is read unless it is a regular file
// of no more bytes than the bound, or later when it grows past the bound while it is read.
// IOException for those (DataFileTooLargeException past the bound) and for a file that cannot be
// opened or read; the message reader's errors for its document, NetReadBoundException among them
// for more markup than the bound.
net::NetXmlMessage ReadDataFile(std::string_view name);
// The same, for a caller that has resolved the name already (it needs the path for its own text).
net::NetXmlMessage ReadDataFileAt(const std::string& path);

}  // namespace kavrin::pova::orlen
