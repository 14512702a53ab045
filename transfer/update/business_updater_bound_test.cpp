// Nothing is installed that the client will not read: a file listed past the data files' byte
// bound is not fetched, and a fetched data file past their bounds is not installed. Either ends
// the run at once as a failed download does, the data and the stamp as they were.

#include "transfer/update/updater_peer_test_support.h"

namespace kavrin::pova::orlen::updater_peer {
namespace {

constexpr const char* kStagedA = "Documents/update-staging/g/data/a";

// One case of a file the update fetches as g/data/a<suffix> beside g/data/b.xml.
struct Case {
    std::string name;
    std::string suffix;
    std::string bytes;  // served
    int listedSize;     // 0: none
    std::string diary;  // the refusal after the staged path, once; empty: installed
    int fetches;        // of a, as the server saw them
};

// The diary lines and transfers of a run of `c` under `bounds` (halvex.conf lines), with three
// attempts a file: a refused file takes one of them at most, and the run ends as a failed
// download with the old a, no b, the stamp as it was and the group on offer.
class BoundTest : public BusinessUpdaterPeerTest {
protected:
    void RunCase(const Case& c, const std::string& bounds) {
        SCOPED_TRACE(c.name);
        Clean();
        const std::string a = "g/data/a" + c.suffix;
        fs::remove_all(ftpRoot_.Path() / "g");
        Put(a, c.bytes);
        Put("g/data/b.xml", "new b");
        WriteFile(Documents() / ("data/a" + c.suffix), "old a");
        StartServer();
        Configure("ftp_server = 127.0.0.1:" + std::to_string(server_->port) +
                  "\nftp_password = " + kPassword + "\n" + bounds);
        AppSettings::Instance().SetDownloadAttempts(3);
        Keep({{"g", {{"/" + a, c.listedSize}, {"/g/data/b.xml", 5}}}});
        const std::string logBefore = LogText();
        RunToTheEnd(0, c.diary.empty() ? kDone : kDownloadFailed);
        const std::string log = LogText().substr(logBefore.size());
        const std::string serverLog = ReadFile(serverLog_.Path() / "pyftpd.log");
        EXPECT_EQ(Count(serverLog, "/" + a + " completed=1"), c.fetches) << serverLog;
        if (c.diary.empty()) {
            EXPECT_EQ(ReadFile(Documents() / ("data/a" + c.suffix)), c.bytes);
            EXPECT_EQ(ReadFile(Documents() / "data/b.xml"), "new b");
            EXPECT_NE(AppSettings::Instance().DataUpdateTime(), kDefaultStamp);
            return;
        }
        EXPECT_EQ(Count(log, c.diary), 1) << log;
        EXPECT_EQ(Count(log, "更新文件本次下载失败"), 0) << log;
        EXPECT_EQ(ReadFile(Documents() / ("data/a" + c.suffix)), "old a");
        EXPECT_FALSE(fs::exists(Documents() / "data/b.xml"));
        EXPECT_TRUE(StagedFiles().empty()) << "a is fetched first";
        EXPECT_EQ(AppSettings::Instance().DataUpdateTime(), kDefaultStamp);
        EXPECT_EQ(KeptGroups(), std::vector<std::string>{"g"});
        EXPECT_EQ(Updater().DoneBytes(), 0) << "a refused file's bytes are taken off the bar";
    }
    void TearDown() override {
        // The bundle's catalogues, which the tear-down reads, are past the tests' bounds.
        Configure("");
        BusinessUpdaterPeerTest::TearDown();
    }
};

std::string Listed(const std::string& suffix, int size) {
    return std::string("更新列表给出的文件大小超过数据文件的上限，不予下载：") + kStagedA + suffix +
           "，更新列表为 " + std::to_string(size) + " 字节，上限为 4096 字节";
}

// A listed size past the byte bound is refused before the download, for a file of any kind; at
// the bound, and without a size, the file is fetched within the bound.
TEST_F(BoundTest, AFileListedPastTheByteBoundIsNotFetched) {
    OpenOwner();
    const Case cases[] = {
        {"listed at the bound", ".xml", Bytes(4096, 1), 4096, "", 1},
        {"listed one past it", ".xml", Bytes(4097, 2), 4097, Listed(".xml", 4097), 0},
        {"listed one past it, not a data file", ".png", Bytes(4097, 3), 4097, Listed(".png", 4097), 0},
        {"listed far past it", ".xml", Bytes(5000, 4), 209'715'200, Listed(".xml", 209'715'200), 0},
        {"listed without a size, at the bound", ".xml", Bytes(4096, 5), 0, "", 1},
    };
    for (const Case& c : cases) RunCase(c, "data_max_bytes = 4096\n");
}

// Markup of `items` items: the root and `items` - 1 empty elements in it.
std::string Markup(int items) {
    std::string text = "<message>";
    for (int i = 1; i < items; ++i) text += "<b/>";
    return text + "</message>";
}

// A data file past the markup bound, as the reader counts it, is fetched once and not installed;
// one at the bound is, and so is any file that is not a data file.
TEST_F(BoundTest, ADataFilePastTheMarkupBoundIsNotInstalled) {
    OpenOwner();
    const std::string refused =
        std::string("更新文件超过数据文件的上限，客户端无法读取，不予安装：") + kStagedA + ".xml：";
    const Case cases[] = {
        {"at the bound", ".xml", Markup(100), static_cast<int>(Markup(100).size()), "", 1},
        {"one past it", ".xml", Markup(101), static_cast<int>(Markup(101).size()),
         refused + "XML 文档的标记个数超过上限 100", 1},
        {"one past it, listed without a size", ".xml", Markup(101), 0,
         refused + "XML 文档的标记个数超过上限 100", 1},
        {"one past it, not a data file", ".txt", Markup(101), static_cast<int>(Markup(101).size()), "", 1},
    };
    for (const Case& c : cases) RunCase(c, "data_max_markup = 100\n");
}

}  // namespace
}  // namespace kavrin::pova::orlen::updater_peer
