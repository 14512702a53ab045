// The client against real servers on loopback: pyftpdlib for the session commands,
// directories, listings, downloads and uploads with every file action, the resume after a
// dropped connection and the server-to-server copy; proftpd for a session with compression
// and integrity checks.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <typeinfo>

#include "foundation/common/errors.h"
#include "transfer/ftp/ftp_client.h"
#include "transfer/ftp/ftp_client_test_support.h"
#include "transfer/ftp/ftp_exceptions.h"
#include "transfer/ftp/line_split.h"
#include "transfer/testpeer/delaying_relay.h"

namespace kavrin::net::ftp {
namespace {

using namespace std::chrono_literals;
namespace t = testing;
namespace fs = std::filesystem;
using ByteVector = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;

// Drives the client through whole sessions and checks the outcome from two sides: what the client
// returns or throws, and what lies in the server's root directory, which the tests read and write
// directly on disk. Where the route matters as much as the result, a CommandRecorder collects the
// lines sent, and it is cleared between cases so that each comparison covers one operation.
// Table-driven tests also reset the files before every case, which keeps the rows independent of
// their order. The fixture adds nothing of its own; login and local paths come from its base.
class FtpClientPyftpdPeerTest : public t::LoggedInClientTest {};

// ---- Session ----

TEST_F(FtpClientPyftpdPeerTest, SessionCommandsGiveTheServersAnswers) {
    REQUIRE_PYFTPDLIB(python);
    auto server = t::StartPyftpd(python);
    // The only file in the root, which is why the name listings further down can be compared as
    // one exact line.
    t::WriteFile(server->root / "run.sh", std::string("echo"));
    auto client = LoggedIn(*server);
    EXPECT_EQ(client->GetSystemType(), "UNIX Type: L8");
    // GetFeatures returns just the closing line of the reply. The features themselves are in the
    // response list, which has to be read before another command replaces it.
    EXPECT_EQ(client->GetFeatures(), "End FEAT.");
    const std::string features = client->LastResponseList().GetRawText();
    EXPECT_NE(features.find(" SIZE\r\n"), std::string::npos) << features;
    EXPECT_NE(client->GetStatus(), "");
    EXPECT_NE(client->GetHelp(), "");
    client->NoOperation();
    client->AllocateStorage(1 << 20);
    // The server has no need of ALLO and says so with a 202, which the client must accept as
    // success.
    EXPECT_EQ(client->LastResponse().Code(), FtpResponseCode::CommandSuperfluous);
    client->Site("HELP");
    // The mode is passed as a decimal number whose digits are read as octal: 750 here has to
    // arrive as 0750, as the check on the disk shows.
    client->ChangeMode("run.sh", 750);
    struct stat status {};
    ASSERT_EQ(stat((server->root / "run.sh").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0750u);
    // Quote returns the raw reply, code included, for a plain command.
    EXPECT_EQ(client->Quote("noop").substr(0, 4), "200 ");
    // For a command that answers over a data connection, Quote returns the transferred text
    // instead, and it recognises the command in lower case.
    EXPECT_EQ(client->Quote("nlst"), "run.sh\r\n");

    // Reopen logs in again with the kept credentials, on a new connection.
    client->Close();
    EXPECT_FALSE(client->IsConnected());
    client->Reopen();
    EXPECT_TRUE(client->IsConnected());
    EXPECT_EQ(client->GetNameList(), "run.sh\r\n");
    client->Close();
}

TEST_F(FtpClientPyftpdPeerTest, WrongPasswordIsALoginFailureWithTheReply) {
    REQUIRE_PYFTPDLIB(python);
    auto server = t::StartPyftpd(python);
    auto client = t::ShortClient(server->Port());
    client->SetCommandTimeout(8000);  // pyftpdlib answers a wrong password after 3 s
    try {
        // Only FtpLoginException is caught below, so a timeout or another kind of failure escapes
        // and fails the test.
        client->Open(t::kUser, "not the password");
        FAIL() << "the login succeeded";
    } catch (const FtpLoginException& error) {
        EXPECT_EQ(error.Response().Code(), FtpResponseCode::NotLoggedIn);
    }
    EXPECT_FALSE(client->IsLoggedIn());
    client->Close();
}

// ---- Directories and files ----

TEST_F(FtpClientPyftpdPeerTest, DirectoriesAndFilesChangeOnTheServer) {
    REQUIRE_PYFTPDLIB(python);
    auto server = t::StartPyftpd(python);
    auto client = LoggedIn(*server);
    client->MakeDirectory("docs");
    EXPECT_TRUE(fs::is_directory(server->root / "docs"));
    client->ChangeDirectory("docs");
    // The server's own answer to PWD, not the "docs" that was passed in.
    EXPECT_EQ(client->CurrentDirectory(), "/docs");
    LocalMemoryStream contents(std::string("twelve bytes"));
    // A relative name, so the file lands in docs because the session is there; the checks on disk
    // look in that folder.
    client->PutFile(contents, "a.txt", FileAction::Create);
    client->Rename("a.txt", "b.txt");
    EXPECT_TRUE(fs::exists(server->root / "docs/b.txt"));
    EXPECT_FALSE(fs::exists(server->root / "docs/a.txt"));
    // "twelve bytes" is 12 characters long, so no byte was added or lost on the way.
    EXPECT_EQ(client->GetFileSize("b.txt"), 12);

    // 2012-01-31 23:59:59 UTC
    const utimbuf stamp{1328054399, 1328054399};
    ASSERT_EQ(utime((server->root / "docs/b.txt").c_str(), &stamp), 0);
    // The stamp is the last second of a month, so a wrongly applied eastward time zone would
    // change even the month. Passing false asks for the time as the server sent it.
    EXPECT_EQ(client->GetFileDateTime("b.txt", false), DateTime(2012, 1, 31, 23, 59, 59));

    // The target is absolute because the session is still inside docs, where a plain "moved.txt"
    // would have stayed.
    client->MoveFile("b.txt", "/moved.txt");
    EXPECT_FALSE(fs::exists(server->root / "docs/b.txt"));
    EXPECT_EQ(t::ReadBytes(server->root / "moved.txt"), t::BytesOf("twelve bytes"));
    client->ChangeDirectoryUp();
    // Asks the server, since CDUP leaves the client's own record of the directory as it was.
    EXPECT_EQ(client->GetWorkingDirectory(), "/");
    client->DeleteFile("moved.txt");
    // Works only because docs is empty by now: its one file was moved to the root above.
    client->DeleteDirectory("docs");
    EXPECT_FALSE(fs::exists(server->root / "moved.txt"));
    EXPECT_FALSE(fs::exists(server->root / "docs"));
    client->Close();
}

TEST_F(FtpClientPyftpdPeerTest, RefusalsArePlainFtpExceptionsWithTheRefusalInside) {
    REQUIRE_PYFTPDLIB(python);
    auto server = t::StartPyftpd(python);
    // Gives MakeDirectory a name that is already taken, so that the server refuses it; the other
    // operations fail because their file or folder is missing.
    fs::create_directories(server->root / "here");
    auto client = LoggedIn(*server);
    // Each entry pairs a name for the failure trace with a call the server must refuse, so one
    // loop can check that all of them fail in the same shape.
    const std::vector<std::pair<const char*, std::function<void()>>> operations = {
        {"DeleteFile", [&] { client->DeleteFile("missing.txt"); }},
        {"DeleteDirectory", [&] { client->DeleteDirectory("missing"); }},
        {"MakeDirectory", [&] { client->MakeDirectory("here"); }},
        {"Rename", [&] { client->Rename("missing.txt", "other.txt"); }},
        {"GetFileSize", [&] { client->GetFileSize("missing.txt"); }},
        {"GetFileDateTime", [&] { client->GetFileDateTime("missing.txt", false); }},
    };
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        try {
            operation();
            ADD_FAILURE() << "the server's refusal was taken for success";
        } catch (const FtpException& error) {
            // The exact type is compared because the catch also accepts derived classes; an
            // FtpResponseException that escaped unwrapped would otherwise pass.
            EXPECT_EQ(typeid(error), typeid(FtpException));
            // The outer exception must carry the server's reply too, so a caller can read the code
            // without opening the inner one.
            EXPECT_EQ(error.Response().Code(), FtpResponseCode::RequestedActionNotTakenFileUnavailable);
            EXPECT_THROW(t::Rethrow(error.InnerException()), FtpResponseException);
        }
    }
    // The session is still usable.
    client->NoOperation();
    client->Close();
}

TEST_F(FtpClientPyftpdPeerTest, FileExistsLooksInTheFileFolderAndComesBack) {
    REQUIRE_PYFTPDLIB(python);
    auto server = t::StartPyftpd(python);
    t::WriteFile(server->root / "top.txt", std::string("1"));
    fs::create_directories(server->root / "dir/sub");
    t::WriteFile(server->root / "dir/sub/deep.txt", std::string("2"));
    auto client = LoggedIn(*server);
    t::CommandRecorder recorder(*client);
    // One search: the path to look for, the expected answer and the exact commands it may cost.
    struct Case {
        const char* path;
        bool exists;
        Lines commands;  // without PASV
    };
    // The rows show the two routes. A relative path is walked: each folder costs CWD and PWD, then
    // comes one LIST, then one CDUP per folder entered. "nowhere" is refused at once, so neither
    // LIST nor CDUP follows. An absolute path needs a single LIST of its folder and no walk. The
    // backslash row must give the same commands as forward slashes would.
    const std::vector<Case> cases = {
        {"top.txt", true, {"LIST"}},
        {"TOP.TXT", false, {"LIST"}},  // names are matched exactly
        {"dir/sub/deep.txt", true, {"CWD dir", "PWD", "CWD sub", "PWD", "LIST", "CDUP", "CDUP"}},
        {"dir\\sub\\none.txt", false, {"CWD dir", "PWD", "CWD sub", "PWD", "LIST", "CDUP", "CDUP"}},
        {"nowhere/top.txt", false, {"CWD nowhere"}},
        {"/dir/sub/deep.txt", true, {"LIST /dir/sub"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        recorder.Clear();
        EXPECT_EQ(client->FileExists(c.path), c.exists);
        // Copied before GetWorkingDirectory below sends a PWD of its own, which would otherwise
        // show up in the comparison.
        Lines sent = recorder.Lines();
        std::erase(sent, "PASV");
        EXPECT_EQ(sent, c.commands);
        EXPECT_EQ(client->GetWorkingDirectory(), "/") << "back where the search started";
    }
    // CDUP does not refresh the current directory: it names the deepest one entered.
    EXPECT_EQ(client->CurrentDirectory(), "/dir/sub");
    client->Close();
}

// ---- Listings ----

TEST_F(FtpClientPyftpdPeerTest, ListingsNameTheEntriesWithTheirParent) {
    REQUIRE_PYFTPDLIB(python);
    auto server = t::StartPyftpd(python);
    t::WriteFile(server->root / "ten.bin", t::RandomBytes(10));
    t::WriteFile(server->root / "twenty.bin", t::RandomBytes(20));
    fs::create_directories(server->root / "dir");
    t::WriteFile(server->root / "dir/inner.txt", std::string("inner"));
    auto client = LoggedIn(*server);

    const FtpItemCollection top = client->GetDirList();
    // An ASSERT, because the lookups below dereference their result and must not run on an
    // incomplete listing.
    ASSERT_EQ(top.Count(), 3u) << client->GetDirListAsText();
    // The two files add up to 10 + 20 = 30 bytes. The size shown for a directory depends on the
    // file system, so it is taken out of the total first.
    EXPECT_EQ(top.TotalSize() - top.Find("dir")->Size(), 30);
    EXPECT_EQ(top.Find("ten.bin")->ItemType(), FtpItemType::File);
    // The parent is the session's current directory, as no path was passed.
    EXPECT_EQ(top.Find("ten.bin")->FullPath(), "/ten.bin");
    EXPECT_EQ(top.Find("dir")->ItemType(), FtpItemType::Directory);

    const FtpItemCollection inner = client->GetDirList("dir");
    ASSERT_EQ(inner.Count(), 1u);
    // Here the parent is the argument itself, so a relative folder gives a relative full path.
    EXPECT_EQ(inner[0].FullPath(), "dir/inner.txt");
    EXPECT_EQ(inner[0].Size(), 5);

    std::string names = client->GetNameList();
    std::set<std::string> nameSet;
    ForEachLine(names, [&](std::string_view line) { nameSet.insert(std::string(line)); });
    // Compared as a set, since the order of the names is the server's choice.
    EXPECT_EQ(nameSet, (std::set<std::string>{"ten.bin", "twenty.bin", "dir"}));
    // NLST of a folder gives bare names here, without the "dir/" in front.
    EXPECT_EQ(client->GetNameList("dir"), "inner.txt\r\n");
    EXPECT_NE(client->GetDirListAsText("dir").find("inner.txt"), std::string::npos);
    // A missing folder is the server's refusal of the listing, not an empty one.
    EXPECT_THROW(client->GetDirList("missing"), FtpResponseException);
    client->Close();
}

TEST_F(FtpClientPyftpdPeerTest, DeepListingListsEveryDirectoryOnceParentsFirst) {
    REQUIRE_PYFTPDLIB(python);
    auto server = t::StartPyftpd(python);
    fs::create_directories(server->root / "tree/a/b");
    fs::create_directories(server->root / "tree/c");
    // Lies outside the tree, so it must not turn up in the first deep listing; it is listed by
    // itself at the end.
    fs::create_directories(server->root / "empty");
    t::WriteFile(server->root / "tree/one.txt", std::string("1"));
    t::WriteFile(server->root / "tree/a/two.txt", std::string("2"));
    t::WriteFile(server->root / "tree/a/b/three.txt", std::string("3"));
    auto client = LoggedIn(*server);
    t::CommandRecorder recorder(*client);

    const FtpItemCollection deep = client->GetDirListDeep("/tree");
    std::vector<std::string> paths;
    for (const FtpItem& item : deep) paths.push_back(item.FullPath());
    const std::set<std::string> expected{"/tree/one.txt",   "/tree/a",   "/tree/c",
                                         "/tree/a/two.txt", "/tree/a/b", "/tree/a/b/three.txt"};
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()), expected);
    // The set above would hide duplicates; the equal count shows that no entry was merged twice.
    EXPECT_EQ(paths.size(), expected.size());
    // Depth first: every entry comes after the entry of its directory.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Cuts off the last segment: "/tree/a/two.txt" has the parent "/tree/a".
        const std::string parent = paths[i].substr(0, paths[i].rfind('/'));
        // The starting directory is not an entry of its own result, so there is nothing to find
        // for its direct children.
        if (parent == "/tree") continue;
        const auto at = std::find(paths.begin(), paths.end(), parent);
        ASSERT_NE(at, paths.end()) << paths[i];
        // A directory's entry is merged with its parent's listing, before the walk goes down into
        // it, so its index has to be smaller.
        EXPECT_LT(at - paths.begin(), static_cast<std::ptrdiff_t>(i)) << paths[i];
    }
    // Four directories, four LISTs: files cost no command. The check stands before the listing of
    // "/empty", which would add a fifth.
    EXPECT_EQ(recorder.Starting("LIST").size(), 4u) << "tree, a, a/b and c, once each";

