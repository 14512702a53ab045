/*
 * Keeps a message's header values, text payload and ordered tables, and gives checked access to
 * them. New tables come into being in NetTableList::InsertNew, which AddNew, the constructor and
 * InsertTable all reach; only InsertTable also passes on the name and the letter-case flag. Fields
 * and list values are read from tables 0 and 1, so those reads depend on position, not on table
 * names, and inserting at the front changes which table holds the fields. The Try methods turn an
 * exception into a default, while FindField tests the same conditions without raising.
 */
#include "foundation/net/net_message.h"

#include "foundation/common/errors.h"
#include "foundation/common/utf8.h"
#include "foundation/net/texts.h"

namespace kavrin::net {

std::string ToString(NetBodyKind kind) {
    switch (kind) {
        case NetBodyKind::Tables:
            return "Tables";
        case NetBodyKind::Text:
            return "Text";
    }
    // The switch has no default, so a stored code that matches no member falls through to here and
    // is written as a number: 'Q' gives "81".
    return std::to_string(static_cast<std::int32_t>(kind));
}

std::string ToString(NetExchangeKind kind) {
    switch (kind) {
        case NetExchangeKind::R:
            return "R";
        case NetExchangeKind::A:
            return "A";
        case NetExchangeKind::I:
            return "I";
        case NetExchangeKind::C:
            return "C";
    }
    return std::to_string(static_cast<std::int32_t>(kind));
}

// Each table is copied into a new object, so the two lists share nothing and changing one leaves
// the other as it was. The pointers can be dereferenced unchecked because InsertNew never stores a
// null one.
NetTableList::NetTableList(const NetTableList& other) {
    tables_.reserve(other.tables_.size());
    for (const auto& table : other.tables_) tables_.push_back(std::make_unique<NetTable>(*table));
}

NetTableList& NetTableList::operator=(const NetTableList& other) {
    if (this != &other) {
        // The full copy is made before this list is touched, so an exception while copying leaves
        // the old tables in place. Afterwards the old tables are gone, and references to them with
        // them.
        NetTableList copy(other);
        *this = std::move(copy);
    }
    return *this;
}

NetTable& NetTableList::AddNew() {
    return InsertNew(Count());
}

NetTable& NetTableList::InsertNew(int index) {
    // Count() itself is allowed, unlike in operator[], because inserting there means appending.
    if (index < 0 || index > Count()) {
        throw IndexOutOfRangeException(std::string(texts::kTableIndex) + std::to_string(index));
    }
    // Only pointers move when the vector shifts or grows; the tables stay at their addresses.
    auto it = tables_.insert(tables_.begin() + index, std::make_unique<NetTable>());
    return **it;
}

void NetTableList::RemoveAt(int index) {
    (void)(*this)[index];
    tables_.erase(tables_.begin() + index);
}

NetTable& NetTableList::operator[](int index) {
    if (index < 0 || index >= Count()) {
        throw IndexOutOfRangeException(std::string(texts::kTableIndex) + std::to_string(index));
    }
    return *tables_[static_cast<std::size_t>(index)];
}

const NetTable& NetTableList::operator[](int index) const {
    // The cast lets both overloads share one range check; the non-const one modifies nothing.
    return const_cast<NetTableList&>(*this)[index];
}

NetMessage::NetMessage() : NetMessage(2) {}

NetMessage::NetMessage(int tableCount) {
    ResetHeader();
    // A count of zero or less gives a message without tables, on which field and list access
    // raises.
    for (int i = 0; i < tableCount; ++i) tables_.AddNew();
}

void NetMessage::ResetHeader() {
    bodyKind_ = NetBodyKind::Tables;
    exchangeKind_ = NetExchangeKind::R;
    headerNumber_ = 0;
    headerByte_ = 0;
    headerClass_ = NetHeaderClass::Default;
    headerCode_.clear();
    headerTag_.clear();
}

std::string NetMessage::Text() const {
    // Payload bytes win as soon as they are set, even if empty, so a later SetText stays hidden
    // until SetTextBytes is given nullopt.
    if (textBytes_) {
        return utf8::Sanitize(
            std::string_view(reinterpret_cast<const char*>(textBytes_->data()), textBytes_->size()));
    }
    return text_;
}

void NetMessage::SetIgnoreCase(bool ignoreCase) {
    // The flag is kept as well as passed on, since InsertTable needs it for tables created later.
    ignoreCase_ = ignoreCase;
    for (int i = 0; i < tables_.Count(); ++i) tables_[i].SetIgnoreCase(ignoreCase);
}

std::string NetMessage::GetCodePart(int index) const {
    if (index < 0 || index > 3) throw NetMessageException(std::string(texts::kCodePartIndex));
    std::size_t length = utf8::Length(headerCode_);
    std::size_t start = static_cast<std::size_t>(index) * 2;
    if (start >= length) return {};
    // Lengths count characters, not bytes. With the code "ABC", part 0 is "AB", part 1 starts at 2
    // and would need 4 characters, so it raises, and part 2 starts past the end and is empty.
    if (start + 2 > length) throw IndexOutOfRangeException(std::string(texts::kCodePartOddLength));
    return utf8::Substring(headerCode_, start, 2);
}

void NetMessage::SetCodePart(int index, std::string_view part) {
    if (index < 0 || index > 3 || utf8::Length(part) != 2) {
        throw NetMessageException(std::string(texts::kCodePartSet));
    }
    std::size_t start = static_cast<std::size_t>(index) * 2;
    // Padding guarantees that the part's two characters exist before they are replaced. For an
    // empty code and index 2, start is 4, the code becomes six spaces, and the last two give way
    // to the part.
    std::string code = utf8::PadRight(headerCode_, start + 2);
    // Character positions are turned into byte offsets because replace works on bytes and a
    // character may take several.
    std::size_t from = utf8::ByteOffset(code, start);
    std::size_t to = utf8::ByteOffset(code, start + 2);
    code.replace(from, to - from, part);
    headerCode_ = std::move(code);
}

NetTable& NetMessage::InsertTable(std::string_view name, int index) {
    // An index below -1 passes this check and is refused by InsertNew with
    // IndexOutOfRangeException instead.
    if (index != -1 && index > TableCount()) throw NetMessageException(std::string(texts::kInsertTableIndex));
    NetTable& table = tables_.InsertNew(index == -1 ? TableCount() : index);
    table.SetName(std::string(name));
    table.SetIgnoreCase(ignoreCase_);
    return table;
}

NetTable& NetMessage::GetTable(std::string_view name) {
    for (int i = 0; i < tables_.Count(); ++i) {
        // IgnoreCase concerns column names only; table names are compared exactly.
        if (tables_[i].Name() == name) return tables_[i];
    }
    throw NetMessageException(std::string(texts::kTableNotFound) + std::string(name));
}

const NetTable& NetMessage::GetTable(std::string_view name) const {
    return const_cast<NetMessage&>(*this).GetTable(name);
}

void NetMessage::RemoveTable(int index) {
    // A negative index is left to RemoveAt, which raises IndexOutOfRangeException.
    if (index >= TableCount()) throw NetMessageException(std::string(texts::kRemoveTableIndex));
    tables_.RemoveAt(index);
}

void NetMessage::ClearTables() {
    while (tables_.Count() > 3) tables_.RemoveAt(tables_.Count() - 1);
    for (int i = 0; i < tables_.Count(); ++i) tables_[i].Clear();
}

std::string NetMessage::TryGetField(std::string_view name, std::string_view defaultValue) const {
    try {
        // The view is copied into a string here, so the result does not depend on the table
        // afterwards.
        return std::string(GetField(name));
    } catch (const std::exception&) {
        return std::string(defaultValue);
    }
}

std::optional<std::string_view> NetMessage::FindField(std::string_view name) const {
    if (TableCount() < 1) return std::nullopt;
    const NetTable& fields = tables_[0];
    const int column = fields.FindColumn(name);
    // A column may exist before any row does, so both are checked. A field holding an empty text
    // is still found.
    if (column < 0 || fields.RowCount() < 1) return std::nullopt;
    return fields.GetValue(1, column);
}

std::string NetMessage::TryGetField(int column, std::string_view defaultValue) const {
    try {
        return std::string(GetField(column));
    } catch (const std::exception&) {
        return std::string(defaultValue);
    }
}

std::string NetMessage::TryGetListValue(int row, std::string_view column,
                                        std::string_view defaultValue) const {
    try {
        return std::string(GetListValue(row, column));
    } catch (const std::exception&) {
        return std::string(defaultValue);
    }
}

std::string NetMessage::TryGetListValue(int row, int column, std::string_view defaultValue) const {
    try {
        return std::string(GetListValue(row, column));
    } catch (const std::exception&) {
        return std::string(defaultValue);
    }
}

std::string NetMessage::DumpHead(bool& textBody) const {
    std::string text;
    text += labels::kBodyKind;
    text += ToString(bodyKind_);
    text += labels::kExchangeKind;
    text += ToString(exchangeKind_);
    text += labels::kHeaderCode;
    text += headerCode_;
    text += labels::kLineBreak;
    // The caller reads this flag to decide whether table lines follow.
    textBody = bodyKind_ == NetBodyKind::Text;
    if (textBody) {
        text += labels::kPayload;
        text += Text();
        text += labels::kLineBreak;
    }
    return text;
}

std::string NetMessage::DumpMarkLine(std::string_view mark) const {
    std::string text;
    text += labels::kMark;
    text += mark;
    text += labels::kNumber;
    text += std::to_string(HeaderNumber());
    text += labels::kTableCount;
    text += std::to_string(TableCount());
    text += labels::kLineBreak;
    return text;
}

}  // namespace kavrin::net
