#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "foundation/common/errors.h"

namespace kavrin::pova::common {

// Builds a value at most once per process, on first use: one thread builds, threads that ask
// meanwhile wait. A build that fails stays failed: the guard keeps the error and every later
// Get() rethrows that same error without building again. (std::call_once and function-local
// statics would both try again after an exception.)
template <typename T>
class BuildOnce {
public:
    using Builder = std::function<std::unique_ptr<const T>()>;

    // `what` names the value in the error of a failed build.
    BuildOnce(std::string what, Builder builder) : what_(std::move(what)), builder_(std::move(builder)) {}
    BuildOnce(const BuildOnce&) = delete;
    BuildOnce& operator=(const BuildOnce&) = delete;

    // The built value. Throws kavrin::TypeInitializationException, with the builder's error
    // nested inside as its cause, when the build failed, now or on an earlier call.
    const T& Get() {
        // The callable never throws, so call_once runs it exactly once.
        std::call_once(once_, [this] {
            try {
                value_ = builder_();
                if (!value_) throw kavrin::InvalidCastException("the builder returned nothing");
            } catch (...) {
                value_.reset();
                error_ = Wrap(what_);
            }
            builder_ = nullptr;
        });
        if (error_) std::rethrow_exception(error_);
        return *value_;
    }

private:
    // Inside a handler: the type-initialisation error with the current exception nested in it.
    static std::exception_ptr Wrap(const std::string& what) {
        try {
            std::throw_with_nested(kavrin::TypeInitializationException("building " + what + " failed"));
        } catch (...) {
            return std::current_exception();
        }
    }

    std::string what_;
    Builder builder_;
    std::once_flag once_;
    std::unique_ptr<const T> value_;
    std::exception_ptr error_;
};

}  // namespace kavrin::pova::common
