#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/net/net_message.h"
#include "foundation/net/net_read_bounds.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace kavrin::net {

// A message written as, and read from, an XML document: UTF-8 with a byte-order mark, the
// header code, number and mark as elements, then every table with its name, column names and
// rows of cells. It is the form of every stored file and the fallback body of the protocol.
//
// Derived messages (the protocol's) keep their values in typed properties and move them into
// the tables in WriteFields, just before the first encoding, and out of them in ReadFields, just
// after the first successful decoding. Each hook runs at most once per object.
//
// Errors: XmlException for input that is not well-formed XML (message untouched), which covers
// what the XML library lets through: text or a second element beside the root, a duplicate
// attribute, an entity other than the five predefined, a document type declaration (the reader
// takes none), an XML declaration out of its place or not of XML's grammar, "]]>" in text, "--"
// in a comment, '<' in an attribute value, a character XML does not allow in a name, bytes that
// are not of the document's encoding (half a surrogate pair alone among them), and an encoding
// ICU does not know or one the declaration names against a byte-order mark; IOException
// for files; std::runtime_error with a fixed text for a document without the message root
// (message left without tables) or a table element with anything but columns and rows directly
// in it, a comment included (tables read so far stay); NetMessageException from the model for
// duplicate columns and misplaced cells, and when writing a text that XML 1.0 cannot carry (a
// control character or ill-formed UTF-8); a NetReadBoundException for a document past one of the
// read bounds.
class NetXmlMessage : public NetMessage {
public:
    NetXmlMessage() = default;

    const std::string& HeaderMark() const { return headerMark_; }
    void SetHeaderMark(std::string mark) { headerMark_ = std::move(mark); }

    // The document as UTF-8 text; it begins with U+FEFF.
    virtual std::string ToString();
    // The document's bytes, beginning with EF BB BF.
    virtual std::vector<std::uint8_t> ToBytes();
    // Writes the document to a temporary file beside `path` and renames it into place.
    virtual void SaveToFile(const std::string& path);
    // Replace the message's tables with the document's (encoding from the byte-order mark or
    // the declaration); header values the document lacks keep their values.
    virtual void FromBytes(std::span<const std::uint8_t> bytes);
    // The same for text already decoded: a declaration's encoding is not read.
    virtual void FromText(std::string_view text);
    virtual void FromFile(const std::string& path);
    // FromBytes in the XML form for bytes handed over (a file's, read by the caller): parsed where
    // they lie, without the XML library's copy.
    void FromOwnBytes(std::vector<std::uint8_t> bytes);

    // The most a read may put into the message (none unless set). A document is also refused
    // before it is parsed when it holds more markup than the markup bound, or, once every other
    // bound is set, than a message at all of them needs (NetReadBound::Markup).
    const NetReadBounds& ReadBounds() const { return readBounds_; }
    void SetReadBounds(const NetReadBounds& bounds) { readBounds_ = bounds; }
    // Debugging text.
    std::string Dump() const;

    bool FieldsRead() const { return fieldsRead_; }
    bool FieldsWritten() const { return fieldsWritten_; }

protected:
    // Hooks of derived messages: copy typed properties out of the tables after the first read,
    // and into them before the first write.
    virtual void ReadFields() {}
    virtual void WriteFields() {}

    // Run the hooks once per object; the flag is set only when the hook returns.
    void RunReadHook();
    void RunWriteHook();

    // The document bytes without running any hook.
    std::vector<std::uint8_t> BuildDocumentBytes();
    // Parse and fill without running the read hook.
    void ParseXmlBytes(std::span<const std::uint8_t> bytes);
    void ParseXmlText(std::string_view text);

private:
    // ParseXmlBytes for bytes the reader may change: they are parsed in place.
    void ParseOwnXmlBytes(std::vector<std::uint8_t>& bytes);
    // Checks and parses UTF-8 text, in place when `inPlace` is its writable copy, and fills.
    void ParseUtf8(std::string_view text, char* inPlace);
    void BuildDocument(pugi::xml_document& document);
    void FillFrom(const pugi::xml_document& document);
    void ReadTable(const pugi::xml_node& element, bool fieldTable, NetReadAllowance& allowance);

    std::string headerMark_;
    NetReadBounds readBounds_;
    bool fieldsRead_ = false;
    bool fieldsWritten_ = false;
};

}  // namespace kavrin::net