    EXPECT_EQ(client->GetDirListDeep("/empty").Count(), 0u);
    client->Close();
}

// ---- Downloads ----

TEST_F(FtpClientPyftpdPeerTest, DownloadsFollowTheirFileAction) {
    REQUIRE_PYFTPDLIB(python);
    auto server = t::StartPyftpd(python);
    const ByteVector remote = t::RandomBytes(3000, 11);
    t::WriteFile(server->root / "data.bin", remote);
    // A true beginning of the remote file, so that a resumed download can be compared with the
    // whole of it.
    const ByteVector prefix(remote.begin(), remote.begin() + 1000);
    ByteVector appended = t::BytesOf("already here");
    appended.insert(appended.end(), remote.begin(), remote.end());

    // One download: the local file before, the action, the local file after, and the commands that
    // show how the result was reached.
    struct Case {
        const char* name;
        std::optional<ByteVector> local;  // the local file before, none when missing
        FileAction action;
        std::optional<ByteVector> after;  // the local file after, none when the download fails
        Lines transfer;                   // REST, RETR and SIZE lines sent
    };
    // Resuming restarts one byte before the local end: with 1000 bytes present it sends REST 999.
    // SIZE decides first: equal lengths end the matter without a RETR, and a local file of 4000
    // bytes against 3000 remote ones is fetched from the start, without REST. An empty local file
    // skips SIZE as well. The rows without a result expect no command at all, so the client must
    // notice the problem locally before it asks the server.
    const std::vector<Case> cases = {
        {"create over a longer file", t::RandomBytes(5000, 3), FileAction::Create, remote, {"RETR data.bin"}},
        {"create new", std::nullopt, FileAction::CreateNew, remote, {"RETR data.bin"}},
        {"create new over a file", prefix, FileAction::CreateNew, std::nullopt, {}},
        {"append", t::BytesOf("already here"), FileAction::CreateOrAppend, appended, {"RETR data.bin"}},
        {"resume", prefix, FileAction::Resume, remote, {"SIZE data.bin", "REST 999", "RETR data.bin"}},
        {"resume a whole file", remote, FileAction::Resume, remote, {"SIZE data.bin"}},
        {"resume a longer file",
         t::RandomBytes(4000, 5),
         FileAction::Resume,
         remote,
         {"SIZE data.bin", "RETR data.bin"}},
        {"resume without a file", std::nullopt, FileAction::Resume, std::nullopt, {}},
        {"resume or create, empty file", ByteVector(), FileAction::ResumeOrCreate, remote, {"RETR data.bin"}},
        {"resume or create, partial file",
         prefix,
         FileAction::ResumeOrCreate,
         remote,
         {"SIZE data.bin", "REST 999", "RETR data.bin"}},
    };
    auto client = LoggedIn(*server);
    t::CommandRecorder recorder(*client);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path local = Local("data.bin");
        // Removes what the previous case left behind; a row without a local file depends on this.
        fs::remove(local);
        if (c.local) t::WriteFile(local, *c.local);
        recorder.Clear();
        if (c.after) {
            client->GetFile("data.bin", local.string(), c.action);
            EXPECT_EQ(t::ReadBytes(local), *c.after);
        } else {
            try {
                client->GetFile("data.bin", local.string(), c.action);
                ADD_FAILURE() << "the download succeeded";
            } catch (const FtpException& error) {
                EXPECT_EQ(typeid(error), typeid(FtpException));
                // The cause at the bottom has to be a local IOException, which tells this failure
                // from a refusal by the server.
                EXPECT_THROW(t::Rethrow(t::Innermost(std::current_exception())), kavrin::IOException);
            }
            if (c.local) {
                EXPECT_EQ(t::ReadBytes(local), *c.local) << "the local file is left alone";
            } else {
                EXPECT_FALSE(fs::exists(local));
            }
        }
        Lines transfer;
        for (const std::string& line : recorder.Lines()) {
            // Only the commands that decide where the transfer starts are compared, so the set-up
            // of the data connection does not matter here.
            if (line.rfind("REST", 0) == 0 || line.rfind("RETR", 0) == 0 || line.rfind("SIZE", 0) == 0) {
                transfer.push_back(line);
            }
        }
        EXPECT_EQ(transfer, c.transfer);
    }

