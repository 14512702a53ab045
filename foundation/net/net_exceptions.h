#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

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

// What a read may put into a message (NetReadBounds), and the markup of an XML document, which
// follows from the rest.
enum class NetReadBound {
    Fields,       // the columns of the field table; a field read again is no new one
    ListRows,     // the rows of every table after the field table, together
    ListColumns,  // the columns of each table after the field table
    Tables,
    Cells,  // rows times columns of every table, together, empty cells included
    // An XML document's elements, comments and CDATA sections, and its attributes after another on
    // their element: no more than the markup bound, or a message at every other bound, holds.
    // Checked before the document is parsed, since the XML library builds the whole document
    // before any item of it is read.
    Markup,
};

// A read that would put more into a message than one of its read bounds allows, raised at the
// first item past the bound, before it is stored.
class NetReadBoundException : public std::runtime_error {
public:
    NetReadBoundException(NetReadBound passed, std::size_t bound)
        : std::runtime_error(std::string(TextOf(passed)) + std::to_string(bound)),
          passed_(passed),
          bound_(bound) {}
    NetReadBound Passed() const { return passed_; }
    std::size_t Bound() const { return bound_; }

private:
    static std::string_view TextOf(NetReadBound bound) {
        switch (bound) {
            case NetReadBound::Fields:
                return texts::kFieldBoundPassed;
            case NetReadBound::ListRows:
                return texts::kRowBoundPassed;
            case NetReadBound::ListColumns:
                return texts::kColumnBoundPassed;
            case NetReadBound::Tables:
                return texts::kTableBoundPassed;
            case NetReadBound::Cells:
                return texts::kCellBoundPassed;
            case NetReadBound::Markup:
                break;
        }
        return texts::kMarkupBoundPassed;
    }

    NetReadBound passed_;
    std::size_t bound_;
};

}  // namespace kavrin::net
