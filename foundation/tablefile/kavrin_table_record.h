#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/common/date_time.h"
#include "foundation/tablefile/kavrin_data_registry.h"
#include "foundation/tablefile/kavrin_table_header.h"

namespace kavrin::data {

// The kind of a value in the record buffer. Reading a record makes every value Text; each
// setter gives its value its own kind.
enum class KavrinFieldType : std::int32_t {
    Unset = 0,
    Text = 1,
    Integer = 2,
    Number = 3,
    Logical = 4,
    Date = 5,
    Character = 6,
};

// One value of the record buffer.
class KavrinFieldValue {
public:
    // The one-character text that reads as true in a logical field; the writer writes it too.
    static constexpr char kTrueMarker = 'T';
    // What GetDate gives for a value that is not text: the zero date.
    static constexpr char kDefaultDateText[] = "00010101";

    const std::string& Text() const { return text_; }
    KavrinFieldType Kind() const { return kind_; }
    std::int32_t IntValue() const { return intValue_; }
    double NumberValue() const { return numberValue_; }
    bool LogicalValue() const { return logicalValue_; }
    const DateTime& DateValue() const { return dateValue_; }
    char16_t CharValue() const { return charValue_; }

    void SetText(std::string_view value);
    void SetInt(std::int32_t value);
    void SetNumber(double value);
    void SetLogical(bool value);
    void SetDate(const DateTime& value);
    void SetChar(char16_t value);
    // Back to a fresh unset value.
    void Reset();

    // The getters of the table file: a Text value converted, anything else the default.
    std::string GetText() const;
    std::int32_t GetInt() const;
    double GetNumber() const;
    bool GetLogical() const;
    DateTime GetDate() const;
    char16_t GetChar() const;

    // Appends exactly descriptor.Length() bytes: this value written for that column.
    void Encode(const KavrinFieldDescriptor& descriptor, Bytes& out) const;

    // Used by the record parser: the value becomes Text without a copy through string_view.
    std::string& MutableText() { return text_; }
    void MarkText() { kind_ = KavrinFieldType::Text; }

private:
    std::string text_;
    KavrinFieldType kind_ = KavrinFieldType::Unset;
    std::int32_t intValue_ = 0;
    double numberValue_ = 0.0;
    bool logicalValue_ = false;
    DateTime dateValue_;
    char16_t charValue_ = 0;
};

// The record buffer: the values of the current record, or values being prepared for a write.
class KavrinTableRecord {
public:
    explicit KavrinTableRecord(int fieldCount = 0);

    std::vector<KavrinFieldValue>& Values() { return values_; }
    const std::vector<KavrinFieldValue>& Values() const { return values_; }
    bool Deleted() const { return deleted_; }
    void SetDeleted(bool value) { deleted_ = value; }
    int FieldCount() const { return fieldCount_; }

    // Every value back to unset (the deletion flag is kept).
    void Clear();
    // Fails with IndexOutOfRangeException outside 0 … FieldCount() − 1.
    KavrinFieldValue& GetValue(int position) {
        if (position < 0 || position >= fieldCount_) ThrowOutOfRange(position);
        return values_[static_cast<std::size_t>(position)];
    }
    const KavrinFieldValue& GetValue(int position) const {
        if (position < 0 || position >= fieldCount_) ThrowOutOfRange(position);
        return values_[static_cast<std::size_t>(position)];
    }

    void SetText(int position, std::string_view value) { GetValue(position).SetText(value); }
    void SetInt(int position, std::int32_t value) { GetValue(position).SetInt(value); }
    void SetNumber(int position, double value) { GetValue(position).SetNumber(value); }
    void SetLogical(int position, bool value) { GetValue(position).SetLogical(value); }
    void SetDate(int position, const DateTime& value) { GetValue(position).SetDate(value); }
    void SetChar(int position, char16_t value) { GetValue(position).SetChar(value); }

    std::string GetText(int position) const { return GetValue(position).GetText(); }
    std::int32_t GetInt(int position) const { return GetValue(position).GetInt(); }
    double GetNumber(int position) const { return GetValue(position).GetNumber(); }
    bool GetLogical(int position) const { return GetValue(position).GetLogical(); }
    DateTime GetDate(int position) const { return GetValue(position).GetDate(); }
    char16_t GetChar(int position) const { return GetValue(position).GetChar(); }

    // The deletion byte, then each value encoded for its column, in column order.
    Bytes ToBytes(const KavrinColumnIndex& columns) const;
    // Fills the buffer from the bytes of one record; every value becomes Text, untrimmed.
    void Parse(std::span<const std::uint8_t> bytes, const KavrinColumnIndex& columns);

private:
    [[noreturn]] void ThrowOutOfRange(int position) const;

    std::vector<KavrinFieldValue> values_;
    bool deleted_ = false;
    int fieldCount_ = 0;
};

}  // namespace kavrin::data