    // A refused download carries the refusal.
    try {
        client->GetFile("missing.bin", Local("missing.bin").string(), FileAction::Create);
        FAIL() << "the download of a missing file succeeded";
    } catch (const FtpException& error) {
        // Unlike the local failures above, this one comes from the server, and its code must reach
        // the outer exception.
        EXPECT_EQ(error.Response().Code(), FtpResponseCode::RequestedActionNotTakenFileUnavailable);
    }
    client->Close();
}

TEST_F(FtpClientPyftpdPeerTest, DownloadIntoAStreamRestartsAtItsEnd) {
    REQUIRE_PYFTPDLIB(python);
    auto server = t::StartPyftpd(python);
    const ByteVector remote = t::RandomBytes(20000, 17);
    t::WriteFile(server->root / "data.bin", remote);
    auto client = LoggedIn(*server);
    t::CommandRecorder recorder(*client);

    // Starts with the first 7000 bytes of the remote file, as an interrupted download would leave
    // them.
    LocalMemoryStream partial(ByteVector(remote.begin(), remote.begin() + 7000));
    client->GetFile("data.bin", partial, true);
    EXPECT_EQ(partial.Contents(), remote);
    // The same rule as for files: the restart lies one byte before the end, 7000 - 1 = 6999.
    EXPECT_EQ(recorder.Starting("REST"), Lines{"REST 6999"});

    recorder.Clear();
    client->GetFile("data.bin", partial, true);  // already whole: nothing is fetched
    EXPECT_TRUE(recorder.Starting("RETR").empty());

    // An empty stream with resuming switched off takes the whole file from its first byte.
    LocalMemoryStream whole;
    client->GetFile("data.bin", whole, false);
    EXPECT_EQ(whole.Contents(), remote);
    client->Close();
}

