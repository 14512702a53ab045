#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/common/bounded_file.h"
#include "foundation/common/date_time.h"
#include "foundation/tablefile/kavrin_data_registry.h"
#include "foundation/tablefile/kavrin_table_header.h"
#include "foundation/tablefile/kavrin_table_record.h"

namespace kavrin::data {

// Reads and edits a table file in the dBASE III layout: a 32-byte header, 32-byte field
// descriptors closed by 0x0D, fixed-length records and an optional 0x1A at the end.
// Values pass through one record buffer: GoTo fills it, the setters prepare it, Append,
// Update and Insert write it. Failures raise std::runtime_error with a fixed message (a column
// position out of range raises IndexOutOfRangeException; failed system calls IOException).
// Insert and Pack, which move records, write the new table beside the file and rename it over
// the file, so that a crash at any moment leaves the old table or the new one whole (the folder
// must be writable); the object then goes on with the new file, also when the folder's flush
// after the rename fails the call. Flushes to the device follow device_flush.h: EINVAL passes.
// One thread at a time.
class KavrinTableFile {
public:
    KavrinTableFile() = default;
    ~KavrinTableFile();
    KavrinTableFile(const KavrinTableFile&) = delete;
    KavrinTableFile& operator=(const KavrinTableFile&) = delete;

    const std::string& Path() const { return path_; }
    const KavrinTableHeader& Header() const { return header_; }
    const KavrinColumnIndex& Columns() const { return columns_; }
    KavrinTableRecord& Record() { return record_; }
    const KavrinTableRecord& Record() const { return record_; }
    bool Dirty() const { return dirty_; }
    bool IsOpen() const { return fd_.IsOpen(); }
    std::int32_t Current() const { return current_; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }
    std::int32_t FieldCount() const { return fieldCount_; }
    std::int64_t DataStart() const { return dataStart_; }

    // Closes any open file, then opens and checks this one. A refused file is left closed, and
    // the object holds none of its header or columns.
    void Open(const std::string& path);
    // Flushes, then releases the file; nothing when closed.
    void Close();
    // After appends: writes 0x1A after the last record, then the header. Where the end byte
    // cannot be written, the records are counted without it and the call fails all the same.
    void Flush();

    std::int32_t RecordCount() const { return header_.RecordCount(); }
    std::int32_t RecordLength() const { return header_.RecordLength(); }
    const std::string& FieldName(int position) const { return columns_.GetByIndex(position).Name(); }
    int FieldIndex(std::string_view name) const { return columns_.IndexOf(name); }

    // Reads record `number` (counting from 1) into the buffer. It and the writes below fail
    // when no file is open.
    void GoTo(std::int32_t number);

    std::string GetText(int position) const { return record_.GetText(position); }
    std::int32_t GetInt(int position) const { return record_.GetInt(position); }
    double GetNumber(int position) const { return record_.GetNumber(position); }
    bool GetLogical(int position) const { return record_.GetLogical(position); }
    DateTime GetDate(int position) const { return record_.GetDate(position); }
    char16_t GetChar(int position) const { return record_.GetChar(position); }
    std::string GetText(std::string_view name) const { return GetText(FieldIndex(name)); }
    std::int32_t GetInt(std::string_view name) const { return GetInt(FieldIndex(name)); }
    double GetNumber(std::string_view name) const { return GetNumber(FieldIndex(name)); }
    bool GetLogical(std::string_view name) const { return GetLogical(FieldIndex(name)); }
    DateTime GetDate(std::string_view name) const { return GetDate(FieldIndex(name)); }
    char16_t GetChar(std::string_view name) const { return GetChar(FieldIndex(name)); }

