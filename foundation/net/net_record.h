#pragma once

#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/net/net_message.h"

// Records carried in messages. A record (a protocol message, a list item, a cache, a catalogue
// entry, the settings) describes its fields once, in a table of RecordField: the key under
// which the field travels (a field of table 0 or a column of the list table), how its text is
// made and read back (a codec), and its label in a description. The functions below read,
// write and list a record from that table; the codecs belong to the layer that owns the format.
//
// A codec is a type with
//   using Value = ...;
//   static std::string_view Text(const Value&, std::string& scratch);  // a view of the value or of scratch
//   static void Read(Value&, std::string_view text);
// and optionally Shown (the text in a description, with Text's signature).
namespace kavrin::net {

template <class Record>
struct RecordField {
    using TextFunction = std::string_view (*)(const Record&, std::string& scratch);
    using ReadFunction = void (*)(Record&, std::string_view text);
    using ResetFunction = void (*)(Record&);

    // Empty: the field does not travel (it is only shown).
    std::string_view key;
    // Empty: the field is not shown.
    std::string_view label;
    TextFunction text = nullptr;
    ReadFunction read = nullptr;
    TextFunction shown = nullptr;
    // Back to the value-initialised value.
    ResetFunction reset = nullptr;
    // The text read when the field or column is missing.
    std::string_view missing;
    bool written = true;
    bool writtenWhenEmpty = true;
    bool readBack = true;
    bool keptWhenMissing = false;
    bool keptByReset = false;
    bool optional = false;

    constexpr RecordField Missing(std::string_view text) const { return With(&RecordField::missing, text); }
    // Read, never written.
    constexpr RecordField NotWritten() const { return With(&RecordField::written, false); }
    // Left out of the message while its text is empty.
    constexpr RecordField NotWrittenWhenEmpty() const { return With(&RecordField::writtenWhenEmpty, false); }
    // Written, never read back.
    constexpr RecordField NotRead() const { return With(&RecordField::readBack, false); }
    // A missing field leaves the value as it was.
    constexpr RecordField KeptWhenMissing() const { return With(&RecordField::keptWhenMissing, true); }
    // A list column that older files lack: it reads as its missing text and never raises.
    constexpr RecordField Optional() const { return With(&RecordField::optional, true); }
    constexpr RecordField KeptByReset() const { return With(&RecordField::keptByReset, true); }
    constexpr RecordField Hidden() const { return With(&RecordField::label, std::string_view()); }
    // Read by a function of the record's own (one that sets a second, derived field too).
    constexpr RecordField ReadBy(ReadFunction function) const { return With(&RecordField::read, function); }

