#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "foundation/common/printable_text.h"
#include "foundation/net/texts.h"

namespace kavrin::net {

// Every message text may quote a reply's bytes (a column name, a value): it is made
// printable, so no reply can forge a line of a log.

// Misuse of the message model: an unknown column, a duplicate column, a bad row or column
// index, a field table with more than one row, a text the XML form cannot carry.
class NetMessageException : public std::runtime_error {
public:
    explicit NetMessageException(const std::string& message) : std::runtime_error(PrintableText(message)) {}
};

// Bytes that are not a valid binary frame.
class NetFormatException : public std::runtime_error {
public:
    explicit NetFormatException(const std::string& message) : std::runtime_error(PrintableText(message)) {}
};

// Input that is not a well-formed XML document (the XML reader's own error). Raised before the
// message is touched.
class XmlException : public std::runtime_error {
public:
    explicit XmlException(const std::string& message) : std::runtime_error(PrintableText(message)) {}
};

// A read that would put more list rows into a message than its read bound allows (the rows of
// every table after the field table, together). Raised at the first row past the bound.
class NetRowBoundException : public std::runtime_error {
public:
    explicit NetRowBoundException(std::size_t bound)
        : std::runtime_error(std::string(texts::kRowBoundPassed) + std::to_string(bound)), bound_(bound) {}
    std::size_t Bound() const { return bound_; }

private:
    std::size_t bound_;
};

// A read that would put more fields (columns of the field table) into a message than its read
// bound allows. Raised at the first new field past the bound; a field read again is none.
class NetFieldBoundException : public std::runtime_error {
public:
    explicit NetFieldBoundException(std::size_t bound)
        : std::runtime_error(std::string(texts::kFieldBoundPassed) + std::to_string(bound)), bound_(bound) {}
    std::size_t Bound() const { return bound_; }

private:
    std::size_t bound_;
};

}  // namespace kavrin::net
