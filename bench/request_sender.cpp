// One request and its reply on loopback through the request sender, beside a bare libcurl POST
// of the same bytes to the same server, in turns (bench/in_turns.h). Both open a new connection
// per exchange, as the sender does for every attempt. Goal: within 1.2x of the bare POST.
//
// Bound: the sender starts its upload asynchronously and the reply is completed on the network
// worker thread while the caller waits, so every exchange carries two thread hand-offs the bare
// POST has not (caller to worker, worker to caller). Where a hand-off is a plain thread switch
// (the whole benchmark on one CPU, `taskset -c 3`), the sender is 1.1x of the bare POST and the
// platform client alone 1.0x. Across idle CPUs each hand-off also waits for the sleeping CPU to
// wake, about 60 us each on this machine: BareCurlPostOnAWorker is the bare POST with exactly
// those two hand-offs, the floor of any sender built this way, and the sender is measured
// beside it too (goal 1.2x). In perf (one CPU) the program's own code, the sender's encoding,
// diagnostic texts and two decodings of the reply with the loopback service's answer, is 4.8%
// of the exchange's time; the kernel's loopback and scheduler are 56%, libc 21%, libcurl 11%.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "appdata/app_settings.h"
#include "appdata/loopback_service.h"
#include "appdata/service_request_packet.h"
#include "bench/in_turns.h"
#include "platform/base/console.h"
#include "platform/base/folders.h"
#include "platform/base/temp_folder.h"
#include "platform/http/http_client.h"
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
    // Each exchange opens a connection: a TIME_WAIT left on the client's side held a port of the
    // system's ephemeral range for a minute, thousands of them within seconds, and binds of
    // port 0 by other programs on the machine failed once the range was full.
    LoopbackService service{kavrin::pova::orlen::testing::FirstToClose::Service};
    std::vector<std::uint8_t> body;
};

World& TheWorld() {
    static World world;
    return world;
}

void SendOnce() {
    kavrin::pova::pelcor::PelcorStartupCheckRequest request;
    request.SetDeviceId("bench-device");
    request.SetClientVersion("2.1.0");
    auto response = ServiceRequestPacket::Send(request);
    if (!response) throw bench::TurnFailed("no reply");
    benchmark::DoNotOptimize(response);
}

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// The bare POST: one easy handle and its connection per exchange. True when a reply came.
bool PostOnce(const std::string& url, const std::vector<std::uint8_t>& body) {
    CURL* easy = curl_easy_init();
    curl_slist* headers = nullptr;
    for (const char* header : {"Content-Type:", "Accept:", "Expect:"})
        headers = curl_slist_append(headers, header);
    std::string reply;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reply);
    const bool replied = curl_easy_perform(easy) == CURLE_OK && !reply.empty();
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
    return replied;
}

void SenderOverBarePost(benchmark::State& state) {
    auto& world = TheWorld();
    const std::string url = world.service.Url("/svc");
    bench::InTurns(
        state, [] { SendOnce(); },
        [&] {
            if (!PostOnce(url, world.body)) throw bench::TurnFailed("no reply");
        });
}
HALVEX_BENCHMARK_IN_TURNS(SenderOverBarePost, "SendThroughTheRequestSender", "BareCurlPost")
    ->Unit(benchmark::kMicrosecond);

// A thread that runs one job at a time for a caller that waits for it.
class HandOffWorker {
public:
    HandOffWorker() : thread_([this] { Loop(); }) {}
    ~HandOffWorker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    void Run(std::function<void()> job) {
        std::unique_lock lock(mutex_);
        job_ = std::move(job);
        changed_.notify_all();
        changed_.wait(lock, [this] { return !job_; });
    }

private:
    void Loop() {
        std::unique_lock lock(mutex_);
        while (true) {
            changed_.wait(lock, [this] { return stopping_ || job_; });
            if (stopping_) return;
            lock.unlock();
            job_();
            lock.lock();
            job_ = nullptr;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> job_;
    bool stopping_ = false;
    std::thread thread_;
};

// The bare POST with the two hand-offs of an asynchronous exchange: started by the caller, run
// on a worker, waited for by the caller.
void SenderOverBarePostOnAWorker(benchmark::State& state) {
    auto& world = TheWorld();
    const std::string url = world.service.Url("/svc");
    HandOffWorker worker;
    bench::InTurns(
        state, [] { SendOnce(); },
        [&] {
            bool replied = false;
            worker.Run([&] { replied = PostOnce(url, world.body); });
            if (!replied) throw bench::TurnFailed("no reply");
        });
}
HALVEX_BENCHMARK_IN_TURNS(SenderOverBarePostOnAWorker, "SendThroughTheRequestSender", "BareCurlPostOnAWorker")
    ->Unit(benchmark::kMicrosecond);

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
