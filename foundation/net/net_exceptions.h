#pragma once

#include <stdexcept>
#include <string>

namespace kavrin::net {

// Misuse of the message model: an unknown column, a duplicate column, a bad row or column
// index, a field table with more than one row, a text the XML form cannot carry.
class NetMessageException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Bytes that are not a valid binary frame.
class NetFormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Input that is not a well-formed XML document (the XML reader's own error). Raised before the
// message is touched.
class XmlException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace kavrin::net
