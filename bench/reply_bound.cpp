// What a reply that the request sender refuses for its rows or its fields costs in memory:
// 16 MiB of tiny list rows (3.3 million rows of `|a|b` in the compact text form, 420,000 rows in
// the XML form), or of distinct fields (1.6 million lines `kN=v` in the compact text form, as
// many bytes as the compact rows), each sent through ServiceRequestPacket::Send to a loopback
// service, with the default bounds (16 MiB, 10,000 rows, 1,000 fields). The figure is the peak
// of the heap during an exchange above what it held before (every operator new and every
// allocation of the XML library, the loopback service's copy of the reply included), the worst
// of ten exchanges, as the counter peak_MiB; reply_MiB is the reply's size.
//
// Under the bounds the compact replies' peaks are those of the transport, not of the decoders:
// the service's copy of the reply, the HTTP client's buffer as it doubles and the request
// sender's copy of the body. Where their threads meet decides the worst of a run, about 47 or
// about 62 MiB, for either compact reply alike, whatever the number of exchanges. The Decode
// rows read the same bytes with the same bounds and no transport: what the decoders alone
// hold.
// Goal: the peak follows the rows and fields allowed, a small multiple of the reply's bytes, not
// what was received (before the bounds held in the decoders, the compact row reply took over
// 500 MiB, the field-line reply 560 MiB); the decoders' own peak for the field-line reply no
// more than for the row reply (bench/pairs.txt). End to end both meet the same transport, and
// which of the two is higher in a run is chance.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <new>
#include <span>
#include <string>

#include <pugixml.hpp>

#include "appdata/app_settings.h"
#include "appdata/loopback_service.h"
#include "appdata/service_request_packet.h"
#include "platform/base/console.h"
#include "platform/base/folders.h"
#include "platform/base/temp_folder.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"
#include "protocol/pelcor_message.h"
#include "protocol/pelcor_requests.h"

namespace {

std::atomic<std::size_t> heldBytes{0};
std::atomic<std::size_t> peakBytes{0};

void* Counted(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) return nullptr;
    const std::size_t held = heldBytes += malloc_usable_size(block);
    std::size_t peak = peakBytes.load(std::memory_order_relaxed);
    while (held > peak && !peakBytes.compare_exchange_weak(peak, held, std::memory_order_relaxed)) {
    }
    return block;
}

