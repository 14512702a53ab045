#pragma once

#include <cstring>
#include <stdexcept>
#include <string>
#include <typeinfo>

// The platform's general error kinds. Libraries with exception classes of their own
// (message model, FTP, proxy) throw those; everything else throws one of these.
namespace kavrin {

// An argument that is out of its allowed set of values.
class ArgumentException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A required argument that is absent.
class ArgumentNullException : public ArgumentException {
public:
    using ArgumentException::ArgumentException;
};

// An argument outside its allowed range of values.
class ArgumentOutOfRangeException : public ArgumentException {
public:
    using ArgumentException::ArgumentException;
};

// A call that the object's current state does not allow.
class InvalidOperationException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// An index or count outside its collection.
class IndexOutOfRangeException : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// A text that does not have the form its reader needs.
class FormatException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A value of a kind that cannot become the requested one.
class InvalidCastException : public std::bad_cast {
public:
    explicit InvalidCastException(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A file or stream operation that failed, with the system's error number where it gave one (0
// otherwise), so that a caller can tell the reason again in words of its own.
class IOException : public std::runtime_error {
public:
    explicit IOException(const std::string& message, int systemError = 0)
        : std::runtime_error(message), systemError_(systemError) {}
    int SystemError() const { return systemError_; }

private:
    int systemError_;
};

// Throws an IOException that names the operation, the path and the system's reason.
[[noreturn]] inline void ThrowIOError(const std::string& what, const std::string& path, int error) {
    throw IOException(what + " '" + path + "': " + std::strerror(error), error);
}

// A static table or singleton whose construction failed; it stays failed.
class TypeInitializationException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace kavrin