TEST_F(FtpClientPyftpdPeerTest, ResumeAfterADroppedConnectionYieldsTheWholeFile) {
    REQUIRE_PYFTPDLIB(python);
    const ByteVector remote = t::RandomBytes(200000, 23);
    const fs::path local = Local("big.bin");

    // The first server sends part of the file and then drops both connections.
    t::ScriptedFtpServer dropping([&](t::ScriptedFtpServer::Session& session) {
        session.Reply("220 ready");
        session.AcceptLogin();
        session.Expect("PASV");
        // OpenPassive supplies the reply that tells the client where to connect, and the script
        // accepts that connection further down.
        session.Reply(session.OpenPassive());
        session.Expect("RETR big.bin");
        auto data = session.AcceptData();
        session.Reply("150 Sending");
        // Sends 70001 of the 200000 bytes, enough to leave a real partial file behind.
        data->Write(std::string_view(reinterpret_cast<const char*>(remote.data()), 70001));
        data->Close();
        // The control connection closes without a final reply to RETR, so the client cannot take
        // the early end of the data for a complete file.
        session.Control().Close();
    });
    {
        auto client = t::ShortClient(dropping.Port());
        client->Open(t::kUser, t::kPassword);
        // The download must fail and still keep what it received: the size check after this block
        // counts on those bytes being on disk.
        EXPECT_THROW(client->GetFile("big.bin", local.string(), FileAction::Create), FtpException);
        // An empty result means that the script ran to its end as written.
        EXPECT_EQ(dropping.Finish(), "");
    }
    // Checked before going on, because the restart position expected below is derived from this
    // length.
    ASSERT_EQ(fs::file_size(local), 70001u);

    // A real server has the whole file; the download goes on where the cut left it.
    auto server = t::StartPyftpd(python);
    t::WriteFile(server->root / "big.bin", remote);
    auto client = LoggedIn(*server);
    t::CommandRecorder recorder(*client);
    // This client never saw the first attempt. The length of the local file alone tells it where
    // to go on.
    client->GetFile("big.bin", local.string(), FileAction::ResumeOrCreate);
    EXPECT_EQ(t::ReadBytes(local), remote);
    // 70001 bytes are there, so the download restarts at 70001 - 1 = 70000.
    EXPECT_EQ(recorder.Starting("REST"), Lines{"REST 70000"});
    client->Close();
}

