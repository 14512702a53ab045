// The download takes only what the update list promised: a file of another size than the list
// gives is a failed attempt, and a transfer is cut as soon as it passes the size.

#include <sstream>

#include "transfer/ftp/ftp_engine_test_support.h"
#include "transfer/update/updater_peer_test_support.h"

namespace kavrin::pova::orlen::updater_peer {
namespace {

constexpr std::size_t kSize = 1000;
constexpr const char* kStaged = "Documents/update-staging/g/data/a.xml";

// A server untrue to a.xml alone.
ServerOptions Untrue(bool half, int pad) {
    ServerOptions options;
    options.failMatch = "a.xml";
    options.half = half;
    options.pad = pad;
    return options;
}

// The lines of `text` that hold `part`.
int Lines(const std::string& text, const std::string& part) {
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);) count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
}

// Against the update server, true to its files or not, with a list that gives the served size,
// more, less or none: only a file of the listed size is installed, each other one fails every
// attempt (and no more bytes than listed are kept), and the run ends as a failed download with
// the data and the stamp as they were. A cut transfer's session is closed, and the next attempt
// logs in anew.
TEST_F(BusinessUpdaterPeerTest, OnlyAFileOfTheListedSizeIsInstalled) {
    const std::string bytes = XmlOfSize(kSize, 7);
    Put("g/data/a.xml", bytes);
    Put("g/data/b.xml", Xml("new b"));
    OpenOwner();
    const std::string listed = "，更新列表为 ";
    struct Case {
        std::string name;
        ServerOptions server;
        int listedSize;
        std::string diary;  // of each attempt; empty: the file is installed
    };
    const Case cases[] = {
        {"the listed size", {}, static_cast<int>(kSize), ""},
        {"a list above the file", {}, kSize + 1, listed + "1001 字节，实际收到 1000 字节"},
        {"a list below the file", {}, kSize - 1, listed + "999 字节，收到的已超过 999 字节"},
        {"a server that sends more", Untrue(false, 300 * 1024), static_cast<int>(kSize),
         listed + "1000 字节，收到的已超过 1000 字节"},
        {"a server that sends half", Untrue(true, 0), static_cast<int>(kSize),
         listed + "1000 字节，实际收到 500 字节"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clean();
        WriteFile(Documents() / "data/a.xml", "old a");
        StartServer(c.server);
        AppSettings::Instance().SetDownloadAttempts(3);
        const fs::path serverLog = serverLog_.Path() / "pyftpd.log";
        Keep({{"g", {{"/g/data/b.xml", SizeOf(Xml("new b"))}, {"/g/data/a.xml", c.listedSize}}}});
        const std::string logBefore = LogText();
        RunToTheEnd(0, c.diary.empty() ? kDone : kDownloadFailed);
        const std::string log = LogText().substr(logBefore.size());
        if (c.diary.empty()) {
            EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), bytes);
            EXPECT_EQ(Count(log, "更新文件的大小与更新列表不符："), 0) << log;
            continue;
        }
        EXPECT_EQ(Lines(log, std::string("更新文件的大小与更新列表不符：") + kStaged + c.diary), 3) << log;
        EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), "old a");
        EXPECT_FALSE(fs::exists(Documents() / "data/b.xml"));
        EXPECT_EQ(StagedFiles(), std::vector<std::string>{"g/data/b.xml"}) << "the next run's to clear";
        EXPECT_EQ(AppSettings::Instance().DataUpdateTime(), kDefaultStamp);
        EXPECT_EQ(KeptGroups(), std::vector<std::string>{"g"});
        EXPECT_EQ(Updater().DoneBytes(), SizeOf(Xml("new b"))) << "the failed attempts are taken off the bar";
        // One login for the run, and one for each attempt after a cut.
        const bool cut = c.diary.find("已超过") != std::string::npos;
        EXPECT_EQ(Lines(ReadFile(serverLog), "logged in"), cut ? 3 : 1) << ReadFile(serverLog);
    }
}

// A list that gives no size (0, as a missing cell reads) bounds the file as a data file is
// bounded, and says so in the diary: a file within the bound is installed, one past it fails.
TEST_F(BusinessUpdaterPeerTest, AFileTheListGivesNoSizeForIsBoundedAsADataFile) {
    const std::string bytes = XmlOfSize(kSize, 8);
    Put("g/data/a.xml", bytes);
    OpenOwner();
    for (const bool past : {false, true}) {
        SCOPED_TRACE(past ? "past the bound" : "within the bound");
        Clean();
        StartServer(Untrue(false, past ? 5000 : 0));
        Configure("ftp_server = 127.0.0.1:" + std::to_string(server_->port) +
                  "\nftp_password = " + kPassword + "\ndata_max_bytes = 4096\n");
        Keep({{"g", {{"/g/data/a.xml", 0}}}});
        const std::string logBefore = LogText();
        RunToTheEnd(0, past ? kDownloadFailed : kDone);
        const std::string log = LogText().substr(logBefore.size());
        EXPECT_EQ(Lines(log, std::string("更新列表没有给出文件大小，下载以数据文件的上限为界：") + kStaged +
                                 "：4096 字节"),
                  1)
            << log;
        if (past) {
            EXPECT_EQ(Lines(log, std::string("更新文件的大小与更新列表不符：") + kStaged +
                                     "，更新列表没有给出大小，收到的已超过 4096 字节"),
                      1)
                << log;
            EXPECT_FALSE(fs::exists(Documents() / "data/a.xml"));
        } else {
            EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), bytes);
        }
    }
    // The bundle's catalogues, which the tear-down reads, are larger than this bound.
    Configure("");
}

// proftpd serving the file whole: a list above and one below its size fail the run, the listed
// size installs it.
TEST_F(BusinessUpdaterPeerTest, AgainstProftpdOnlyTheListedSizeIsInstalled) {
    HALVEX_REQUIRE_PROGRAM(program, "proftpd");
    auto proftpd = net::ftp::testing::StartProftpd(program);
    const std::string bytes = XmlOfSize(kSize, 9);
    WriteFile(proftpd->root / "g/data/a.xml", bytes);
    OpenOwner();
    for (const int listedSize :
         {static_cast<int>(kSize) + 1, static_cast<int>(kSize) - 1, static_cast<int>(kSize)}) {
        SCOPED_TRACE(listedSize);
        Clean();
        WriteFile(platform::Folders::Home() / "halvex.conf",
                  "service_url = " + service_.Url() + "\nftp_server = 127.0.0.1:" +
                      std::to_string(proftpd->Port()) + "\nftp_user = " + net::ftp::testing::kUser +
                      "\nftp_password = " + net::ftp::testing::kPassword + "\n");
        AppSettings::Reset();
        // From the login folder on, which is the server's root whether or not it locks the session in.
        Keep({{"g", {{"g/data/a.xml", listedSize}}}});
        const bool whole = listedSize == static_cast<int>(kSize);
        const std::string logBefore = LogText();
        RunToTheEnd(0, whole ? kDone : kDownloadFailed);
        const std::string log = LogText().substr(logBefore.size());
        EXPECT_EQ(Lines(log, std::string("更新文件的大小与更新列表不符：") + kStaged), whole ? 0 : 1) << log;
        if (whole) {
            EXPECT_EQ(ReadFile(Documents() / "data/a.xml"), bytes);
        } else {
            EXPECT_FALSE(fs::exists(Documents() / "data/a.xml"));
        }
    }
}

}  // namespace
}  // namespace kavrin::pova::orlen::updater_peer
