#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/tablefile/kavrin_data_registry.h"

namespace kavrin::data {

// The 32-byte header of a table file.
class KavrinTableHeader {
public:
    static constexpr int kSize = 32;
    static constexpr std::uint8_t kVersion = 3;

    std::int32_t Year() const { return year_; }
    void SetYear(std::int32_t value) { year_ = value; }
    std::int32_t Month() const { return month_; }
    void SetMonth(std::int32_t value) { month_ = value; }
    std::int32_t Day() const { return day_; }
    void SetDay(std::int32_t value) { day_ = value; }
    std::int32_t RecordCount() const { return recordCount_; }
    void SetRecordCount(std::int32_t value) { recordCount_ = value; }
    std::int32_t HeaderLength() const { return headerLength_; }
    void SetHeaderLength(std::int32_t value) { headerLength_ = value; }
    std::int32_t RecordLength() const { return recordLength_; }
    void SetRecordLength(std::int32_t value) { recordLength_ = value; }

    // Parses the first 32 bytes; fails unless the version byte is 3.
    void Read(std::span<const std::uint8_t> bytes);
    Bytes ToBytes() const;

private:
    std::int32_t year_ = 0;
    std::int32_t month_ = 0;
    std::int32_t day_ = 0;
    std::int32_t recordCount_ = 0;
    std::int32_t headerLength_ = 0;
    std::int32_t recordLength_ = 0;
};

// One 32-byte field descriptor.
class KavrinFieldDescriptor {
public:
    static constexpr int kSize = 32;
    static constexpr int kNameBytes = 10;

    const std::string& Name() const { return name_; }
    void SetName(std::string value) { name_ = std::move(value); }
    char Type() const { return type_; }
    void SetType(char value) { type_ = value; }
    std::int32_t Length() const { return length_; }
    void SetLength(std::int32_t value) { length_ = value; }
    std::int32_t Decimals() const { return decimals_; }
    void SetDecimals(std::int32_t value) { decimals_ = value; }
    // Stored position in the record; kept but never used for positioning.
    std::int32_t Offset() const { return offset_; }
    void SetOffset(std::int32_t value) { offset_ = value; }

    // Parses 32 bytes.
    void Read(std::span<const std::uint8_t> bytes);
    // The name is written upper-cased, cut to 10 bytes and padded with 0x00.
    Bytes ToBytes() const;
    // "NAME:C(10)", "COUNT:N(5,2)", "WHEN:D".
    std::string ToString() const;

private:
    std::string name_;
    char type_ = 0;
    std::int32_t length_ = 0;
    std::int32_t decimals_ = 0;
    std::int32_t offset_ = 0;
};

// Upper-cases a field name the way the file stores and the index matches it.
std::string UpperName(std::string_view name);

// The descriptors in file order and a map from upper-cased name to position.
class KavrinColumnIndex {
public:
    // A later descriptor with the same name takes over the name.
    void Add(KavrinFieldDescriptor descriptor);
    // Fails with IndexOutOfRangeException outside 0 … Count() − 1.
    const KavrinFieldDescriptor& GetByIndex(int position) const {
        if (position < 0 || position >= Count()) ThrowOutOfRange(position);
        return descriptors_[static_cast<std::size_t>(position)];
    }
    int Count() const { return static_cast<int>(descriptors_.size()); }
    // Matches without regard to letter case; fails when no column has the name.
    int IndexOf(std::string_view name) const;
    const KavrinFieldDescriptor& GetByName(std::string_view name) const;
    void Clear();

private:
    [[noreturn]] void ThrowOutOfRange(int position) const;

    std::vector<KavrinFieldDescriptor> descriptors_;
    std::unordered_map<std::string, int> positions_;
};

}  // namespace kavrin::data