// ---- Uploads ----

TEST_F(FtpClientPyftpdPeerTest, UploadsFollowTheirFileAction) {
    REQUIRE_PYFTPDLIB(python);
    auto server = t::StartPyftpd(python);
    const ByteVector content = t::RandomBytes(1500, 29);
    const ByteVector first(content.begin(), content.begin() + 1000);
    ByteVector appended = t::BytesOf("on the server ");
    appended.insert(appended.end(), content.begin(), content.end());

    // The mirror image of the download table: here the file that exists beforehand is the one on
    // the server.
    struct Case {
        const char* name;
        std::optional<ByteVector> remote;  // the server's file before, none when missing
        FileAction action;
        std::optional<ByteVector> after;  // the server's file after, none when the upload fails
        Lines transfer;                   // REST, STOR, APPE and SIZE lines sent
    };
    // An upload resumes exactly at the end of the remote file: 1000 bytes there give REST 1000,
    // with no byte sent twice, unlike a download. Equal sizes stop after SIZE. A remote file of
    // 3000 bytes against 1500 is replaced by a plain STOR, without REST. Appending uses APPE and
    // needs no SIZE. A refused CreateNew must send none of these commands.
    const std::vector<Case> cases = {
        {"create over a longer file", t::RandomBytes(4000, 2), FileAction::Create, content, {"STOR up.bin"}},
        {"create new", std::nullopt, FileAction::CreateNew, content, {"STOR up.bin"}},
        {"create new over a file", first, FileAction::CreateNew, std::nullopt, {}},
        {"append", t::BytesOf("on the server "), FileAction::CreateOrAppend, appended, {"APPE up.bin"}},
        {"resume", first, FileAction::Resume, content, {"SIZE up.bin", "REST 1000", "STOR up.bin"}},
        {"resume a whole file", content, FileAction::Resume, content, {"SIZE up.bin"}},
        {"resume a longer file",
         t::RandomBytes(3000, 4),
         FileAction::Resume,
         content,
         {"SIZE up.bin", "STOR up.bin"}},
        {"resume or create, no file", std::nullopt, FileAction::ResumeOrCreate, content, {"STOR up.bin"}},
        {"resume or create, partial file",
         first,
         FileAction::ResumeOrCreate,
         content,
         {"SIZE up.bin", "REST 1000", "STOR up.bin"}},
    };
    auto client = LoggedIn(*server);
    t::CommandRecorder recorder(*client);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path remote = server->root / "up.bin";
        // The server's root is an ordinary local directory, so the remote file can be reset behind
        // the server's back between cases.
        fs::remove(remote);
        if (c.remote) t::WriteFile(remote, *c.remote);
        recorder.Clear();
        // A new stream for every case, because an upload moves the position of the one it reads.
        LocalMemoryStream stream(content);
        if (c.after) {
            client->PutFile(stream, "up.bin", c.action);
            EXPECT_EQ(t::ReadBytes(remote), *c.after);
        } else {
            try {
                client->PutFile(stream, "up.bin", c.action);
                ADD_FAILURE() << "the upload succeeded";
            } catch (const FtpDataTransferException& error) {
                // Upload failures have their own outer type, with the reason kept inside as an
                // FtpException.
                EXPECT_THROW(t::Rethrow(error.InnerException()), FtpException);
            }
            // Reads c.remote without a test, so a row that expects a failure has to name a remote
            // file.
            EXPECT_EQ(t::ReadBytes(remote), *c.remote) << "the server's file is left alone";
        }
        Lines transfer;
        for (const std::string& line : recorder.Lines()) {
            for (const char* word : {"REST", "STOR", "APPE", "SIZE"}) {
                if (line.rfind(word, 0) == 0) transfer.push_back(line);
            }
        }
        EXPECT_EQ(transfer, c.transfer);
    }

    // Into a folder that is not there: the refusal inside.
    LocalMemoryStream stream(content);
    try {
        client->PutFile(stream, "nowhere/up.bin", FileAction::Create);
        FAIL() << "the upload into a missing folder succeeded";
    } catch (const FtpDataTransferException& error) {
        // The reply code must be readable on the outer exception, just as it is for a refused
        // download.
        EXPECT_EQ(error.Response().Code(), FtpResponseCode::RequestedActionNotTakenFileUnavailable);
    }
    client->Close();
}

