// Encode plus decode of a 2,000-row message: the binary form beside the compact text form, in
// turns (bench/in_turns.h).
#include <benchmark/benchmark.h>

#include <string>
#include <type_traits>

#include "bench/in_turns.h"
#include "foundation/net/net_binary_message.h"
#include "foundation/net/net_text_message.h"

namespace {

using kavrin::net::NetBinaryMessage;
using kavrin::net::NetColumnType;
using kavrin::net::NetMessage;
using kavrin::net::NetTextMessage;

// Fills one message of each form with the same fields and rows, then times a full round trip of
// each: encode to bytes, decode into a new object. Both messages are filled before the turns
// begin, so the filling is in neither figure. Both sides run through the same templates, and the
// encoded sizes come out as counters beside the times.
constexpr int kRows = 2000;

std::string Numbered(const char* prefix, int number, const char* suffix = "") {
    std::string text = prefix;
    text += std::to_string(number);
    text += suffix;
    return text;
}

// A reply-like message: a few fields and a list of six columns.
template <class Message>
void Fill(Message& message) {
    message.SetField("result", "0");
    message.SetField("user", "13800000000");
    message.SetField("time", "2024-05-17 10:20:30");
    message.AddListColumn("code", NetColumnType::Character, 12);
    message.AddListColumn("name");
    message.AddListColumn("area");
    message.AddListColumn("fee", NetColumnType::Numeric, 10, 2);
    message.AddListColumn("count", NetColumnType::Numeric, 6);
    message.AddListColumn("when");
    for (int r = 1; r <= kRows; ++r) {
        // Rows count from 1 and columns from 0, in the order they were added above: row 1 gets
        // B100001, row 2000 gets B102000.
        message.SetListValue(r, 0, Numbered("B", 100000 + r));
        message.SetListValue(r, 1, r % 2 == 0 ? "东城营业厅套餐" : "monthly data pack");
        message.SetListValue(r, 2, Numbered("A", r % 17));
        // Row 499 gets 499.50 and row 500 gets 0.50: the values repeat every 500 rows.
        message.SetListValue(r, 3, Numbered("", r % 500, ".50"));
        message.SetListValue(r, 4, std::to_string(r));
        message.SetListValue(r, 5, "2024-05-17 10:20:30");
    }
}

// One encoding and decoding; the size of the encoded message.
template <class Message>
std::size_t EncodeDecode(Message& message) {
    auto bytes = message.ToBytes();
    Message read;
    // The two classes are read through calls of different names; the branch not taken is dropped
    // at compile time, so neither class needs the other's method.
    if constexpr (std::is_same_v<Message, NetBinaryMessage>) {
        read.LoadFromBytes(bytes);
    } else {
        read.FromBytes(bytes);
    }
    benchmark::DoNotOptimize(read.GetListRowCount());
    return bytes.size();
}

void BinaryOverText(benchmark::State& state) {
    NetBinaryMessage binary;
    Fill(binary);
    NetTextMessage text;
    Fill(text);
    std::size_t binaryBytes = 0;
    std::size_t textBytes = 0;
    bench::InTurns(
        state, [&] { binaryBytes = EncodeDecode(binary); }, [&] { textBytes = EncodeDecode(text); });
    state.counters["binary_bytes"] = static_cast<double>(binaryBytes);
    state.counters["text_bytes"] = static_cast<double>(textBytes);
}
HALVEX_BENCHMARK_IN_TURNS(BinaryOverText, "BM_BinaryEncodeDecode", "BM_CompactTextEncodeDecode")
    ->Unit(benchmark::kMillisecond);

}  // namespace
