// The typed protocol records and the caches built on them: decoding a list reply of 500 rows and
// a record reply into their typed responses, encoding a login request, describing a reply, and
// a cache module's parse and write of the same 500 items. These are the paths a field table
// drives; the message forms underneath are measured in net_message.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "appdata/account_list_modules.h"
#include "appdata/session_hub.h"
#include "foundation/net/net_xml_message.h"
#include "protocol/pelcor_list_responses.h"
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"

namespace {

using namespace kavrin::pova;

// Builds two sample replies, encodes each to bytes once and keeps the bytes in statics that the
// benchmarks share. The decoding benchmarks read those bytes into new response objects; the list
// encoder, the describer and the cache start from a reply decoded from them, so they work on what
// a decode yields. The cache half turns the list items into a module's items, writes them as XML
// text once, and then times the parse of that text and the write of the parsed items.
constexpr int kRows = 500;

const std::vector<std::uint8_t>& SmsListReply() {
    static const std::vector<std::uint8_t> bytes = [] {
        pelcor::PelcorMySmsBusinessListResponse reply;
        reply.SetResult(pelcor::PelcorResultCode::Success);
        reply.SetReplyNote("共" + std::to_string(kRows) + "项");
        for (int i = 0; i < kRows; ++i) {
            const std::string n = std::to_string(i);
            pelcor::PelcorMySmsBusinessItem item;
            item.SetItemId("S" + n);
            item.SetBusinessCode("B" + n);
            item.SetItemType(i % 2 == 0 ? "music" : "news");
            item.SetSmsText1("TD" + n);
            item.SetSmsText2("10658" + n);
            item.SetItemText2("短信业务" + n + "号");
            item.SetItemText3("每月资讯推送");
            // The month runs from 1 to 9, so the zero before it always gives two digits: item 8
            // gets 2026-09-01, item 9 gets 2026-01-01.
            item.SetItemText4("2026-0" + std::to_string(1 + i % 9) + "-01");
            // Runs from 0.00 to 19.00 and repeats every 20 items.
            item.SetFeeText(std::to_string(i % 20) + ".00");
            item.SetFlag(i % 3 == 0);
            reply.AddItem(std::move(item));
        }
        return reply.ToBytes();
    }();
    return bytes;
}

const std::vector<std::uint8_t>& PackageReply() {
    static const std::vector<std::uint8_t> bytes = [] {
        pelcor::PelcorPackageInfoResponse reply;
        reply.SetResult(pelcor::PelcorResultCode::Success);
        reply.SetPackageText1("畅聊套餐58元");
        reply.SetPackageCount1(500);
        reply.SetPackageCount2(123);
        reply.SetPackageText2("国内通话");
        reply.SetPackageCount3(1024);
        reply.SetPackageCount4(300);
        reply.SetPackageText3("国内流量");
        reply.SetPackageAmount1(58.0);
        reply.SetPackageAmount2(12.5);
        return reply.ToBytes();
    }();
    return bytes;
}

void DecodeListReply(benchmark::State& state) {
    for (auto _ : state) {
        // A new response each time, so no decode starts with the items of the one before; building
        // and destroying it is part of the figure.
        pelcor::PelcorMySmsBusinessListResponse reply;
        reply.FromBytes(SmsListReply());
        benchmark::DoNotOptimize(reply.ItemCount());
    }
}
BENCHMARK(DecodeListReply)->Unit(benchmark::kMicrosecond);

void EncodeListReply(benchmark::State& state) {
    // Decoded once before the loop. Each iteration then adds the items to an empty reply and
    // encodes it, so the time covers the adding as well as the encoding. The result code and the
    // note are not set on that reply.
    pelcor::PelcorMySmsBusinessListResponse decoded;
    decoded.FromBytes(SmsListReply());
    for (auto _ : state) {
        pelcor::PelcorMySmsBusinessListResponse reply;
        for (int i = 0; i < decoded.ItemCount(); ++i) reply.AddItem(*decoded.GetItem(i));
        benchmark::DoNotOptimize(reply.ToBytes());
    }
}
BENCHMARK(EncodeListReply)->Unit(benchmark::kMicrosecond);

void DecodeRecordReply(benchmark::State& state) {
    for (auto _ : state) {
        pelcor::PelcorPackageInfoResponse reply;
        reply.FromBytes(PackageReply());
        benchmark::DoNotOptimize(reply.PackageAmount2());
    }
}
BENCHMARK(DecodeRecordReply);

void EncodeRequest(benchmark::State& state) {
    for (auto _ : state) {
        // Setting the fields is timed together with the encoding, since each iteration starts from
        // an empty request.
        pelcor::PelcorClientLoginRequest request;
        request.SetDeviceId("bench-device");
        request.SetUserNumber("13800000000");
        request.SetPassword("secret");
        request.SetLoginMode(pelcor::PelcorLoginMode::Secondary);
        request.SetLoginOption(true);
        benchmark::DoNotOptimize(request.ToBytes());
    }
}
BENCHMARK(EncodeRequest);

void DescribeReply(benchmark::State& state) {
    // Decoded before the loop, so only the description is timed.
    pelcor::PelcorPackageInfoResponse reply;
    reply.FromBytes(PackageReply());
    for (auto _ : state) benchmark::DoNotOptimize(reply.Describe());
}
BENCHMARK(DescribeReply);

// The SMS-business cache of the same items: its file parsed, and written into a message.
struct SmsCache {
    SmsCache() {
        // Changes the process-wide session, which keeps this number after the constructor ends.
        // The module's owner below is set to the same number; keep the two equal when changing
        // either.
        orlen::SessionHub::Instance().SetUserNumber("13800000000");
        pelcor::PelcorMySmsBusinessListResponse reply;
        reply.FromBytes(SmsListReply());
        orlen::MySmsBusinessModule module;
        module.SetOwner("13800000000");
        for (int i = 0; i < reply.ItemCount(); ++i)
            module.Items().Add(orlen::MySmsBusinessItem::From(*reply.GetItem(i)));
        kavrin::net::NetXmlMessage message;
        module.Write(message);
        // The owner is added here, beside what Write put into the message, so the text holds both.
        // CacheWrite times Write alone, without this field or the conversion to text.
        message.AddField(orlen::CachedDataModule::kOwnerKey, module.Owner());
        text = message.ToString();
    }
    std::string text;
};

const SmsCache& TheSmsCache() {
    // Built on the first call. Both cache benchmarks make that call before their loops, so neither
    // times the building.
    static const SmsCache cache;
    return cache;
}

void CacheParse(benchmark::State& state) {
    const SmsCache& cache = TheSmsCache();
    for (auto _ : state) {
        // Each parse fills a new module, never one that already holds items.
        orlen::MySmsBusinessModule module;
        benchmark::DoNotOptimize(module.Parse(cache.text));
    }
}
BENCHMARK(CacheParse)->Unit(benchmark::kMicrosecond);

void CacheWrite(benchmark::State& state) {
    // Filled once from the cached text; the loop writes the same items into a new message each
    // time.
    orlen::MySmsBusinessModule module;
    module.Parse(TheSmsCache().text);
    for (auto _ : state) {
        kavrin::net::NetXmlMessage message;
        module.Write(message);
        benchmark::DoNotOptimize(message);
    }
}
BENCHMARK(CacheWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
