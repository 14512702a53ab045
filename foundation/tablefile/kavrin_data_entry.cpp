/*
 * Collects field definitions in a list whose size is set at construction, then writes them as the
 * head of an empty table file. The AddField overloads all end in the four-argument one, which
 * fills the slots from front to back. CreateFile goes through every slot, filled or not, and
 * builds all the bytes in memory before it opens the path, so a definition refused as too wide
 * leaves an existing file untouched.
 */
#include "foundation/tablefile/kavrin_data_entry.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "foundation/common/date_time.h"
#include "foundation/common/errors.h"
#include "foundation/tablefile/kavrin_data_util.h"
#include "foundation/tablefile/kavrin_table_header.h"
#include "foundation/tablefile/texts.h"

namespace kavrin::data {

KavrinDataEntry::KavrinDataEntry(std::string path, std::int32_t capacity)
    : path_(std::move(path)), capacity_(capacity) {
    // Tested before the cast below, which would turn -1 into an enormous size.
    if (capacity < 0) throw ArgumentException(texts::kNegativeCapacity);
    fields_.resize(static_cast<std::size_t>(capacity));
}

std::int32_t KavrinDataEntry::DefaultLength(char type) {
    switch (type) {
        case 'C':
        case 'L':
            return 1;
        case 'D':
            return 8;
        case 'N':
            return 9;
        default:
            throw std::runtime_error(texts::kNoDefaultLength);
    }
}

void KavrinDataEntry::AddField(std::string_view name, char type) {
    AddField(name, type, DefaultLength(type), 0);
}

void KavrinDataEntry::AddField(std::string_view name, char type, std::int32_t length) {
    AddField(name, type, length, 0);
}

void KavrinDataEntry::AddField(std::string_view name, char type, std::int32_t length, std::int32_t decimals) {
    // Checked before anything changes: a one-byte descriptor field would otherwise keep only
    // the low byte and describe a different table.
    if (length < 0 || length > 255 || decimals < 0 || decimals > 255)
        throw ArgumentException(texts::kFieldTooLong);
    // lastIndex_ starts at -1, so with a capacity of 2 the calls fill slots 0 and 1 and the third
    // fails, since 1 + 1 >= 2.
    if (lastIndex_ + 1 >= capacity_) throw std::runtime_error(std::string(texts::kDefinitionFull) + path_);
    ++lastIndex_;
    KavrinDataItemA& item = fields_[static_cast<std::size_t>(lastIndex_)];
    item.SetName(std::string(name));
    item.SetType(type);
    item.SetLength(length);
    item.SetDecimals(decimals);
}

void KavrinDataEntry::CreateFile() const {
    // The 1 is for the byte ahead of the first field in a record; the offsets below start at 1 for
    // the same reason. The sums are 64-bit so that they cannot wrap before the limit is tested.
    std::int64_t recordLength = 1;
    for (const KavrinDataItemA& item : fields_) recordLength += item.Length();
    // Each slot takes 32 bytes, and the 33 covers the rest, the closing 0x0D included. Two slots
    // give 97; 2046 give 65505, the most that fits, as 2047 would give 65537.
    const std::int64_t headerLength = 33 + 32 * static_cast<std::int64_t>(capacity_);
    if (headerLength > 0xFFFF || recordLength > 0xFFFF) throw ArgumentException(texts::kTableTooWide);

    const DateTime today = DateTime::Now();
    KavrinTableHeader header;
    header.SetYear(today.Year() % 100);
    header.SetMonth(today.Month());
    header.SetDay(today.Day());
    header.SetRecordCount(0);
    header.SetHeaderLength(static_cast<std::int32_t>(headerLength));
    header.SetRecordLength(static_cast<std::int32_t>(recordLength));

    KavrinDataListA list;
    list.AddBytes(header.ToBytes());
    // Running start of each field: lengths 8, 10 and 1 give offsets 1, 9 and 19, and the sum ends
    // at the record length, 20.
    std::int32_t offset = 1;
    for (const KavrinDataItemA& item : fields_) {
        KavrinFieldDescriptor descriptor;
        descriptor.SetName(item.Name());
        descriptor.SetType(item.Type());
        descriptor.SetLength(item.Length());
        descriptor.SetDecimals(item.Decimals());
        descriptor.SetOffset(offset);
        offset += item.Length();
        list.AddBytes(descriptor.ToBytes());
    }
    list.AddByte(std::uint8_t{0x0D});
    const Bytes bytes = list.ToArray();

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path_.c_str(), "wb"), &std::fclose);
    if (!file) throw IOException(std::string(texts::kIoFailed) + path_ + ": " + std::strerror(errno));
    // The flush brings out errors of buffered writes while the guard still owns the file and
    // closes it on the throw.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
        std::fflush(file.get()) != 0) {
        throw IOException(std::string(texts::kIoFailed) + path_ + ": " + std::strerror(errno));
    }
    // Closing can fail as well, and the guard would ignore that. It is released first so that the
    // file is not closed twice.
    if (std::fclose(file.release()) != 0) {
        throw IOException(std::string(texts::kIoFailed) + path_ + ": " + std::strerror(errno));
    }
}

}  // namespace kavrin::data
