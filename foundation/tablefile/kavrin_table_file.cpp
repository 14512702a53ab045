#include "foundation/tablefile/kavrin_table_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "foundation/common/atomic_file.h"
#include "foundation/common/device_flush.h"
#include "foundation/common/errors.h"
#include "foundation/tablefile/texts.h"

namespace kavrin::data {

namespace {

constexpr std::uint8_t kTerminator = 0x0D;
constexpr std::uint8_t kEndOfFile = 0x1A;
constexpr std::uint8_t kDeletedMark = 0x2A;
constexpr std::size_t kReadAhead = 64 * 1024;

[[noreturn]] void ThrowIo(const std::string& what, int error = errno) {
    throw IOException(std::string(texts::kIoFailed) + what + ": " + std::strerror(error));
}

}  // namespace

// The table as it will be, written beside the file through a buffer; Commit puts it in the
// file's place.
class KavrinTableFile::Rewrite {
public:
    Rewrite(KavrinTableFile& table, const KavrinTableHeader& header)
        : table_(table), replacement_(table.path_) {
        buffer_.reserve(kReadAhead);
        Add(header.ToBytes());
        Copy(KavrinTableHeader::kSize, table.dataStart_);  // the descriptors and 0x0D as they are
    }

    void Add(std::span<const std::uint8_t> bytes) {
        if (buffer_.size() + bytes.size() > kReadAhead) Drain();
        if (bytes.size() >= kReadAhead) {
            replacement_.Write(bytes.data(), bytes.size());
        } else {
            buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
        }
    }

    // The bytes of the open file from `from` up to `to`.
    void Copy(std::int64_t from, std::int64_t to) {
        Bytes chunk;
        while (from < to) {
            const auto want = static_cast<std::size_t>(std::min<std::int64_t>(to - from, kReadAhead));
            chunk.resize(want);
            if (table_.ReadAt(from, chunk.data(), want) < want) throw std::runtime_error(texts::kShortRecord);
            Add(chunk);
            from += static_cast<std::int64_t>(want);
        }
    }

    void SetHeader(const KavrinTableHeader& header) {
        Drain();
        const Bytes bytes = header.ToBytes();
        replacement_.WriteAt(0, bytes.data(), bytes.size());
    }

    // Ends the table with 0x1A and replaces the file; the table then holds the new file and
    // `header`, its header. So it does once the new file is in place, also when a flush after
    // that fails: the old file, unlinked, must never take another write.
    void Commit(const KavrinTableHeader& header) {
        Add(std::span<const std::uint8_t>(&kEndOfFile, 1));
        Drain();
        try {
            replacement_.Commit();
        } catch (const IOException&) {
            if (replacement_.Replaced()) Adopt(header);
            throw;
        }
        Adopt(header);
    }

private:
    void Adopt(const KavrinTableHeader& header) {
        table_.fd_ = FileDescriptor(replacement_.TakeDescriptor());
        table_.header_ = header;
        table_.window_.clear();
        table_.windowStart_ = 0;
        table_.lastIndex_ = -2;
    }

    void Drain() {
        replacement_.Write(buffer_.data(), buffer_.size());
        buffer_.clear();
    }

