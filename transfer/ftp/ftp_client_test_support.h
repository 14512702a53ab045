#pragma once

// Test support of the client's tests only: clients with short time-outs, a recorder of the
// commands a client sends, the checks that a real server is there, and the fixture of a client
// logged in to a server peer.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/temp_folder.h"
#include "testsupport/test_files.h"
#include "transfer/ftp/ftp_client.h"
#include "transfer/ftp/ftp_engine_test_support.h"
#include "transfer/ftp/ftp_exceptions.h"

namespace kavrin::net::ftp::testing {

// A client of the given loopback port whose waits end quickly.
inline std::unique_ptr<FtpClient> ShortClient(int port,
                                              FtpSecurityProtocol security = FtpSecurityProtocol::None) {
    auto client = std::make_unique<FtpClient>("127.0.0.1", port, security);
    client->SetCommandTimeout(3000);
    client->SetTcpTimeout(5000);
    client->SetActiveConnectionTimeout(3000);
    client->SetFxpTransferTimeout(30000);
    return client;
}

// Every command line a client writes, in order (from any thread).
class CommandRecorder {
public:
    explicit CommandRecorder(FtpClient& client) : client_(client) {
        id_ = client.AddClientRequest([this](FtpBase&, FtpRequestEventArgs& e) {
            std::lock_guard lock(mutex_);
            lines_.push_back(e.Request().Text());
        });
    }
    ~CommandRecorder() { client_.RemoveClientRequest(id_); }

    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }
    // The lines that begin with the word.
    std::vector<std::string> Starting(const std::string& word) const {
        std::vector<std::string> found;
        for (const std::string& line : Lines()) {
            if (line.rfind(word, 0) == 0) found.push_back(line);
        }
        return found;
    }

private:
    FtpClient& client_;
    FtpHandlerId id_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Collects the completions of one event and lets the test wait for them.
template <typename Args>
class Completions {
public:
    struct Entry {
        std::exception_ptr error;
        bool cancelled = false;
        bool hadListing = false;
        std::size_t listingCount = 0;
        std::vector<std::string> listingPaths;
    };

    void Record(const Args& e) {
        Entry entry;
        entry.error = e.Error();
        entry.cancelled = e.Cancelled();
        if constexpr (requires { e.DirectoryListing(); }) {
            if (e.DirectoryListing()) {
                entry.hadListing = true;
                entry.listingCount = e.DirectoryListing()->Count();
                for (const FtpItem& item : *e.DirectoryListing())
                    entry.listingPaths.push_back(item.FullPath());
            }
        }
        {
            std::lock_guard lock(mutex_);
            entries_.push_back(std::move(entry));
        }
        changed_.notify_all();
    }
    // Waits for the first completion (false after the time-out).
    bool WaitForOne(std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [this] { return !entries_.empty(); });
    }
    std::vector<Entry> Entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Entry> entries_;
};

// Rethrows the error so a test can name its kind.
inline void Rethrow(const std::exception_ptr& error) {
    if (error) std::rethrow_exception(error);
}

// The innermost exception of an FtpException chain.
inline std::exception_ptr Innermost(std::exception_ptr error) {
    for (;;) {
        try {
            std::rethrow_exception(error);
        } catch (const FtpException& ftp) {
            if (!ftp.InnerException()) return error;
            error = ftp.InnerException();
        } catch (...) {
            return error;
        }
    }
}

using testsupport::BytesOf;

// A client test against a server peer: a logged-in client and a local folder for its files.
class LoggedInClientTest : public ::testing::Test {
protected:
    std::unique_ptr<FtpClient> LoggedIn(const RunningFtpPeer& server) {
        auto client = ShortClient(server.Port());
        client->Open(kUser, kPassword);
        return client;
    }
    std::filesystem::path Local(const std::string& name) const { return local_.Path() / name; }

    EngineTestEnvironment environment_;
    platform::TempFolder local_;
};

}  // namespace kavrin::net::ftp::testing

#define REQUIRE_PYFTPDLIB(python)                                                            \
    HALVEX_REQUIRE_PROGRAM(python, "/usr/bin/python3");                                      \
    if (!::kavrin::net::ftp::testing::PythonHasPyftpdlib(python)) {                          \
        if (::kavrin::net::testpeer::IsCi()) FAIL() << "python3-pyftpdlib is not installed"; \
        GTEST_SKIP() << "python3-pyftpdlib is not installed";                                \
    }