    template <class T>
    constexpr RecordField With(T RecordField::*member, T value) const {
        RecordField field = *this;
        field.*member = value;
        return field;
    }
};

template <class Record>
using FieldTable = std::span<const RecordField<Record>>;

namespace detail {
template <class Member>
struct MemberOf;
template <class Value, class Record>
struct MemberOf<Value Record::*> {
    using RecordType = Record;
};
template <class Function>
struct GetterOf;
template <class Result, class Record>
struct GetterOf<Result (Record::*)() const> {
    using RecordType = Record;
};
}  // namespace detail

// The field kept in `Member`, a data member of the record (reachable where the table is made).
template <class Codec, auto Member>
requires std::is_member_object_pointer_v<decltype(Member)>
constexpr auto Field(std::string_view key, std::string_view label = {}) {
    using Record = typename detail::MemberOf<decltype(Member)>::RecordType;
    using Value = typename Codec::Value;
    RecordField<Record> field;
    field.key = key;
    field.label = label;
    field.text = [](const Record& record, std::string& scratch) {
        return Codec::Text(record.*Member, scratch);
    };
    field.read = [](Record& record, std::string_view text) { Codec::Read(record.*Member, text); };
    if constexpr (requires(const Value& value, std::string& scratch) { Codec::Shown(value, scratch); }) {
        field.shown = [](const Record& record, std::string& scratch) {
            return Codec::Shown(record.*Member, scratch);
        };
    } else {
        field.shown = field.text;
    }
    field.reset = [](Record& record) { record.*Member = Value{}; };
    return field;
}

// The field behind a property's getter and setter.
template <class Codec, auto Get, auto Set>
constexpr auto Field(std::string_view key, std::string_view label = {}) {
    using Record = typename detail::GetterOf<decltype(Get)>::RecordType;
    using Value = typename Codec::Value;
    // A text made from a copy must not outlive it: only scalars are taken by value.
    static_assert(std::is_reference_v<decltype((std::declval<const Record&>().*Get)())> ||
                  std::is_scalar_v<Value>);
    RecordField<Record> field;
    field.key = key;
    field.label = label;
    field.text = [](const Record& record, std::string& scratch) {
        if constexpr (std::is_reference_v<decltype((record.*Get)())>) {
            return Codec::Text((record.*Get)(), scratch);
        } else {
            const Value value = (record.*Get)();
            return Codec::Text(value, scratch);
        }
    };
    field.read = [](Record& record, std::string_view text) {
        Value value((record.*Get)());
        Codec::Read(value, text);
        (record.*Set)(std::move(value));
    };
    field.shown = field.text;
    field.reset = [](Record& record) { (record.*Set)(Value{}); };
    return field;
}

enum class FieldWrite {
    Set,  // NetMessage::SetField
    Add,  // NetMessage::AddField: a field already there is an error
};

// The record's written fields into table 0, in table order.
template <class Record>
void WriteFields(NetMessage& message, FieldTable<Record> fields, const std::type_identity_t<Record>& record,
                 FieldWrite how = FieldWrite::Set) {
    std::string scratch;
    for (const RecordField<Record>& field : fields) {
        if (field.key.empty() || !field.written) continue;
        const std::string_view text = field.text(record, scratch);
        if (text.empty() && !field.writtenWhenEmpty) continue;
        if (how == FieldWrite::Set) {
            message.SetField(field.key, text);
        } else {
            message.AddField(field.key, text);
        }
    }
}

// The record's fields from table 0, in table order, as NetMessage::TryGetField reads them: a
// field that is missing reads as its missing text, or keeps its value.
template <class Record>
void ReadFields(const NetMessage& message, FieldTable<Record> fields, std::type_identity_t<Record>& record) {
    for (const RecordField<Record>& field : fields) {
        if (field.key.empty() || !field.readBack) continue;
        if (const std::optional<std::string_view> text = message.FindField(field.key)) {
            field.read(record, *text);
        } else if (!field.keptWhenMissing) {
            field.read(record, field.missing);
        }
    }
}

// The same with NetMessage::GetField: the first missing field raises its error, the fields
// before it stay read.
template <class Record>
void ReadFieldsStrict(const NetMessage& message, FieldTable<Record> fields,
                      std::type_identity_t<Record>& record) {
    for (const RecordField<Record>& field : fields) {
        if (!field.key.empty() && field.readBack) field.read(record, message.GetField(field.key));
    }
}

// Every field back to its value-initialised value, but those the table keeps.
template <class Record>
void ResetFields(FieldTable<Record> fields, std::type_identity_t<Record>& record) {
    for (const RecordField<Record>& field : fields) {
        if (!field.keptByReset) field.reset(record);
    }
}

// The list table emptied and given a column per written field, in table order.
template <class Record>
void StartList(NetMessage& message, FieldTable<Record> fields) {
    message.GetListTable().Clear();
    for (const RecordField<Record>& field : fields) {
        if (!field.key.empty() && field.written) message.AddListColumn(field.key);
    }
}

// Row `row` (from 1; one past the last appends) of a list that StartList began.
template <class Record>
void WriteRow(NetMessage& message, int row, FieldTable<Record> fields,
              const std::type_identity_t<Record>& record) {
    std::string scratch;
    int column = 0;
    for (const RecordField<Record>& field : fields) {
        if (field.key.empty() || !field.written) continue;
        message.SetListValue(row, column++, field.text(record, scratch));
    }
}

// The list table's columns of a record's fields, looked up once for all its rows.
template <class Record>
class ListColumns {
public:
    ListColumns(const NetMessage& message, FieldTable<Record> fields) : message_(message), fields_(fields) {
        if (message.TableCount() < 2) return;
        rows_ = message.GetListRowCount();
        const NetTable& table = message.GetListTable();
        columns_.reserve(fields.size());
        for (const RecordField<Record>& field : fields) {
            int column = -1;
            if (!field.key.empty() && field.readBack) {
                try {
                    column = table.GetColumnIndex(field.key);
                } catch (const std::exception&) {
                    // A missing column: what the reader of a row does about it is its own choice.
                    if (!missing_ && !field.optional) missing_ = std::current_exception();
                }
            }
            columns_.push_back(column);
        }
    }

    int RowCount() const { return rows_; }

    // As NetMessage::TryGetListValue reads a row: a missing column gives the field's missing
    // text, or keeps its value.
    void ReadRow(int row, std::type_identity_t<Record>& record) const {
        const NetRowList::RowView cells = message_.GetListTable().GetRow(row);
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            const RecordField<Record>& field = fields_[i];
            if (field.key.empty() || !field.readBack) continue;
            if (columns_[i] >= 0) {
                field.read(record, cells[static_cast<std::size_t>(columns_[i])]);
            } else if (!field.keptWhenMissing) {
                field.read(record, field.missing);
            }
        }
    }

    // As NetMessage::GetListValue reads it: a missing column raises the error of the first one
    // in table order, before anything of the row is read.
    void ReadRowStrict(int row, std::type_identity_t<Record>& record) const {
        if (missing_) std::rethrow_exception(missing_);
        ReadRow(row, record);
    }

private:
    const NetMessage& message_;
    FieldTable<Record> fields_;
    std::vector<int> columns_;
    std::exception_ptr missing_;
    int rows_ = 0;
};

// Defines Class::Fields(), declared in the class as static FieldTable<Class> Fields(), from the
// table's entries; R names the class in them.
#define HALVEX_FIELDS(Class, ...)                                                \
    ::kavrin::net::FieldTable<Class> Class::Fields() {                           \
        using R = Class;                                                         \
        static constexpr ::kavrin::net::RecordField<R> fields[] = {__VA_ARGS__}; \
        return fields;                                                           \
    }

// Plain text, as it is.
struct TextCodec {
    using Value = std::string;
    static std::string_view Text(const std::string& value, std::string&) { return value; }
    static void Read(std::string& value, std::string_view text) { value.assign(text); }
};

}  // namespace kavrin::net