TEST_F(FtpClientPyftpdPeerTest, LocalFilesAreUploadedUnderTheirNameOrOneTheServerChooses) {
    REQUIRE_PYFTPDLIB(python);
    auto server = t::StartPyftpd(python);
    fs::create_directories(server->root / "in");
    const ByteVector content = t::RandomBytes(9000, 31);
    const fs::path file = Local("report.dat");
    t::WriteFile(file, content);
    auto client = LoggedIn(*server);
    client->ChangeDirectory("in");

    // Given only a local path, the client takes the file's own name and sends it to the session's
    // directory, here "in".
    client->PutFile(file.string());
    EXPECT_EQ(t::ReadBytes(server->root / "in/report.dat"), content);
    EXPECT_THROW(client->PutFile(file.string()), FtpDataTransferException)
        << "CreateNew refuses the second time";
    // A different name does not collide, so the same local file can go up again.
    client->PutFile(file.string(), "renamed.dat");
    EXPECT_EQ(t::ReadBytes(server->root / "in/renamed.dat"), content);

    // The server picks the name, so the test cannot look for it; it counts the files in the folder
    // instead.
    client->PutFileUnique(file.string());
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(server->root / "in")) files.push_back(entry.path());
    // report.dat, renamed.dat and the one the server named. The refused upload must not have left
    // a fourth.
    ASSERT_EQ(files.size(), 3u);
    for (const fs::path& path : files) EXPECT_EQ(t::ReadBytes(path), content) << path;

    // The local file cannot be opened, and that IOException arrives unwrapped, since it is no
    // failure of the transfer.
    EXPECT_THROW(client->PutFile(Local("missing.dat").string(), FileAction::Create), kavrin::IOException);
    client->Close();
}