    void SetText(int position, std::string_view value) { record_.SetText(position, value); }
    void SetInt(int position, std::int32_t value) { record_.SetInt(position, value); }
    void SetNumber(int position, double value) { record_.SetNumber(position, value); }
    void SetLogical(int position, bool value) { record_.SetLogical(position, value); }
    void SetDate(int position, const DateTime& value) { record_.SetDate(position, value); }
    void SetChar(int position, char16_t value) { record_.SetChar(position, value); }
    void SetText(std::string_view name, std::string_view value) { SetText(FieldIndex(name), value); }
    void SetInt(std::string_view name, std::int32_t value) { SetInt(FieldIndex(name), value); }
    void SetNumber(std::string_view name, double value) { SetNumber(FieldIndex(name), value); }
    void SetLogical(std::string_view name, bool value) { SetLogical(FieldIndex(name), value); }
    void SetDate(std::string_view name, const DateTime& value) { SetDate(FieldIndex(name), value); }
    void SetChar(std::string_view name, char16_t value) { SetChar(FieldIndex(name), value); }

    bool IsDeleted() const { return record_.Deleted(); }
    void SetIsDeleted(bool value) { record_.SetDeleted(value); }

    // Writes the buffer as a new last record; the header follows at the next Flush or Close. On a
    // disk without room for the record, nothing of it is written where the file system reserves
    // room; elsewhere, and when a write fails half-way for another reason (a file-size limit),
    // the part written is cut back: the file ends with its last whole record, then 0x1A.
    void Append();
    // Overwrites the current record with the buffer, its deletion flag included.
    void Update();
    // Inserts the buffer before the current record, which it then is.
    void Insert();
    // Marks the current record deleted in the file; the buffer is not changed.
    void Delete();
    // Removes every record marked deleted.
    void Pack();
    // Removes every record.
    void Zap();

private:
    // Reads and checks the header and the descriptors of the file just opened.
    void ReadLayout();
    void RequireOpen() const;
    void RequireWritable() const;
    class Rewrite;
    std::int64_t RecordOffset(std::int64_t index) const {
        return dataStart_ + index * header_.RecordLength();
    }
    // Full reads and writes at an offset; reads stop early only at the end of the file.
    std::size_t ReadAt(std::int64_t offset, std::uint8_t* data, std::size_t size) const;
    // As much of a write as the file takes: the bytes written, and the error that stopped it
    // (0 when none did).
    std::size_t WriteUpTo(std::int64_t offset, const std::uint8_t* data, std::size_t size, int& error);
    void WriteAt(std::int64_t offset, const std::uint8_t* data, std::size_t size);
    void WriteAt(std::int64_t offset, const Bytes& bytes) { WriteAt(offset, bytes.data(), bytes.size()); }
    void Truncate(std::int64_t length);
    // Takes the room of `size` bytes at `offset` before they are written, where the file system
    // can, so that a write that lacks room fails before it writes anything: no crash then finds
    // part of a record, which Open refuses, at the file's end. Returns the error that says there
    // is no room (0 when there is, or when nothing could be reserved).
    int ReserveRoom(std::int64_t offset, std::size_t size);
    // The end-of-file byte after record `count` - 1, and nothing after it; where the byte cannot
    // be written, the file ends with the record. Returns the error of its write (0 when none).
    int EndAfter(std::int64_t count);
    // After a write that broke off inside record `count` (a full disk that reserves no room, a
    // file-size limit): the file ends with the record before it and 0x1A again, the length of a
    // table the next open takes.
    void CutBackAfterPartOfARecord(std::int64_t count);
    void WriteHeader();
    void SyncData();
    // The bytes of record `index`, served from a read-ahead window while reading in order.
    std::span<const std::uint8_t> RecordBytes(std::int64_t index);
    // The encoded buffer, cut or filled with spaces to the record length.
    Bytes EncodeRecord() const;

    std::string path_;
    FileDescriptor fd_;
    KavrinTableHeader header_;
    KavrinColumnIndex columns_;
    KavrinTableRecord record_;
    bool dirty_ = false;
    std::int32_t current_ = 0;
    bool readOnly_ = false;
    std::int32_t fieldCount_ = 0;
    std::int64_t dataStart_ = 0;

    // Read-ahead: bytes of the file from windowStart_ on.
    Bytes window_;
    std::int64_t windowStart_ = 0;
    std::int64_t lastIndex_ = -2;
};

}  // namespace kavrin::data
