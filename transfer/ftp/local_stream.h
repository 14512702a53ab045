#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "foundation/common/bounded_file.h"

namespace kavrin::net::ftp {

// The local end of a transfer: what a download writes into and an upload reads from, with the
// abilities a transfer checks before it starts (reading, writing, seeking for a restart).
class LocalStream {
public:
    virtual ~LocalStream() = default;
    LocalStream() = default;
    LocalStream(const LocalStream&) = delete;
    LocalStream& operator=(const LocalStream&) = delete;

    virtual bool CanRead() const = 0;
    virtual bool CanWrite() const = 0;
    virtual bool CanSeek() const = 0;
    // Length and position in bytes; kavrin::InvalidOperationException on a stream that cannot seek.
    virtual std::int64_t Length() const = 0;
    virtual std::int64_t Position() const = 0;
    virtual void SetPosition(std::int64_t position) = 0;
    // Reads up to buffer.size() bytes from the position; 0 at the end.
    virtual std::size_t Read(std::span<std::uint8_t> buffer) = 0;
    // Writes every byte at the position (growing the stream) or throws kavrin::IOException.
    virtual void Write(std::span<const std::uint8_t> data) = 0;
    virtual void Flush() {}
};

// A stream over bytes in memory: readable, writable and seekable; writing past the end grows it.
class LocalMemoryStream : public LocalStream {
public:
    LocalMemoryStream() = default;
    explicit LocalMemoryStream(std::vector<std::uint8_t> contents) : data_(std::move(contents)) {}
    explicit LocalMemoryStream(const std::string& contents) : data_(contents.begin(), contents.end()) {}

    bool CanRead() const override { return true; }
    bool CanWrite() const override { return true; }
    bool CanSeek() const override { return true; }
    std::int64_t Length() const override { return static_cast<std::int64_t>(data_.size()); }
    std::int64_t Position() const override { return static_cast<std::int64_t>(position_); }
    void SetPosition(std::int64_t position) override;
    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(std::span<const std::uint8_t> data) override;

    const std::vector<std::uint8_t>& Contents() const { return data_; }
    std::string Text() const { return std::string(data_.begin(), data_.end()); }

private:
    std::vector<std::uint8_t> data_;
    std::size_t position_ = 0;
};

// How a file is opened, as the transfer operations need it.
enum class FileMode {
    CreateNew,     // create; fail when the file exists
    Create,        // create or truncate
    Open,          // open an existing file; fail when it is missing
    OpenOrCreate,  // open, creating it when missing
    Append,        // open or create, positioned at the end
};

enum class FileAccess { Read, Write, ReadWrite };

// A local file. Failures to open, read or write are kavrin::IOException with the path and the
// system's reason; the file is closed when the object goes away.
class LocalFileStream : public LocalStream {
public:
    LocalFileStream(const std::filesystem::path& path, FileMode mode, FileAccess access);
    ~LocalFileStream() override;

    bool CanRead() const override { return access_ != FileAccess::Write; }
    bool CanWrite() const override { return access_ != FileAccess::Read; }
    bool CanSeek() const override { return true; }
    std::int64_t Length() const override;
    std::int64_t Position() const override { return position_; }
    void SetPosition(std::int64_t position) override;
    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(std::span<const std::uint8_t> data) override;
    void Flush() override;
    void Close();

    const std::filesystem::path& Path() const { return path_; }

private:
    int RequireOpen() const;

    std::filesystem::path path_;
    FileAccess access_;
    kavrin::FileDescriptor descriptor_;
    std::int64_t position_ = 0;
};

}  // namespace kavrin::net::ftp
