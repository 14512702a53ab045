// The background forms: each reports exactly once through its completion event, on the
// worker's thread, with its error, its cancelled flag and, for listings, the result. Against
// pyftpdlib for the operations themselves; against a scripted server, or none, for refused
// and cancelled logins and for what the completion step does with a failing handler.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "foundation/common/errors.h"
#include "transfer/ftp/background_worker.h"
#include "transfer/ftp/ftp_client.h"
#include "transfer/ftp/ftp_client_test_support.h"
#include "transfer/ftp/ftp_exceptions.h"

namespace kavrin::net::ftp {
namespace {

using namespace std::chrono_literals;
namespace t = testing;
namespace fs = std::filesystem;
using ByteVector = std::vector<std::uint8_t>;

// Waits until the worker has finished its completion step.
void WaitUntilIdle(const FtpClient& client) {
    // Polls for about 10 s at most (2000 rounds of 5 ms). A fatal assertion in a helper leaves
    // only the helper, so the calling test goes on after a timeout.
    for (int i = 0; i < 2000 && client.IsBusy(); ++i) std::this_thread::sleep_for(5ms);
    ASSERT_FALSE(client.IsBusy());
}

// Walks from the outermost exception inwards, rethrowing each one to get at its type. An
// FtpException that fails the test hands over to its inner exception; any other std::exception is
// the end of the chain and decides the answer. A null pointer, at the start or as the last inner
// exception, gives false.
bool ChainHolds(std::exception_ptr error, const std::function<bool(const std::exception&)>& test) {
    while (error) {
        try {
            std::rethrow_exception(error);
        } catch (const FtpException& ftp) {
            if (test(ftp)) return true;
            error = ftp.InnerException();
        } catch (const std::exception& other) {
            return test(other);
        }
    }
    return false;
}

// The cancellation may be wrapped in other FTP exceptions, so the whole chain is searched and not
// just the outermost type.
bool WasCancelled(const std::exception_ptr& error) {
    return ChainHolds(error, [](const std::exception& e) {
        return dynamic_cast<const FtpOperationCanceledException*>(&e);
    });
}

// ---- Without a server, or with a scripted one ----

class FtpClientAsyncTest : public ::testing::Test {
protected:
    t::EngineTestEnvironment environment_;
};

TEST_F(FtpClientAsyncTest, FailureIsReportedOnTheWorkerAndAFailingHandlerStaysThere) {
    FtpClient client("127.0.0.1", testpeer::FreeLoopbackPort());  // never connected
    t::Completions<GetDirListAsyncCompletedEventArgs> completions;
    // Atomic because the handler writes it on the worker's thread while the test reads it on its
    // own.
    std::atomic<bool> onCallerThread{false};
    const auto caller = std::this_thread::get_id();
    const auto id =
        client.AddGetDirListAsyncCompleted([&](FtpBase& sender, GetDirListAsyncCompletedEventArgs& e) {
            onCallerThread = std::this_thread::get_id() == caller;
            EXPECT_EQ(&sender, &client);
            EXPECT_TRUE(client.AsyncError()) << "the error is there while the handler runs";
            completions.Record(e);
            // Thrown after the entry has been recorded, so the test sees the completion and also
            // exercises the path that catches handler failures.
            throw std::runtime_error("a handler that fails");
        });
    client.GetDirListAsync();
    ASSERT_TRUE(completions.WaitForOne());
    // Needed besides WaitForOne: the entry is recorded while the handler is still running, before
    // it throws and before the error is cleared. Checking AsyncError() any earlier would race with
    // the worker.
    WaitUntilIdle(client);
    auto entries = completions.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_FALSE(onCallerThread);
    EXPECT_FALSE(entries[0].cancelled);
    // The failed listing arrives as no listing, not as an empty collection.
    EXPECT_FALSE(entries[0].hadListing);
    EXPECT_THROW(t::Rethrow(entries[0].error), FtpConnectionClosedException);
    EXPECT_FALSE(client.AsyncError()) << "cleared after the completion, even when the handler failed";

    // Without a handler the error is dropped, and the next operation starts as usual.
    client.RemoveGetDirListAsyncCompleted(id);
    client.GetDirListAsync("/somewhere");
    WaitUntilIdle(client);
    EXPECT_FALSE(client.AsyncError());
    // Still the one entry from the first operation, since the handler was removed before the
    // second.
    EXPECT_EQ(completions.Entries().size(), 1u);
}

TEST_F(FtpClientAsyncTest, RefusedLoginCompletesWithTheLoginFailure) {
    t::ScriptedFtpServer server([](t::ScriptedFtpServer::Session& session) {
        session.Reply("220 ready");
        session.Expect("USER");
        session.Reply("331 Password please");
        session.Expect("PASS");
        session.Reply("530 Login incorrect");
        session.ReadCommand();
    });
    auto client = t::ShortClient(server.Port());
    t::Completions<OpenAsyncCompletedEventArgs> completions;
    client->AddOpenAsyncCompleted([&](FtpBase&, OpenAsyncCompletedEventArgs& e) { completions.Record(e); });
    // The refusal doesn't surface here: the login fails on the worker, and its exception arrives
    // in the completion entry.
    client->OpenAsync("tester", "wrong");
    ASSERT_TRUE(completions.WaitForOne());
    WaitUntilIdle(*client);
    const auto entries = completions.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_FALSE(entries[0].cancelled);
    EXPECT_THROW(t::Rethrow(entries[0].error), FtpLoginException);
    EXPECT_FALSE(client->IsLoggedIn());
    client->Close();
    EXPECT_EQ(server.Finish(), "");
}

TEST_F(FtpClientAsyncTest, LoginCancelledBetweenItsStepsClosesAndReportsTheCancellation) {
    t::ScriptedFtpServer server([&](t::ScriptedFtpServer::Session& session) {
        session.Reply("220 ready");
        session.Expect("USER");
        session.Reply("331 Password please");
        // The client closes instead of sending PASS.
        std::uint8_t byte;
        // Reads until the connection ends, so the script finishes only when the client has closed.
        while (session.Control().Read(std::span<std::uint8_t>(&byte, 1)) > 0) {
        }
    });
    // These two events form a handshake: the worker signals that USER has been answered, then
    // stops until the test has cancelled. They are declared before the client so that they outlive
    // its worker, whose handler uses them.
    ManualResetEvent passwordAsked;
    ManualResetEvent cancelled;
    auto client = t::ShortClient(server.Port());
    t::CommandRecorder recorder(*client);
    t::Completions<OpenAsyncCompletedEventArgs> completions;
    client->AddOpenAsyncCompleted([&](FtpBase&, OpenAsyncCompletedEventArgs& e) { completions.Record(e); });
    // The login has read the answer to USER and waits here until the cancellation has come: it
    // comes between the two steps, however the threads are scheduled.
    client->AddServerResponse([&](FtpBase&, FtpResponseEventArgs& e) {
        // Lets the 220 greeting through and holds the worker only at the 331 answer, the last
        // point before PASS would be sent.
        if (e.Response().Code() != FtpResponseCode::UserNameOkayNeedPassword) return;
        passwordAsked.Set();
        EXPECT_TRUE(cancelled.Wait(10s)) << "never cancelled";
    });
    client->OpenAsync("tester", "secret");
    ASSERT_TRUE(passwordAsked.Wait(10s));
    // The cancellation must come before the worker is released. In the other order the login could
    // go on to PASS before it saw the cancelled flag.
    client->CancelAsync();
    cancelled.Set();
    ASSERT_TRUE(completions.WaitForOne());
    WaitUntilIdle(*client);
    const auto entries = completions.Entries();
    ASSERT_EQ(entries.size(), 1u);
    // The flag and the error are independent: a login stopped between its steps sets the flag and
    // carries no exception, whereas a cancelled download reports both.
    EXPECT_TRUE(entries[0].cancelled);
    EXPECT_FALSE(entries[0].error) << "the login itself returns normally";
    EXPECT_FALSE(client->IsLoggedIn());
    EXPECT_FALSE(client->IsConnected());
    EXPECT_TRUE(recorder.Starting("PASS").empty());
    EXPECT_EQ(server.Finish(), "");
}

// ---- Against pyftpdlib ----

class FtpClientAsyncPeerTest : public t::LoggedInClientTest {};

TEST_F(FtpClientAsyncPeerTest, ListingsCompleteWithTheirCollection) {
    REQUIRE_PYFTPDLIB(python);
    auto server = t::StartPyftpd(python);
    fs::create_directories(server->root / "tree/a/b");
    t::WriteFile(server->root / "tree/one.txt", std::string("1"));
    t::WriteFile(server->root / "tree/a/two.txt", std::string("2"));
    t::WriteFile(server->root / "tree/a/b/three.txt", std::string("3"));
    auto client = LoggedIn(*server);
    t::Completions<GetDirListAsyncCompletedEventArgs> lists;
    t::Completions<GetDirListDeepAsyncCompletedEventArgs> deepLists;
    client->AddGetDirListAsyncCompleted(
        [&](FtpBase&, GetDirListAsyncCompletedEventArgs& e) { lists.Record(e); });
    client->AddGetDirListDeepAsyncCompleted(
        [&](FtpBase&, GetDirListDeepAsyncCompletedEventArgs& e) { deepLists.Record(e); });
    // The expected five entries include the directories as well as the files, all as absolute
    // paths. A set is used so that the order of the walk doesn't matter.
    const std::set<std::string> tree{"/tree/one.txt", "/tree/a", "/tree/a/two.txt", "/tree/a/b",
                                     "/tree/a/b/three.txt"};

    client->GetDirListAsync();
    ASSERT_TRUE(lists.WaitForOne());
    WaitUntilIdle(*client);
    auto entries = lists.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_FALSE(entries[0].error);
    EXPECT_FALSE(entries[0].cancelled);
    // The root holds only the directory, and the plain listing does not descend into it.
    EXPECT_EQ(entries[0].listingPaths, std::vector<std::string>{"/tree"});

    // The deep forms walk the whole tree, from a path or from the working directory.
    client->GetDirListDeepAsync("/tree");
    ASSERT_TRUE(deepLists.WaitForOne());
    WaitUntilIdle(*client);
    // A synchronous call on the same connection, so it has to wait until the worker is idle. It
    // makes the form without a path start from the same directory as the call above.
    client->ChangeDirectory("tree");
    client->GetDirListDeepAsync();
    // An idle worker has already raised its event, so the second entry is in the list by now.
    WaitUntilIdle(*client);
    const auto deep = deepLists.Entries();
    ASSERT_EQ(deep.size(), 2u);
    for (const auto& entry : deep) {
        EXPECT_FALSE(entry.error);
        EXPECT_EQ(std::set<std::string>(entry.listingPaths.begin(), entry.listingPaths.end()), tree);
        // Comparing sets would hide duplicates; the count of 5 shows that each entry was listed
        // once.
        EXPECT_EQ(entry.listingCount, tree.size());
    }

    // A listing the server refuses: the error and no collection.
    client->GetDirListAsync("/missing");
    WaitUntilIdle(*client);
    entries = lists.Entries();
    ASSERT_EQ(entries.size(), 2u);
    // The earlier successful listing is entry 0, so the refused one is entry 1.
    EXPECT_THROW(t::Rethrow(entries[1].error), FtpResponseException);
    EXPECT_FALSE(entries[1].hadListing);
    client->Close();
}

TEST_F(FtpClientAsyncPeerTest, LoginAndTransfersRunInTheBackground) {
    REQUIRE_PYFTPDLIB(python);
    auto server = t::StartPyftpd(python);
    const ByteVector content = t::RandomBytes(40000, 43);
    t::WriteFile(Local("local.bin"), content);
    auto client = t::ShortClient(server->Port());
    t::Completions<OpenAsyncCompletedEventArgs> opens;
    t::Completions<PutFileAsyncCompletedEventArgs> puts;
    t::Completions<GetFileAsyncCompletedEventArgs> gets;
    client->AddOpenAsyncCompleted([&](FtpBase&, OpenAsyncCompletedEventArgs& e) { opens.Record(e); });
    client->AddPutFileAsyncCompleted([&](FtpBase&, PutFileAsyncCompletedEventArgs& e) { puts.Record(e); });
    client->AddGetFileAsyncCompleted([&](FtpBase&, GetFileAsyncCompletedEventArgs& e) { gets.Record(e); });

    // The client starts out not logged in, so this login also prepares the connection for the
    // transfers that follow. Each transfer waits for the one before it, because a start while the
    // worker is busy would throw.
    client->OpenAsync(t::kUser, t::kPassword);
    WaitUntilIdle(*client);
    ASSERT_EQ(opens.Entries().size(), 1u);
    EXPECT_FALSE(opens.Entries()[0].error);
    EXPECT_TRUE(client->IsLoggedIn());

    // The test keeps no reference to this stream; the running operation is what keeps it alive.
    client->PutFileAsync(std::make_shared<LocalMemoryStream>(content), "from-stream.bin", FileAction::Create);
    WaitUntilIdle(*client);
    client->PutFileAsync(Local("local.bin").string(), "from-file.bin", FileAction::Create);
    WaitUntilIdle(*client);
    // No remote name is given: the file arrives under the local file's own name, as the check of
    // the server's directory below shows.
    client->PutFileAsync(Local("local.bin").string(), FileAction::CreateNew);
    WaitUntilIdle(*client);
    for (const auto& entry : puts.Entries()) EXPECT_FALSE(entry.error);
    // The loop above would also pass with no entries, so the count proves that all three uploads
    // reported.
    EXPECT_EQ(puts.Entries().size(), 3u);
    for (const char* name : {"from-stream.bin", "from-file.bin", "local.bin"}) {
        EXPECT_EQ(t::ReadBytes(server->root / name), content) << name;
    }

    client->GetFileAsync("from-file.bin", Local("back.bin").string(), FileAction::Create);
    WaitUntilIdle(*client);
    auto memory = std::make_shared<LocalMemoryStream>();
    client->GetFileAsync("from-stream.bin", memory, false);
    WaitUntilIdle(*client);
    ASSERT_EQ(gets.Entries().size(), 2u);
    for (const auto& entry : gets.Entries()) EXPECT_FALSE(entry.error);
    EXPECT_EQ(t::ReadBytes(Local("back.bin")), content);
    // Read only once the worker is idle, because until then it may still be writing to the shared
    // stream.
    EXPECT_EQ(memory->Contents(), content);
    client->Close();
}

TEST_F(FtpClientAsyncPeerTest, SecondStartWhileBusyIsRefusedAndTheRunningUploadGoesOn) {
    REQUIRE_PYFTPDLIB(python);
    auto server = t::StartPyftpd(python);
    auto client = LoggedIn(*server);
    client->SetMaxUploadSpeed(100);  // 100 KB per second: the 150 KB upload takes 1.5 s
    const ByteVector content = t::RandomBytes(150 * 1024, 47);
    t::Completions<PutFileAsyncCompletedEventArgs> puts;
    t::Completions<GetFileAsyncCompletedEventArgs> gets;
    client->AddPutFileAsyncCompleted([&](FtpBase&, PutFileAsyncCompletedEventArgs& e) { puts.Record(e); });
    client->AddGetFileAsyncCompleted([&](FtpBase&, GetFileAsyncCompletedEventArgs& e) { gets.Record(e); });
    t::CommandRecorder recorder(*client);

    // The speed limit keeps this upload running while the three calls below are refused.
    client->PutFileAsync(std::make_shared<LocalMemoryStream>(content), "slow.bin", FileAction::Create);
    // A refused start throws at the caller at once and raises no completion event, which is why
    // the list of downloads is expected to stay empty.
    EXPECT_THROW(client->GetFileAsync("slow.bin", Local("slow.bin").string(), FileAction::Create),
                 kavrin::InvalidOperationException);
    // This form would ask the server for the working directory first. The busy check has to come
    // before that, or a PWD would go out on the connection in the middle of the upload; the
    // recorder confirms below that none did.
    EXPECT_THROW(client->GetDirListDeepAsync(), kavrin::InvalidOperationException);
    EXPECT_THROW(client->OpenAsync(t::kUser, t::kPassword), kavrin::InvalidOperationException);
    ASSERT_TRUE(puts.WaitForOne());
    WaitUntilIdle(*client);
    ASSERT_EQ(puts.Entries().size(), 1u);
    EXPECT_FALSE(puts.Entries()[0].error);
    EXPECT_TRUE(gets.Entries().empty());
    EXPECT_TRUE(recorder.Starting("PWD").empty()) << "the refused deep listing asked nothing";
    // The refused calls left the running transfer undisturbed, down to the last byte.
    EXPECT_EQ(t::ReadBytes(server->root / "slow.bin"), content);
    client->Close();
}

TEST_F(FtpClientAsyncPeerTest, CancelledDownloadStopsAndReportsTheCancellationOnce) {
    REQUIRE_PYFTPDLIB(python);
    auto server = t::StartPyftpd(python);
    const ByteVector content = t::RandomBytes(600 * 1024, 53);
    t::WriteFile(server->root / "big.bin", content);
    auto client = LoggedIn(*server);
    client->SetMaxDownloadSpeed(100);  // 6 s for the whole file
    ManualResetEvent moving;
    client->AddTransferProgress([&](FtpBase&, TransferProgressEventArgs&) { moving.Set(); });
    t::Completions<GetFileAsyncCompletedEventArgs> gets;
    client->AddGetFileAsyncCompleted([&](FtpBase&, GetFileAsyncCompletedEventArgs& e) { gets.Record(e); });

    const auto start = std::chrono::steady_clock::now();
    client->GetFileAsync("big.bin", Local("big.bin").string(), FileAction::Create);
    // Cancels only after the first progress event, so the cancellation hits a transfer that is
    // under way and not one that has yet to start.
    ASSERT_TRUE(moving.Wait(10s));
    client->CancelAsync();
    ASSERT_TRUE(gets.WaitForOne());
    WaitUntilIdle(*client);
    // The bound lies well below the 6 s that the full download would need, so a cancellation that
    // was ignored would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s) << "the download stopped early";
    // Leaves time for a wrong second completion to show up before the entries are counted.
    std::this_thread::sleep_for(200ms);
    const auto entries = gets.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].cancelled);
    // The interrupted transfer ends with an exception, so here the error holds the cancellation in
    // addition to the flag.
    EXPECT_TRUE(WasCancelled(entries[0].error));
    // The cancelled state is still readable after the completion step, which resets only the
    // error.
    EXPECT_TRUE(client->IsAsyncCanceled());
    // The part received so far stays on disk; a cancelled download does not remove its local file.
    EXPECT_LT(fs::file_size(Local("big.bin")), content.size());
    client->Close();
}

