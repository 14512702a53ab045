#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kavrin::data {

// One field definition of a table to create.
class KavrinDataItemA {
public:
    const std::string& Name() const { return name_; }
    void SetName(std::string value) { name_ = std::move(value); }
    char Type() const { return type_; }
    void SetType(char value) { type_ = value; }
    std::int32_t Length() const { return length_; }
    void SetLength(std::int32_t value) { length_ = value; }
    std::int32_t Decimals() const { return decimals_; }
    void SetDecimals(std::int32_t value) { decimals_ = value; }

private:
    std::string name_;
    char type_ = 0;
    std::int32_t length_ = 0;
    std::int32_t decimals_ = 0;
};

// The definition of a new table file: up to `capacity` fields, then CreateFile writes an empty
// table with them.
class KavrinDataEntry {
public:
    KavrinDataEntry(std::string path, std::int32_t capacity);

    const std::string& Path() const { return path_; }
    const std::vector<KavrinDataItemA>& Fields() const { return fields_; }
    std::int32_t Capacity() const { return capacity_; }
    std::int32_t LastIndex() const { return lastIndex_; }

    // Default lengths: 'C' 1, 'D' 8, 'L' 1, 'N' 9; any other type fails.
    void AddField(std::string_view name, char type);
    void AddField(std::string_view name, char type, std::int32_t length);
    // Fails once all `capacity` definitions are filled, and for a length or decimal count
    // outside 0 … 255 (a descriptor holds each in one byte).
    void AddField(std::string_view name, char type, std::int32_t length, std::int32_t decimals);

    // Writes the header, all `capacity` descriptors (unfilled ones as they stand) and 0x0D,
    // with no records and no end-of-file byte. An existing file is replaced.
    void CreateFile() const;

    static std::int32_t DefaultLength(char type);

private:
    std::string path_;
    std::vector<KavrinDataItemA> fields_;
    std::int32_t capacity_ = 0;
    std::int32_t lastIndex_ = -1;
};

}  // namespace kavrin::data