void Uncounted(void* block) {
    if (block == nullptr) return;
    heldBytes -= malloc_usable_size(block);
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* block = Counted(size)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Counted(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Counted(size);
}
void operator delete(void* block) noexcept {
    Uncounted(block);
}
void operator delete[](void* block) noexcept {
    Uncounted(block);
}
void operator delete(void* block, std::size_t) noexcept {
    Uncounted(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    Uncounted(block);
}

namespace {

using kavrin::pova::orlen::AppSettings;
using kavrin::pova::orlen::ServiceRequestPacket;
using kavrin::pova::orlen::testing::LoopbackService;
using kavrin::pova::orlen::testing::ServiceStep;

constexpr std::size_t kReplyBytes = 16 * 1024 * 1024;
constexpr int kExchanges = 10;

std::string CompactReply() {
    std::string reply = "command=ListMyBusinessesReply\nresult=000\nmessage=\n|bizCode|bizName\n";
    while (reply.size() + 5 <= kReplyBytes) reply += "|a|b\n";
    return reply;
}

std::string FieldLineReply() {
    std::string reply = "command=ListMyBusinessesReply\nresult=000\nmessage=\n";
    std::string line;
    for (std::size_t n = 1;; ++n) {
        line.assign(1, 'k').append(std::to_string(n)).append("=v\n");
        if (reply.size() + line.size() > kReplyBytes) break;
        reply += line;
    }
    return reply;
}

std::string XmlReply() {
    std::string reply =
        "<message><tables>"
        "<table><columns><column name=\"command\"/><column name=\"result\"/></columns>"
        "<rows><row><cell>ListMyBusinessesReply</cell><cell>000</cell></row></rows></table>"
        "<table><columns><column name=\"bizCode\"/><column name=\"bizName\"/></columns><rows>";
    const std::string row = "<row><cell>a</cell><cell>b</cell></row>";
    const std::string end = "</rows></table></tables></message>";
    while (reply.size() + row.size() + end.size() <= kReplyBytes) reply += row;
    return reply + end;
}

struct World {
    World() {
        pugi::set_memory_management_functions(&Counted, &Uncounted);
        platform::SetConsoleSink([](std::string_view) {});
        platform::Folders::SetHome(home.Path());
        platform::Device::Set({"bench-device", "Halvex OS", "1.0", "bench"});
        AppSettings::Instance().SetServiceUrl(service.Url("/svc"));
    }
    platform::TempFolder home;
    platform::ScopedMainRunLoop loop;
    LoopbackService service;
};

World& TheWorld() {
    static World world;
    return world;
}

void PeakOfARefusedReply(benchmark::State& state, std::string (*make)()) {
    auto& world = TheWorld();
    const std::string reply = make();
    world.service.Script("/svc", {ServiceStep::Reply(reply)});
    std::size_t worst = 0;
    for (auto _ : state) {
        const std::size_t before = heldBytes;
        peakBytes = before;
        kavrin::pova::pelcor::PelcorMyBusinessListRequest request;
        if (ServiceRequestPacket::Send(request) != nullptr) state.SkipWithError("the reply was taken");
        world.loop.Loop().RunUntilIdle();
        platform::AlertView::Reset();
        worst = std::max(worst, peakBytes - before);
    }
    state.counters["peak_MiB"] = static_cast<double>(worst) / (1024.0 * 1024.0);
    state.counters["reply_MiB"] = static_cast<double>(reply.size()) / (1024.0 * 1024.0);
}

// The decoder's share alone: the reply's bytes read with the request sender's default bounds,
// the peak of the heap during the read above what it held before.
void PeakOfARefusedDecode(benchmark::State& state, std::string (*make)()) {
    TheWorld();  // the XML library's allocations counted too
    const std::string reply = make();
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(reply.data()), reply.size());
    std::size_t worst = 0;
    for (auto _ : state) {
        const std::size_t before = heldBytes;
        peakBytes = before;
        {
            kavrin::pova::pelcor::PelcorResponse decoded;
            decoded.SetReadRowBound(AppSettings::kDefaultReplyMaxRows);
            decoded.SetReadFieldBound(AppSettings::kDefaultReplyMaxFields);
            try {
                decoded.FromBytes(bytes);
                state.SkipWithError("the reply was read");
            } catch (const std::exception&) {
            }
        }
        worst = std::max(worst, peakBytes - before);
    }
    state.counters["peak_MiB"] = static_cast<double>(worst) / (1024.0 * 1024.0);
}

void DecodeOfACompactReply(benchmark::State& state) {
    PeakOfARefusedDecode(state, &CompactReply);
}
BENCHMARK(DecodeOfACompactReply)->Unit(benchmark::kMillisecond)->Iterations(3);

void DecodeOfAFieldLineReply(benchmark::State& state) {
    PeakOfARefusedDecode(state, &FieldLineReply);
}
BENCHMARK(DecodeOfAFieldLineReply)->Unit(benchmark::kMillisecond)->Iterations(3);

void DecodeOfAnXmlReply(benchmark::State& state) {
    PeakOfARefusedDecode(state, &XmlReply);
}
BENCHMARK(DecodeOfAnXmlReply)->Unit(benchmark::kMillisecond)->Iterations(3);

void RefusedCompactReply(benchmark::State& state) {
    PeakOfARefusedReply(state, &CompactReply);
}
BENCHMARK(RefusedCompactReply)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kExchanges);

void RefusedFieldLineReply(benchmark::State& state) {
    PeakOfARefusedReply(state, &FieldLineReply);
}
BENCHMARK(RefusedFieldLineReply)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kExchanges);

void RefusedXmlReply(benchmark::State& state) {
    PeakOfARefusedReply(state, &XmlReply);
}
BENCHMARK(RefusedXmlReply)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kExchanges);

}  // namespace
