#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kavrin::net::testpeer {

// The full path of an installed program: PATH first, then the sbin folders that a non-login
// shell may leave out. A name with a slash is taken as a path.
std::optional<std::filesystem::path> FindProgram(const std::string& name);

// CI=true: a peer that is missing must fail the test instead of skipping it.
bool IsCi();

// A port on 127.0.0.1 that no socket held a moment ago, for a bind of any kind: one of the
// process's test ports (testsupport/test_ports.h), else one the system picks (another
// process may still take it first; StartListeningPeer retries for that).
int FreeLoopbackPort();

// Connects to 127.0.0.1:port until something accepts; false after the time-out.
bool WaitUntilListening(int port, std::chrono::milliseconds timeout);

// Whether a process of the process group holds a TCP socket listening on the port. procRoot is
// the process table to read (tests give a folder of their own). Processes that end or change
// while they are looked at count as not holding it; this never throws for them.
bool ListensOn(pid_t group, int port, const std::filesystem::path& procRoot = "/proc");

// Whether a connect to the loopback port is under way: a TCP socket of this network waits for
// the answer to its request (SYN-SENT). procRoot as for ListensOn.
bool ConnectsTo(int port, const std::filesystem::path& procRoot = "/proc");
// How many connects to the port (on any address) are under way so (the ports that never answer
// are testsupport/loopback_ports.h).
int ConnectsUnderWay(int port, const std::filesystem::path& procRoot = "/proc");

// A program of the test's own, started in a process group of its own with its standard output
// and error in a log file, and stopped (the whole group: SIGTERM, then SIGKILL) when this object
// goes away. It has this process's environment, with each NAME=value of `environment` in place
// of the variable of that name.
class PeerProcess {
public:
    PeerProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                std::filesystem::path logFile, const std::vector<std::string>& environment = {});
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    pid_t Pid() const { return pid_; }
    bool Running();
    // Waits until the peer (or a process it started in its group) listens on the port; throws
    // std::runtime_error (with the end of the log) when the process ends first or the time-out
    // passes. Another process listening on the port does not count.
    void WaitUntilListening(int port, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    void Stop();
    std::string Log() const;

private:
    pid_t pid_ = -1;
    std::filesystem::path logFile_;
};

// Starts a peer that listens on the port it is given: the callback receives a free port (of
// `freePort`) and returns the program's arguments. Tries a few ports, in case one is taken in
// between (the peer then fails to listen, and the next port is tried).
struct ListeningPeer {
    std::unique_ptr<PeerProcess> process;
    int port = 0;
};
ListeningPeer StartListeningPeer(const std::filesystem::path& program,
                                 const std::function<std::vector<std::string>(int port)>& arguments,
                                 const std::filesystem::path& logFile,
                                 const std::function<int()>& freePort = FreeLoopbackPort);

}  // namespace kavrin::net::testpeer
