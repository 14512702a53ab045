/*
 * Puts the relay between a client and an EchoServer and measures from the client how late the
 * greeting, an echo and the end of the stream arrive.
 */
#include "transfer/testpeer/delaying_relay.h"

#include <gtest/gtest.h>

#include <string>

#include "transfer/stream/tcp_connection.h"
#include "transfer/testpeer/echo_server.h"

using namespace kavrin::net::testpeer;
using namespace std::chrono_literals;

namespace {

// Asks for no more than is still missing, so later bytes stay in the connection. The result is
// shorter than size only when the stream ends early.
std::string ReadUpTo(kavrin::net::stream::TcpConnection& connection, std::size_t size) {
    std::string text;
    std::uint8_t block[64];
    while (text.size() < size) {
        const std::size_t n =
            connection.Read(std::span<std::uint8_t>(block, std::min(sizeof block, size - text.size())));
        if (n == 0) break;
        text.append(reinterpret_cast<const char*>(block), n);
    }
    return text;
}

}  // namespace

// Only lower bounds are checked: a loaded machine may add time, never take it away.
TEST(DelayingRelayTest, EachWayIsLateByTheLatencyAndTheEndPassesToo) {
    EchoServer server("220 hello\r\n");
    DelayingRelay relay(server.Port(), 300ms);
    kavrin::net::stream::TcpConnection client;
    client.SetReceiveTimeout(10s);
    const auto start = std::chrono::steady_clock::now();
    client.Connect("127.0.0.1", relay.Port());
    EXPECT_EQ(ReadUpTo(client, 11), "220 hello\r\n");
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);

    const auto sent = std::chrono::steady_clock::now();
    client.Write("one ");
    client.Write("two\r\n");
    EXPECT_EQ(ReadUpTo(client, 9), "one two\r\n") << "in order";
    // The text crosses the relay twice, to the server and back as an echo: 2 x 300 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - sent, 600ms) << "there and back";

    // Closes only the sending side, so the server's own end can still come back through the relay.
    client.ShutdownSend();
    std::uint8_t byte;
    EXPECT_EQ(client.Read(std::span<std::uint8_t>(&byte, 1)), 0u) << "the server saw the end and closed";
}
