#pragma once

// Test support: a demo service on an ephemeral loopback port with its data folder, FTP root
// and log in a temporary folder, on a virtual clock at a fixed local time, and a client that
// posts a protocol request in either message form and reads the typed reply.

#include <gtest/gtest.h>
#include <httplib.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "foundation/common/date_time.h"
#include "platform/base/clock.h"
#include "platform/base/temp_folder.h"
#include "protocol/pelcor_codec.h"
#include "protocol/pelcor_message.h"
#include "testsupport/test_files.h"
#include "testsupport/test_ports.h"
#include "tools/demo-service/demo_service.h"
#include "tools/demo-service/demo_subscribers.h"

namespace halvex::demo::testing {

enum class Form { Text, Xml };
inline constexpr std::array<Form, 2> kForms = {Form::Text, Form::Xml};
inline const char* FormName(Form form) {
    return form == Form::Text ? "compact text" : "XML";
}

using testsupport::ReadFile;
using testsupport::WriteFile;

// 2012-05-08 10:00 local time: bills exist for 2011-11 to 2012-04.
inline kavrin::DateTime DemoStart() {
    return kavrin::DateTime(2012, 5, 8, 10, 0, 0);
}

inline const DemoSubscriber& Subscriber(int index) {
    return kDemoSubscribers[static_cast<std::size_t>(index)];
}

class DemoServiceTest : public ::testing::Test {
protected:
    DemoServiceTest()
        : clock_(std::make_shared<platform::VirtualClock>(DemoStart().ToTimePoint())),
          scopedClock_(clock_),
          service_(std::in_place, Options()) {}

    DemoServiceOptions Options() const {
        DemoServiceOptions options;
        options.dataFolder = DataFolder();
        options.ftpRoot = FtpRoot();
        options.logFile = LogFile();
        options.ftpServer = "127.0.0.1:2121";
        options.port = testsupport::TestListenPort();
        return options;
    }
    // Stops the service and starts it again, as the run command does, on the same data folder
    // unless told otherwise.
    void Restart(const DemoServiceOptions& options) {
        service_.reset();
        service_.emplace(options);
    }
    void Restart() { Restart(Options()); }

    std::filesystem::path DataFolder() const { return folder_.Path() / "data"; }
    std::filesystem::path FtpRoot() const { return folder_.Path() / "ftp"; }
    std::filesystem::path LogFile() const { return folder_.Path() / "logs" / "demo-service.log"; }

    // The reply body to a raw request body.
    std::string Post(const std::string& body) {
        httplib::Client client("127.0.0.1", service_->Port());
        auto result = client.Post(std::string(kServicePath), body, "application/octet-stream");
        if (!result) {
            ADD_FAILURE() << "no answer from the demo service";
            return {};
        }
        EXPECT_EQ(result->status, 200);
        return result->body;
    }

    // The generic reading of a reply, as the request sender does it first.
    static kavrin::pova::pelcor::PelcorResponse Generic(const std::string& reply) {
        kavrin::pova::pelcor::PelcorResponse generic;
        generic.FromBytes(Bytes(reply));
        return generic;
    }

    // Sends the request in `form` (the XML document even for the compact form when the request's
    // values need it) and returns the typed reply, which came in the same form.
    template <class R>
    std::unique_ptr<R> Ask(kavrin::pova::pelcor::PelcorRequest& request, Form form) {
        std::vector<std::uint8_t> bytes =
            form == Form::Xml ? request.kavrin::net::NetXmlMessage::ToBytes() : request.ToBytes();
        const std::string sent(bytes.begin(), bytes.end());
        const std::string reply = Post(sent);
        EXPECT_EQ(reply.find('<') != std::string::npos, sent.find('<') != std::string::npos)
            << FormName(form) << ": " << reply;
        auto typed = kavrin::pova::pelcor::PelcorCodec::CreateResponse(Generic(reply), Bytes(reply));
        auto* cast = dynamic_cast<R*>(typed.get());
        if (cast == nullptr) {
            ADD_FAILURE() << "a reply of another operation: " << reply;
            return nullptr;
        }
        typed.release();
        return std::unique_ptr<R>(cast);
    }

    static std::span<const std::uint8_t> Bytes(const std::string& text) {
        return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
    }

    platform::TempFolder folder_;
    std::shared_ptr<platform::VirtualClock> clock_;
    platform::ScopedClock scopedClock_;
    std::optional<DemoService> service_;
};

}  // namespace halvex::demo::testing