// ---- Server-to-server copy ----

// Servers differ in when they connect for PORT (at once, or at RETR) and when they answer
// STOR on a passive connection (at once, or once the data connection is there). A slow network
// in front of the destination lets RETR reach the source long before STOR reaches the
// destination.
TEST_F(FtpClientPyftpdPeerTest, CopyBetweenTwoServersMovesTheFileDirectly) {
    REQUIRE_PYFTPDLIB(python);
    const auto proftpdFound = testpeer::FindProgram("proftpd");
    // On a build server a missing proftpd is an error; elsewhere only the cases that need it are
    // left out.
    if (!proftpdFound && testpeer::IsCi()) FAIL() << "proftpd is not installed";
    // One pairing of servers, with the delay to put in front of the destination; 0 ms means a
    // direct connection.
    struct Case {
        const char* name;
        bool sourceIsProftpd;
        bool destinationIsProftpd;
        std::chrono::milliseconds destinationLatency;
    };
    for (const Case& c : {
             Case{"pyftpdlib to pyftpdlib", false, false, 0ms},
             Case{"pyftpdlib to proftpd", false, true, 0ms},
             Case{"proftpd to pyftpdlib", true, false, 0ms},
             Case{"pyftpdlib to a slow pyftpdlib", false, false, 300ms},
             Case{"pyftpdlib to a slow proftpd", false, true, 300ms},
             // Neither connects before RETR nor answers STOR before the data connection is there.
             Case{"proftpd to a slow proftpd", true, true, 300ms},
         }) {
        SCOPED_TRACE(c.name);
        // Has to come before the servers are started, as start() dereferences proftpdFound without
        // a test.
        if ((c.sourceIsProftpd || c.destinationIsProftpd) && !proftpdFound) continue;
        auto start = [&](bool proftpd) {
            return proftpd ? t::StartProftpd(*proftpdFound) : t::StartPyftpd(python);
        };
        auto sourceServer = start(c.sourceIsProftpd);
        auto destinationServer = start(c.destinationIsProftpd);
        std::optional<testpeer::DelayingRelay> slow;
        // The relay sits between the client and the destination, so it holds up the commands to
        // that side while those to the source arrive at once.
        if (c.destinationLatency > 0ms) slow.emplace(destinationServer->Port(), c.destinationLatency);
        const ByteVector content = t::RandomBytes(150000, 37);
        t::WriteFile(sourceServer->root / "copy.bin", content);
        auto source = LoggedIn(*sourceServer);
        // Connects through the relay when there is one, otherwise straight to the server.
        auto destination = t::ShortClient(slow ? slow->Port() : destinationServer->Port());
        destination->Open(t::kUser, t::kPassword);
        // Lost data leaves the destination waiting for it: fail well before the default.
        source->SetFxpTransferTimeout(15000);
        // Sums the bytes the source client reports as transferred. In a direct copy the data goes
        // from server to server, so the sum has to stay 0.
        std::int64_t throughClient = 0;
        source->AddTransferProgress(
            [&](FtpBase&, TransferProgressEventArgs& e) { throughClient += e.BytesTransferred(); });

        try {
            source->FxpCopy("copy.bin", *destination);
        } catch (const FtpException& error) {
            ADD_FAILURE() << error.Message();
            // Goes on to the next pairing, as the checks below would only repeat the failure.
            continue;
        }
        EXPECT_EQ(t::ReadBytes(destinationServer->root / "copy.bin"), content);
        EXPECT_EQ(throughClient, 0) << "no data passed through the client";
        // Both sessions go on.
        EXPECT_EQ(destination->GetFileSize("copy.bin"), 150000);
        source->NoOperation();
        source->Close();
        destination->Close();
    }
}

