#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/demo-service/scripted_reply.h"

// The demo service: the carrier's self-service back end for a person trying the client on their
// own machine and for the tests of the screens. It listens on a loopback port, answers all 24
// operations of the protocol from its fictional world (tools/demo-service/demo_subscribers.h),
// and takes requests in both message forms, answering in the form it was asked in (the XML
// document, or the compact text when that can carry the reply). A request it cannot read gets the
// protocol's failure result, never a crash; a password never appears in its replies or its log.
namespace halvex::demo {

struct DemoServiceOptions {
    // 0: a free port chosen by the system.
    int port = 0;
    // Where suggestions are recorded and the world's changes are kept, so that a restarted
    // service goes on from them (created when missing; without it the world is as it starts).
    std::filesystem::path dataFolder;
    // The folder the loopback FTP server serves: one sub-folder per update group. Empty: no updates.
    std::filesystem::path ftpRoot;
    // The exchange log (created when missing). Empty: no log.
    std::filesystem::path logFile;
    // The FTP server's address that the service-address reply names ("host:port"); may be empty.
    std::string ftpServer;
};

class DemoService {
public:
    // Listening when it returns. std::runtime_error when the port cannot be had or the data
    // folder's world cannot be read.
    explicit DemoService(DemoServiceOptions options = {});
    // Stops (waiting requests are answered at once) and waits for the server to end.
    ~DemoService();
    DemoService(const DemoService&) = delete;
    DemoService& operator=(const DemoService&) = delete;

    int Port() const;
    // The service address for the client's settings (halvex.conf's service_url).
    std::string Url() const;

    static constexpr int kEveryTime = -1;
    // From now on the requests of `command` (a protocol command name) get `reply`, `times` times or
    // until Unscript; a later script of the same command replaces it.
    void Script(std::string_view command, ScriptedReply reply, int times = kEveryTime);
    void Unscript(std::string_view command);
    // The command of every request received so far, in order (empty for a body naming none).
    std::vector<std::string> ReceivedCommands() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace halvex::demo