TEST_F(FtpClientAsyncPeerTest, ClientDestroyedDuringADownloadCancelsAndWaitsForIt) {
    REQUIRE_PYFTPDLIB(python);
    auto server = t::StartPyftpd(python);
    t::WriteFile(server->root / "big.bin", t::RandomBytes(600 * 1024, 59));
    // The recorder, like the event below, is declared outside the client's scope, because the
    // worker still uses both while the client is being destroyed.
    t::Completions<GetFileAsyncCompletedEventArgs> gets;
    ManualResetEvent moving;
    const auto start = std::chrono::steady_clock::now();
    {
        // The client is destroyed at the end of this block, with the download still running and
        // without any explicit cancel.
        auto client = LoggedIn(*server);
        client->SetMaxDownloadSpeed(100);
        client->AddTransferProgress([&](FtpBase&, TransferProgressEventArgs&) { moving.Set(); });
        client->AddGetFileAsyncCompleted(
            [&](FtpBase&, GetFileAsyncCompletedEventArgs& e) { gets.Record(e); });
        client->GetFileAsync("big.bin", Local("big.bin").string(), FileAction::Create);
        ASSERT_TRUE(moving.Wait(10s));
    }
    // The time includes the destructor. Staying under 4 s of the 6 s the file would take shows
    // that it cancelled the download and did not wait for all of it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
    // No wait is needed before reading: the destructor returns only after the worker has ended.
    const auto entries = gets.Entries();
    ASSERT_EQ(entries.size(), 1u) << "the completion came before the client was gone";
    EXPECT_TRUE(entries[0].cancelled);
}

