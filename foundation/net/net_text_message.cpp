/*
 * Writes and reads a message in a compact text form and leaves what that form cannot hold to the
 * XML form of the base class. The text has a name=value line for each column of table 0, then an
 * optional list: a header line and a line per row, with a bar before each name and cell. Nothing
 * is escaped, so the tables are checked before writing, after the write hook has run. Reading
 * takes a text with a < anywhere as XML and parses the rest line by line, charging an allowance as
 * the tables grow.
 */
#include "foundation/net/net_text_message.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "foundation/common/kavrin_file.h"
#include "foundation/common/utf8.h"
#include "foundation/net/net_util.h"
#include "foundation/net/texts.h"

namespace kavrin::net {

namespace {

constexpr char kFieldSeparator = '=';
constexpr char kLineEnd = '\n';
constexpr char kListSeparator = '|';
constexpr char kXmlStart = '<';

// Splits a text into lines at every LF, like a split on LF: a text ending in LF yields a last,
// empty line.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : text_(text) {}

    bool Next(std::string_view& line) {
        if (done_) return false;
        std::size_t end = text_.find(kLineEnd, position_);
        if (end == std::string_view::npos) {
            // After a final LF position_ equals the text's length; substr accepts that and gives
            // the empty last line.
            line = text_.substr(position_);
            done_ = true;
        } else {
            line = text_.substr(position_, end - position_);
            position_ = end + 1;
        }
        return true;
    }

private:
    std::string_view text_;
    std::size_t position_ = 0;
    bool done_ = false;
};

// Takes lines from the cursor it shares with ParseTextForm, up to an empty line or the end of the
// text.
void ReadList(NetMessage& message, std::string_view header, LineCursor& lines, NetReadAllowance& allowance) {
    // The part before the first bar is ignored; a header ending in a bar adds one unnamed column.
    // The list has no rows yet: its columns add no cells.
    std::size_t start = header.find(kListSeparator);
    int columns = 0;
    // For "|id|name" the first pass has bars at 0 and 3 and adds id. The second finds no further
    // bar, takes the rest, name, and ends the loop with two columns.
    while (start != std::string_view::npos) {
        std::size_t next = header.find(kListSeparator, start + 1);
        std::size_t end = next == std::string_view::npos ? header.size() : next;
        // Charged before the column is added, with the number of columns already there.
        allowance.AddListColumn(static_cast<std::size_t>(columns));
        message.AddListColumn(header.substr(start + 1, end - start - 1));
        ++columns;
        start = next;
    }

    std::string_view line;
    std::vector<std::string_view> cells;
    NetTable& list = message.GetListTable();
    while (lines.Next(line)) {
        if (line.empty()) return;
        allowance.AddListRow();
        // A row has one bar per column, the leading one included: under "|id|name", "|1|a" passes
        // and "|1" throws. The loop below relies on this, as bar is then a real position at the
        // start of each pass; from npos, bar + 1 would wrap to 0.
        if (std::count(line.begin(), line.end(), kListSeparator) != columns) {
            throw std::runtime_error(std::string(texts::kTextListLine));
        }
        allowance.AddCells(static_cast<std::size_t>(columns));
        cells.clear();
        std::size_t bar = line.find(kListSeparator);
        for (int c = 0; c < columns; ++c) {
            std::size_t next = line.find(kListSeparator, bar + 1);
            std::size_t end = next == std::string_view::npos ? line.size() : next;
            cells.push_back(line.substr(bar + 1, end - bar - 1));
            bar = next;
        }
        list.AppendRow(cells);  // the next row: the line's distance from the header
    }
}

}  // namespace

bool NetTextMessage::IsTextSafe(std::string_view text) {
    // A second = makes the reader skip the line, an LF ends it early, a bar splits a list cell,
    // and a < turns the whole text into XML for the reader. Fields and lists share this one rule.
    for (char c : text) {
        if (c == kFieldSeparator || c == kLineEnd || c == kXmlStart || c == kListSeparator) return false;
    }
    return true;
}

bool NetTextMessage::CanUseTextForm() {
    // The hook runs first, so the checks below see the tables as it leaves them.
    RunWriteHook();
    if (TableCount() > 2) return false;
    // The form has no place for a second field row: BuildTextForm writes row 1 only.
    if (GetTable(0).RowCount() > 1) return false;
    for (int i = 0; i < TableCount(); ++i) {
        const NetTable& table = GetTable(i);
        for (int c = 0; c < table.ColumnCount(); ++c) {
            if (!IsTextSafe(table.GetColumnName(c))) return false;
        }
        for (int r = 1; r <= table.RowCount(); ++r) {
            for (int c = 0; c < table.ColumnCount(); ++c) {
                if (!IsTextSafe(table.GetValue(r, c))) return false;
            }
        }
    }
    return true;
}

