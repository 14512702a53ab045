// One request and its reply on loopback through the request sender, beside a bare libcurl POST
// of the same bytes to the same server in the same run. Both open a new connection per
// exchange, as the sender does for every attempt.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <memory>
#include <string>

#include "appdata/app_settings.h"
#include "appdata/loopback_service.h"
#include "appdata/service_request_packet.h"
#include "platform/base/console.h"
#include "platform/base/folders.h"
#include "platform/base/temp_folder.h"
#include "platform/http/http_client.h"

#include <condition_variable>
#include <mutex>
#include "platform/runloop/run_loop.h"
#include "platform/ui/application.h"
#include "protocol/pelcor_requests.h"

namespace {

using kavrin::pova::orlen::AppSettings;
using kavrin::pova::orlen::ServiceRequestPacket;
using kavrin::pova::orlen::testing::LoopbackService;
using kavrin::pova::orlen::testing::ServiceStep;

constexpr const char* kReply =
    "command=StartupCheckReply\nresult=000\nmessage=\ncheckUpdate=False\nlatestVersion=2.1.0\n";

struct World {
    World() {
        platform::SetConsoleSink([](std::string_view) {});
        platform::Folders::SetHome(home.Path());
        platform::Device::Set({"bench-device", "Halvex OS", "1.0", "bench"});
        service.Script("/svc", {ServiceStep::Reply(kReply)});
        AppSettings::Instance().SetServiceUrl(service.Url("/svc"));
        kavrin::pova::pelcor::PelcorStartupCheckRequest request;
        request.SetDeviceId("bench-device");
        request.SetClientVersion("2.1.0");
        body = request.ToBytes();
    }
    platform::TempFolder home;
    platform::ScopedMainRunLoop loop;
    LoopbackService service;
    std::vector<std::uint8_t> body;
};

World& TheWorld() {
    static World world;
    return world;
}

void SendThroughTheRequestSender(benchmark::State& state) {
    auto& world = TheWorld();
    for (auto _ : state) {
        kavrin::pova::pelcor::PelcorStartupCheckRequest request;
        request.SetDeviceId("bench-device");
        request.SetClientVersion("2.1.0");
        auto response = ServiceRequestPacket::Send(request);
        if (!response) state.SkipWithError("no reply");
        benchmark::DoNotOptimize(response);
    }
    (void)world;
}
BENCHMARK(SendThroughTheRequestSender)->Unit(benchmark::kMicrosecond)->UseRealTime();

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

void BareCurlPost(benchmark::State& state) {
    auto& world = TheWorld();
    const std::string url = world.service.Url("/svc");
    for (auto _ : state) {
        CURL* easy = curl_easy_init();
        curl_slist* headers = nullptr;
        for (const char* header : {"Content-Type:", "Accept:", "Expect:"})
            headers = curl_slist_append(headers, header);
        std::string reply;
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, world.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(world.body.size()));
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reply);
        if (curl_easy_perform(easy) != CURLE_OK || reply.empty()) state.SkipWithError("no reply");
        curl_slist_free_all(headers);
        curl_easy_cleanup(easy);
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BareCurlPost)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

namespace {
// The platform's HTTP client alone: where the sender's time goes beyond the bare POST.
void PlatformHttpClientExchange(benchmark::State& state) {
    auto& world = TheWorld();
    const std::string url = world.service.Url("/svc");
    for (auto _ : state) {
        platform::HttpClient client;
        std::mutex mutex;
        std::condition_variable arrived;
        bool done = false;
        client.UploadCompleted().Connect([&](const platform::HttpCompletion&) {
            std::lock_guard lock(mutex);
            done = true;
            arrived.notify_all();
        });
        client.UploadDataAsync(url, world.body);
        std::unique_lock lock(mutex);
        arrived.wait(lock, [&] { return done; });
    }
}
BENCHMARK(PlatformHttpClientExchange)->Unit(benchmark::kMicrosecond)->UseRealTime();
}  // namespace
