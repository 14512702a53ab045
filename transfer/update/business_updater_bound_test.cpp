// Nothing is installed that the client will not read: no file is fetched while one the run is to
// fetch is listed past the data files' byte bound, and a fetched data file that the data files'
// reader refuses (past their bounds, or a document it cannot read) is not installed. Either ends
// the run at once as a failed download does, the data and the stamp as they were.

#include <exception>

#include "appdata/data_file.h"
#include "transfer/update/updater_peer_test_support.h"

namespace kavrin::pova::orlen::updater_peer {
namespace {

constexpr const char* kStagedA = "Documents/update-staging/g/data/a";
constexpr const char* kRefused = "更新文件客户端无法读取，不予安装：";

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
        Put("g/data/b.xml", Xml("new b"));
        WriteFile(Documents() / ("data/a" + c.suffix), "old a");
        StartServer();
        Configure("ftp_server = 127.0.0.1:" + std::to_string(server_->port) +
                  "\nftp_password = " + kPassword + "\n" + bounds);
        AppSettings::Instance().SetDownloadAttempts(3);
        Keep({{"g", {{"/" + a, c.listedSize}, {"/g/data/b.xml", SizeOf(Xml("new b"))}}}});
        const std::string logBefore = LogText();
        RunToTheEnd(0, c.diary.empty() ? kDone : kDownloadFailed);
        const std::string log = LogText().substr(logBefore.size());
        const std::string serverLog = ReadFile(serverLog_.Path() / "pyftpd.log");
        EXPECT_EQ(Count(serverLog, "/" + a + " completed=1"), c.fetches) << serverLog;
        if (c.diary.empty()) {
            EXPECT_EQ(ReadFile(Documents() / ("data/a" + c.suffix)), c.bytes);
            EXPECT_EQ(ReadFile(Documents() / "data/b.xml"), Xml("new b"));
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

std::string Listed(const std::string& path, int size) {
    return "更新列表给出的文件大小超过数据文件的上限，不予下载：" + path + "，更新列表为 " +
           std::to_string(size) + " 字节，上限为 4096 字节";
}

// A listed size past the byte bound is refused before the download, for a file of any kind; at
// the bound, and without a size, the file is fetched within the bound.
TEST_F(BoundTest, AFileListedPastTheByteBoundIsNotFetched) {
    OpenOwner();
    const std::string a = kStagedA;
    const Case cases[] = {
        {"listed at the bound", ".xml", XmlOfSize(4096), 4096, "", 1},
        {"listed one past it", ".xml", XmlOfSize(4097), 4097, Listed(a + ".xml", 4097), 0},
        {"listed one past it, not a data file", ".png", Bytes(4097, 3), 4097, Listed(a + ".png", 4097), 0},
        {"listed far past it", ".xml", XmlOfSize(5000), 209'715'200, Listed(a + ".xml", 209'715'200), 0},
        {"listed without a size, at the bound", ".xml", XmlOfSize(4096), 0, "", 1},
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
    const std::string refused = kRefused + std::string(kStagedA) + ".xml：";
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

// What the data files' reader says of `bytes`, as it reads a data file; empty when it reads them.
std::string ReaderError(const std::string& bytes) {
    const platform::TempFolder folder;
    const fs::path path = folder.Path() / "a.xml";
    WriteFile(path, bytes);
    try {
        ReadDataFileAt(path.string());
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

// Every document the reader refuses is refused at its download, in the reader's words, after one
// fetch; a document it reads is installed whether or not it yields rows, and a file of another
// kind is installed whatever it holds.
TEST_F(BoundTest, ADataFileTheReaderRefusesIsNotInstalled) {
    OpenOwner();
    const std::string refused = kRefused + std::string(kStagedA) + ".xml：";
    const std::string table = "<message><tables><table>";
    const std::string end = "</table></tables></message>";
    const std::pair<const char*, std::string> documents[] = {
        {"not well-formed: cut", Xml("new a").substr(0, 12)},
        {"bytes not of its encoding", "<message>\xff\xfe</message>"},
        {"an encoding it does not know", "<?xml version=\"1.0\" encoding=\"x-halvex\"?><message/>"},
        {"no message root", "<catalogue>new a</catalogue>"},
        {"a table child other than columns and rows", table + "<columns/><note/>" + end},
        {"a column without a name", table + "<columns><column/></columns>" + end},
        {"a cell past the columns", table + "<columns/><rows><row><cell>1</cell></row></rows>" + end},
    };
    std::vector<Case> cases;
    for (const auto& [name, bytes] : documents) {
        const std::string error = ReaderError(bytes);
        ASSERT_FALSE(error.empty()) << name << ": the reader takes it";
        cases.push_back({name, ".xml", bytes, SizeOf(bytes), refused + error, 1});
    }
    cases.push_back({"no rows", ".xml", Xml("new a"), SizeOf(Xml("new a")), "", 1});
    cases.push_back({"not well-formed, not a data file", ".txt", Xml("new a").substr(0, 12), 12, "", 1});
    for (const Case& c : cases) RunCase(c, "");
}

// The real catalogue cut short, as a half-uploaded file on the server would be, and listed at the
// size it has: refused at its download in one fetch, the installed catalogue's bytes as they were,
// no stamp, and the group offered again at the next check.
TEST_F(BoundTest, TheRealCatalogueCutShortIsRefusedAtItsDownload) {
    OpenOwner();
    const std::string whole = ReadFile(HALVEX_SOURCE_DIR "/resources/data/business.xml");
    ASSERT_GT(whole.size(), 7000u);
    Put("业务目录/data/business.xml", whole.substr(0, 7000));
    WriteFile(Documents() / "data/business.xml", whole);
    StartServer();
    AppSettings::Instance().SetDownloadAttempts(3);
    const auto reply = Check();
    ASSERT_TRUE(reply && reply->GroupCount() == 1);
    ASSERT_EQ(reply->GetGroup(0)->Items().at(0).Size(), 7000) << "listed at its size";
    const std::string logBefore = LogText();
    RunToTheEnd(0, kDownloadFailed);
    const std::string log = LogText().substr(logBefore.size());
    EXPECT_EQ(Count(log, kRefused + std::string("Documents/update-staging/业务目录/data/business.xml：") +
                             ReaderError(whole.substr(0, 7000))),
              1)
        << log;
    EXPECT_EQ(Count(ReadFile(serverLog_.Path() / "pyftpd.log"), "business.xml completed=1"), 1);
    EXPECT_EQ(ReadFile(Documents() / "data/business.xml"), whole);
    EXPECT_EQ(AppSettings::Instance().DataUpdateTime(), kDefaultStamp);
    EXPECT_EQ(KeptGroups(), std::vector<std::string>{"业务目录"});
    BusinessUpdateManager::Reset();
    EXPECT_EQ(Check()->GroupCount(), 1) << "offered at the next check";
}

// Every listed size is looked at before the first transfer: a run whose last file is listed past
// the bound transfers nothing and ends as a failed download; a second name of a file fetched
// before it (fetched once, as that file) is not looked at again.
TEST_F(BoundTest, EveryListedSizeIsLookedAtBeforeTheFirstFile) {
    OpenOwner();
    const struct {
        const char* name;
        std::string last;  // the server path of the 25th file, listed at 4097 bytes
        bool refused;
    } cases[] = {
        {"the last file listed past the bound", "/g/data/z.xml", true},
        {"a second name of the first file listed past it", "g\\data\\f0.xml", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Clean();
        fs::remove_all(ftpRoot_.Path() / "g");
        std::vector<std::pair<std::string, int>> files;
        for (int i = 0; i < 24; ++i) {
            const std::string relative = "g/data/f" + std::to_string(i) + ".xml";
            Put(relative, Xml("new " + std::to_string(i)));
            files.emplace_back("/" + relative, SizeOf(Xml("new " + std::to_string(i))));
        }
        Put("g/data/z.xml", XmlOfSize(4097));
        files.emplace_back(c.last, 4097);
        StartServer();
        Configure("ftp_server = 127.0.0.1:" + std::to_string(server_->port) +
                  "\nftp_password = " + kPassword + "\ndata_max_bytes = 4096\n");
        Keep({{"g", files}});
        const std::string logBefore = LogText();
        RunToTheEnd(0, c.refused ? kDownloadFailed : kDone);
        const std::string log = LogText().substr(logBefore.size());
        const std::string serverLog = ReadFile(serverLog_.Path() / "pyftpd.log");
        EXPECT_FALSE(Updater().ProgressAlert()->Visible());
        if (!c.refused) {
            EXPECT_EQ(Count(serverLog, "RETR "), 24) << serverLog;
            EXPECT_EQ(ReadFile(Documents() / "data/f0.xml"), Xml("new 0"));
            continue;
        }
        EXPECT_EQ(Count(serverLog, "RETR "), 0) << serverLog;
        EXPECT_EQ(Count(log, Listed("Documents/update-staging/g/data/z.xml", 4097)), 1) << log;
        EXPECT_FALSE(fs::exists(Documents() / "data"));
        EXPECT_EQ(AppSettings::Instance().DataUpdateTime(), kDefaultStamp);
        EXPECT_EQ(KeptGroups(), std::vector<std::string>{"g"});
    }
}

}  // namespace
}  // namespace kavrin::pova::orlen::updater_peer