std::string NetTextMessage::ListText(const NetTable& table) {
    std::string text;
    // A table without columns writes nothing, not even the LF of an empty header.
    if (table.ColumnCount() == 0) return text;
    for (int c = 0; c < table.ColumnCount(); ++c) {
        text += kListSeparator;
        text += table.GetColumnName(c);
    }
    text += kLineEnd;
    for (int r = 1; r <= table.RowCount(); ++r) {
        for (int c = 0; c < table.ColumnCount(); ++c) {
            text += kListSeparator;
            text += table.GetValue(r, c);
        }
        text += kLineEnd;
    }
    return text;
}

std::string NetTextMessage::BuildTextForm() {
    std::string text;
    const NetTable& fields = GetTable(0);
    for (int c = 0; c < fields.ColumnCount(); ++c) {
        text += fields.GetColumnName(c);
        text += kFieldSeparator;
        text += fields.GetValue(1, c);
        text += kLineEnd;
    }
    // The list has to come last: at the first line that starts with a bar the reader hands over to
    // ReadList and does not return to fields.
    if (TableCount() >= 2) text += ListText(GetTable(1));
    return text;
}

std::string NetTextMessage::ToString() {
    RunWriteHook();
    if (CanUseTextForm()) return BuildTextForm();
    std::string text = NetXmlMessage::ToString();
    // Drop the byte-order-mark character.
    if (utf8::Length(text) > 1) text.erase(0, utf8::ByteOffset(text, 1));
    return text;
}

std::vector<std::uint8_t> NetTextMessage::ToBytes() {
    if (CanUseTextForm()) return detail::ToByteVector(BuildTextForm());
    return NetXmlMessage::ToBytes();
}

void NetTextMessage::SaveToFile(const std::string& path) {
    if (CanUseTextForm()) {
        KavrinFileUtil::WriteAllBytes(path, ToBytes());
    } else {
        NetXmlMessage::SaveToFile(path);
    }
}

void NetTextMessage::FromText(std::string_view text) {
    if (text.find(kXmlStart) != std::string_view::npos) {
        NetXmlMessage::FromText(text);
    } else {
        ParseTextForm(text);
    }
    RunReadHook();
}

void NetTextMessage::FromBytes(std::span<const std::uint8_t> bytes) {
    // An empty span may hold a null pointer, which memchr must not be given even for a length of
    // 0.
    if (!bytes.empty() && std::memchr(bytes.data(), kXmlStart, bytes.size()) != nullptr) {
        // The UTF-8 check applies only to the other branch; XML reaches the base class as the
        // bytes that came in.
        NetXmlMessage::FromBytes(bytes);
    } else {
        // The compact form is UTF-8 whatever the sender says: other bytes are no text of it,
        // and replacing them would hand on a text that was never sent.
        std::string_view text = detail::AsText(bytes);
        if (!utf8::IsValid(text)) throw std::runtime_error(std::string(texts::kTextNotUtf8));
        FromText(text);
    }
    RunReadHook();
}

void NetTextMessage::FromFile(const std::string& path) {
    std::vector<std::uint8_t> bytes = KavrinFileUtil::ReadAllBytes(path);
    FromBytes(bytes);
    RunReadHook();
}

void NetTextMessage::ParseTextForm(std::string_view text) {
    // The tables are filled in place, so an exception further down leaves the message with what
    // was read before it.
    ClearTables();
    // The tables kept are empty, and the form adds none.
    NetReadAllowance allowance(ReadBounds());
    LineCursor lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        // Empty lines between fields are skipped, whereas an empty line inside a list ends the
        // whole reading.
        if (line.empty()) continue;
        if (line.front() == kListSeparator) {
            ReadList(*this, line, lines, allowance);
            return;
        }
        // A field line has exactly one separator. Lines without one, or with two as in "a=1=2",
        // are passed over without an error.
        std::size_t separator = line.find(kFieldSeparator);
        if (separator == std::string_view::npos) continue;
        if (line.find(kFieldSeparator, separator + 1) != std::string_view::npos) continue;
        const std::string_view name = line.substr(0, separator);
        // A name read again overwrites its value and adds no field: only a new one counts, with
        // its one cell.
        if (TableCount() > 0 && GetTable(0).FindColumn(name) < 0) {
            allowance.AddField(static_cast<std::size_t>(GetTable(0).ColumnCount()));
            allowance.AddCells(1);
        }
        // A line such as "a=" sets a to the empty text, since substr may start at the line's end.
        SetField(name, line.substr(separator + 1));
    }
}

}  // namespace kavrin::net