TEST_F(FtpClientAsyncPeerTest, CopyBetweenServersInTheBackground) {
    REQUIRE_PYFTPDLIB(python);
    auto sourceServer = t::StartPyftpd(python);
    auto destinationServer = t::StartPyftpd(python);
    const ByteVector content = t::RandomBytes(50000, 61);
    t::WriteFile(sourceServer->root / "copy.bin", content);
    // Torn down in reverse: the source first, whose destructor waits for its worker, which
    // uses the destination and records into `copies` until it ends.
    t::Completions<FxpCopyAsyncCompletedEventArgs> copies;
    auto destination = LoggedIn(*destinationServer);
    auto source = LoggedIn(*sourceServer);
    source->AddFxpCopyAsyncCompleted([&](FtpBase&, FxpCopyAsyncCompletedEventArgs& e) { copies.Record(e); });
    // Only the source's worker runs the copy, but it sends commands on both connections. The
    // destination must therefore stay alive and otherwise unused until the copy has completed.
    source->FxpCopyAsync("copy.bin", *destination);
    ASSERT_TRUE(copies.WaitForOne());
    WaitUntilIdle(*source);
    ASSERT_EQ(copies.Entries().size(), 1u);
    EXPECT_FALSE(copies.Entries()[0].error);
    // Checked in the second server's directory, since the data goes there directly and leaves no
    // local copy to compare.
    EXPECT_EQ(t::ReadBytes(destinationServer->root / "copy.bin"), content);
    source->Close();
    destination->Close();
}

}  // namespace
}  // namespace kavrin::net::ftp