    KavrinTableFile& table_;
    AtomicFileReplacement replacement_;
    Bytes buffer_;
};

KavrinTableFile::~KavrinTableFile() {
    try {
        Close();
    } catch (...) {
        // A destructor cannot report; Close releases the descriptor before it rethrows.
    }
}

std::size_t KavrinTableFile::ReadAt(std::int64_t offset, std::uint8_t* data, std::size_t size) const {
    std::size_t done = 0;
    while (done < size) {
        ssize_t got = ::pread(fd_.Get(), data + done, size - done,
                              static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (got < 0) {
            if (errno == EINTR) continue;
            ThrowIo(path_);
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::size_t KavrinTableFile::WriteUpTo(std::int64_t offset, const std::uint8_t* data, std::size_t size,
                                       int& error) {
    error = 0;
    std::size_t done = 0;
    while (done < size) {
        ssize_t put = ::pwrite(fd_.Get(), data + done, size - done,
                               static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (put < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        done += static_cast<std::size_t>(put);
    }
    // Keep the read-ahead window in step with the file.
    std::int64_t windowEnd = windowStart_ + static_cast<std::int64_t>(window_.size());
    std::int64_t from = std::max(offset, windowStart_);
    std::int64_t to = std::min(offset + static_cast<std::int64_t>(done), windowEnd);
    if (from < to) {
        std::memcpy(window_.data() + (from - windowStart_), data + (from - offset),
                    static_cast<std::size_t>(to - from));
    }
    return done;
}

void KavrinTableFile::WriteAt(std::int64_t offset, const std::uint8_t* data, std::size_t size) {
    int error = 0;
    WriteUpTo(offset, data, size, error);
    if (error != 0) ThrowIo(path_, error);
}

void KavrinTableFile::Truncate(std::int64_t length) {
    while (::ftruncate(fd_.Get(), static_cast<off_t>(length)) != 0) {
        if (errno != EINTR) ThrowIo(path_);
    }
    if (windowStart_ + static_cast<std::int64_t>(window_.size()) > length) {
        window_.resize(static_cast<std::size_t>(std::max<std::int64_t>(0, length - windowStart_)));
    }
}

int KavrinTableFile::ReserveRoom(std::int64_t offset, std::size_t size) {
    while (::fallocate(fd_.Get(), FALLOC_FL_KEEP_SIZE, static_cast<off_t>(offset),
                       static_cast<off_t>(size)) != 0) {
        if (errno == EINTR) continue;
        if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) return errno;
        return 0;  // nothing reserved (no support, say): the write meets what it meets
    }
    return 0;
}

void KavrinTableFile::SyncData() {
    // Records reach the device before the header that counts them.
    if (const int error = FlushDataToDevice(fd_.Get()); error != 0) ThrowIo(path_, error);
}

void KavrinTableFile::WriteHeader() {
    WriteAt(0, header_.ToBytes());
}

void KavrinTableFile::Open(const std::string& path) {
    Close();
    path_ = path;
    dirty_ = false;
    current_ = -1;
    columns_.Clear();
    window_.clear();
    windowStart_ = 0;
    lastIndex_ = -2;

    std::error_code error;
    if (!std::filesystem::exists(path, error))
        throw std::runtime_error(std::string(texts::kFileMissing) + path);
    do {
        fd_ = FileDescriptor(::open(path.c_str(), (readOnly_ ? O_RDONLY : O_RDWR) | O_CLOEXEC));
    } while (!fd_.IsOpen() && errno == EINTR);
    if (!fd_.IsOpen()) ThrowIo(path);
    try {
        ReadLayout();
    } catch (...) {
        // A refused file is released with nothing of it kept, so no later write can touch it.
        fd_ = FileDescriptor();
        header_ = KavrinTableHeader();
        columns_.Clear();
        record_ = KavrinTableRecord();
        fieldCount_ = 0;
        dataStart_ = 0;
        throw;
    }
}

void KavrinTableFile::ReadLayout() {
    std::uint8_t block[KavrinTableHeader::kSize];
    std::int64_t offset = 0;
    if (ReadAt(offset, block, sizeof block) < sizeof block)
        throw std::runtime_error(std::string(texts::kShortHeader) + path_);
    header_.Read(block);
    offset += KavrinTableHeader::kSize;

    // The header length must turn out to be where the descriptors end (below), so it bounds
    // how many there can be: a file with more is refused without reading the rest of them.
    const int room = header_.HeaderLength() < 33 ? 0 : (header_.HeaderLength() - 33) / 32;
    for (;;) {
        std::size_t got = ReadAt(offset, block, sizeof block);
        if (got >= 1 && block[0] == kTerminator) break;
        if (got < sizeof block) throw std::runtime_error(std::string(texts::kShortDescriptor) + path_);
        if (columns_.Count() == room) {
            throw std::runtime_error(std::string(texts::kDescriptorsPastHeader1) + path_ +
                                     texts::kDescriptorsPastHeader2 + std::to_string(header_.HeaderLength()) +
                                     texts::kDescriptorsPastHeader3 + std::to_string(room) +
                                     texts::kDescriptorsPastHeader4);
        }
        KavrinFieldDescriptor descriptor;
        descriptor.Read(block);
        columns_.Add(std::move(descriptor));
        offset += KavrinFieldDescriptor::kSize;
    }

    fieldCount_ = columns_.Count();
    dataStart_ = 32 * static_cast<std::int64_t>(fieldCount_) + 33;
    record_ = KavrinTableRecord(fieldCount_);

    if (header_.RecordLength() == 0) throw std::runtime_error(std::string(texts::kZeroRecordLength) + path_);
    if (header_.RecordCount() < 0) throw std::runtime_error(std::string(texts::kNegativeCount) + path_);
    // The records are placed by the descriptors, not by this field; a file whose field says
    // otherwise (a padded header) would be read off by the padding, so it is refused.
    if (header_.HeaderLength() != dataStart_) {
        throw std::runtime_error(std::string(texts::kHeaderLengthMismatch1) + path_ +
                                 texts::kHeaderLengthMismatch2 + std::to_string(header_.HeaderLength()) +
                                 texts::kHeaderLengthMismatch3 + std::to_string(dataStart_));
    }
    // Records shorter than their fields could be neither read nor written whole.
    std::int64_t needed = 1;
    for (int i = 0; i < fieldCount_; ++i) needed += columns_.GetByIndex(i).Length();
    if (needed > header_.RecordLength()) {
        throw std::runtime_error(std::string(texts::kFieldsPastRecord1) + path_ + texts::kFieldsPastRecord2 +
                                 std::to_string(needed) + texts::kFieldsPastRecord3 +
                                 std::to_string(header_.RecordLength()));
    }

    struct stat info {};
    if (::fstat(fd_.Get(), &info) != 0) ThrowIo(path_);
    const std::int64_t actual = info.st_size;
    const std::int64_t length = header_.RecordLength();
    const std::int64_t expected = dataStart_ + static_cast<std::int64_t>(header_.RecordCount()) * length;
    // Whole records past the count, with or without the end-of-file byte after them, are what
    // a crash between writing appended records and rewriting the header leaves: the header's
    // count holds, and the next write reuses their space. Part of a record is refused.
    const bool wholeRecordsPast =
        actual > expected && ((actual - expected) % length == 0 || (actual - expected - 1) % length == 0);
    if (actual != expected && actual != expected + 1 && !wholeRecordsPast) {
        throw std::runtime_error(std::string(texts::kLengthMismatch1) + path_ + texts::kLengthMismatch2 +
                                 std::to_string(actual) + texts::kLengthMismatch3 + std::to_string(expected) +
                                 texts::kLengthMismatch4);
    }
}

void KavrinTableFile::RequireOpen() const {
    if (!fd_.IsOpen()) throw std::runtime_error(texts::kNotOpen);
}

void KavrinTableFile::RequireWritable() const {
    const int flags = ::fcntl(fd_.Get(), F_GETFL);
    if (flags < 0) ThrowIo(path_);
    if ((flags & O_ACCMODE) == O_RDONLY) ThrowIo(path_, EBADF);  // as a write to it would fail
}

void KavrinTableFile::Close() {
    if (!fd_.IsOpen()) return;
    try {
        Flush();
    } catch (...) {
        fd_ = FileDescriptor();
        throw;
    }
    fd_ = FileDescriptor();
    window_.clear();
}

int KavrinTableFile::EndAfter(std::int64_t count) {
    int error = 0;
    WriteUpTo(RecordOffset(count), &kEndOfFile, 1, error);
    // Records left past the count by a crash go; so does an end byte that could not be written.
    Truncate(RecordOffset(count) + (error == 0 ? 1 : 0));
    return error;
}

void KavrinTableFile::CutBackAfterPartOfARecord(std::int64_t count) {
    // Cut first: the one byte written then lies inside the file as it is, so a full disk still
    // takes it.
    try {
        Truncate(RecordOffset(count) + 1);
        WriteAt(RecordOffset(count), &kEndOfFile, 1);
    } catch (const IOException&) {
        // The failed write is the failure to report; cut, the table opens even without 0x1A.
    }
}

void KavrinTableFile::Flush() {
    if (!fd_.IsOpen() || !dirty_) return;
    // The end byte is optional and the header takes no new room: a disk that filled at the last
    // record's end keeps every record, and the call reports the end byte's failure.
    const int endError = EndAfter(header_.RecordCount());
    SyncData();
    WriteHeader();
    // A caller told of a failure may stop here: what was kept is on the device.
    if (endError != 0) SyncData();
    dirty_ = false;
    if (endError != 0) ThrowIo(path_, endError);
}

std::span<const std::uint8_t> KavrinTableFile::RecordBytes(std::int64_t index) {
    const auto length = static_cast<std::size_t>(header_.RecordLength());
    const std::int64_t offset = RecordOffset(index);
    const bool inOrder = index == lastIndex_ + 1;
    lastIndex_ = index;
    if (offset >= windowStart_ && offset + static_cast<std::int64_t>(length) <=
                                      windowStart_ + static_cast<std::int64_t>(window_.size())) {
        return std::span<const std::uint8_t>(window_).subspan(static_cast<std::size_t>(offset - windowStart_),
                                                              length);
    }
    // Reading in order fetches many records at once; a jump fetches just the one.
    const std::size_t want = inOrder ? std::max(length, kReadAhead) : length;
    window_.resize(want);
    windowStart_ = offset;
    window_.resize(ReadAt(offset, window_.data(), want));
    if (window_.size() < length) throw std::runtime_error(texts::kShortRecord);
    return std::span<const std::uint8_t>(window_).first(length);
}

void KavrinTableFile::GoTo(std::int32_t number) {
    RequireOpen();
    record_.Clear();
    current_ = number - 1;
    if (current_ >= header_.RecordCount()) throw std::runtime_error(texts::kPastEnd);
    if (current_ < 0) throw std::runtime_error(texts::kBeforeStart);
    record_.Parse(RecordBytes(current_), columns_);
}

Bytes KavrinTableFile::EncodeRecord() const {
    Bytes bytes = record_.ToBytes(columns_);
    bytes.resize(static_cast<std::size_t>(header_.RecordLength()), ' ');
    return bytes;
}

void KavrinTableFile::Append() {
    RequireOpen();
    if (header_.RecordCount() == INT32_MAX) throw std::runtime_error(texts::kTableFull);
    record_.SetDeleted(false);
    Bytes bytes = EncodeRecord();
    const std::int64_t offset = RecordOffset(header_.RecordCount());
    if (const int lack = ReserveRoom(offset, bytes.size()); lack != 0) ThrowIo(path_, lack);
    int error = 0;
    const std::size_t written = WriteUpTo(offset, bytes.data(), bytes.size(), error);
    if (error != 0) {
        if (written > 0) CutBackAfterPartOfARecord(header_.RecordCount());
        ThrowIo(path_, error);
    }
    header_.SetRecordCount(header_.RecordCount() + 1);
    current_ = header_.RecordCount() - 1;
    dirty_ = true;
    record_.Clear();
}

void KavrinTableFile::Update() {
    RequireOpen();
    if (current_ < 0 || current_ >= header_.RecordCount()) throw std::runtime_error(texts::kNoCurrentRecord);
    WriteAt(RecordOffset(current_), EncodeRecord());
    record_.Clear();
}

void KavrinTableFile::Insert() {
    RequireOpen();
    record_.SetDeleted(false);
    if (current_ < 0 || current_ >= header_.RecordCount()) throw std::runtime_error(texts::kInsertPosition);
    if (header_.RecordCount() == INT32_MAX) throw std::runtime_error(texts::kTableFull);
    RequireWritable();
    const Bytes inserted = EncodeRecord();
    const std::int32_t count = header_.RecordCount();

    KavrinTableHeader header = header_;
    header.SetRecordCount(count + 1);
    Rewrite table(*this, header);
    table.Copy(RecordOffset(0), RecordOffset(current_));
    table.Add(inserted);
    table.Copy(RecordOffset(current_), RecordOffset(count));
    table.Commit(header);
    record_.Clear();
}

void KavrinTableFile::Delete() {
    RequireOpen();
    if (current_ < 0 || current_ >= header_.RecordCount()) return;
    WriteAt(RecordOffset(current_), &kDeletedMark, 1);
}

void KavrinTableFile::Pack() {
    RequireOpen();
    RequireWritable();
    const std::int32_t count = header_.RecordCount();
    // The count is known once every record was read; the new header then replaces this one.
    KavrinTableHeader header = header_;
    header.SetRecordCount(0);
    Rewrite table(*this, header);
    std::int32_t kept = 0;
    lastIndex_ = -1;  // read in order from the first record
    for (std::int64_t r = 0; r < count; ++r) {
        std::span<const std::uint8_t> bytes = RecordBytes(r);
        if (bytes[0] == kDeletedMark) continue;
        table.Add(bytes);
        ++kept;
    }
    header.SetRecordCount(kept);
    table.SetHeader(header);
    table.Commit(header);
}

void KavrinTableFile::Zap() {
    RequireOpen();
    Truncate(dataStart_);
    current_ = 0;
    header_.SetRecordCount(0);
    WriteHeader();
}

}  // namespace kavrin::data