TEST_F(FtpClientPyftpdPeerTest, CopyOfAMissingFileCarriesTheSourcesRefusal) {
    REQUIRE_PYFTPDLIB(python);
    auto sourceServer = t::StartPyftpd(python);
    auto destinationServer = t::StartPyftpd(python);
    auto source = LoggedIn(*sourceServer);
    auto destination = LoggedIn(*destinationServer);
    try {
        source->FxpCopy("missing.bin", *destination);
        FAIL() << "the copy of a missing file succeeded";
    } catch (const FtpException& error) {
        // Two servers are involved, and the code must be the one with which the source refused the
        // missing file, not something from the destination.
        EXPECT_EQ(error.Response().Code(), FtpResponseCode::RequestedActionNotTakenFileUnavailable);
        EXPECT_THROW(t::Rethrow(error.InnerException()), FtpResponseException);
    }
    // The source refused a command in the middle of the copy, yet its session must still answer.
    source->NoOperation();
    source->Close();
    destination->Close();
}

// ---- proftpd ----

class FtpClientProftpdPeerTest : public FtpClientPyftpdPeerTest {};

TEST_F(FtpClientProftpdPeerTest, CompressedAndVerifiedTransfersRoundTrip) {
    HALVEX_REQUIRE_PROGRAM(proftpd, "proftpd");
    auto server = t::StartProftpd(proftpd);
    const ByteVector content = t::RandomBytes(150000);
    t::WriteFile(server->root / "z.bin", content);
    auto client = t::ShortClient(server->Port());
    // Set before Open, so the client has to switch the mode while it logs in; the check after Open
    // expects that one MODE Z.
    client->SetIsCompressionEnabled(true);
    // Makes the client compare checksums after a transfer; with CRC32 it asks the server for its
    // value with XCRC.
    client->SetHashAlgorithm(HashingAlgorithm::Crc32);
    t::CommandRecorder recorder(*client);
    client->Open(t::kUser, t::kPassword);
    EXPECT_EQ(recorder.Starting("MODE"), Lines{"MODE Z"});

    client->GetFile("z.bin", Local("z.bin").string(), FileAction::Create);
    EXPECT_EQ(t::ReadBytes(Local("z.bin")), content);
    // (Uploads go uncompressed: proftpd takes seconds to answer a compressed one.)
    client->SetIsCompressionEnabled(false);
    // Sends back the file that was just downloaded, so the content has made the full circle when
    // it is compared on the server's disk.
    client->PutFile(Local("z.bin").string(), "back.bin", FileAction::Create);
    EXPECT_EQ(t::ReadBytes(server->root / "back.bin"), content);
    // One XCRC for the download and one for the upload: the check does not depend on compression.
    EXPECT_EQ(recorder.Starting("XCRC").size(), 2u) << "both transfers were checked";
    client->Close();
}

}  // namespace
}  // namespace kavrin::net::ftp
