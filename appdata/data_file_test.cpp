// The one reader of the data files: its bounds, the files it refuses before reading them, and what
// each reader of a data file does with a file so refused.

#include "appdata/data_file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>

#include "appdata/business_catalog.h"
#include "appdata/catalog_test_support.h"
#include "appdata/detail_files.h"
#include "appdata/hall_catalog.h"
#include "appdata/menu_item_list.h"
#include "appdata/view_definition.h"
#include "testsupport/test_files.h"
#include "uitoolkit/file_path_helper.h"

namespace kavrin::pova::orlen {
namespace {

namespace fs = std::filesystem;
namespace ct = catalog_texts;
using common::FilePathHelper;
using ::testing::HasSubstr;
using testing::WriteDataFile;
using testsupport::WriteFile;

// An empty field table and a list of one cell: nine elements.
constexpr std::string_view kSmallFile =
    "<message><tables><table/><table><columns><column name='a'/></columns>"
    "<rows><row><cell>1</cell></row></rows></table></tables></message>";

class DataFileTest : public testing::CatalogTest {
protected:
    // halvex.conf, as at the next start.
    void Configure(const std::string& lines) {
        WriteFile(harness_.Home() / "halvex.conf", lines);
        AppSettings::Reset();
    }
    // The error of reading the data file, empty when it reads.
    static std::string ErrorOf(std::string_view name) {
        try {
            ReadDataFile(name);
        } catch (const std::exception& error) {
            return error.what();
        }
        return "";
    }
};

TEST_F(DataFileTest, TheBoundsComeFromTheConfigurationAndHoldToTheByte) {
    EXPECT_EQ(AppSettings::Instance().DataFileMaxBytes(), 16u * 1024 * 1024);
    EXPECT_EQ(AppSettings::Instance().DataFileMaxMarkup(), 1024u * 1024);
    WriteFile(Bundle("data/list.xml"), kSmallFile);
    const std::string path = FilePathHelper::PathFor("data/list.xml");

    Configure("data_max_bytes = " + std::to_string(kSmallFile.size()) + "\ndata_max_markup = 9\n");
    const net::NetXmlMessage file = ReadDataFile("data/list.xml");
    EXPECT_EQ(file.GetListValue(1, "a"), "1");

    Configure("data_max_bytes = " + std::to_string(kSmallFile.size() - 1) + "\n");
    EXPECT_EQ(ErrorOf("data/list.xml"),
              "数据文件超过 " + std::to_string(kSmallFile.size() - 1) + " 字节的上限：" + path);
    Configure("data_max_markup = 8\n");
    EXPECT_EQ(ErrorOf("data/list.xml"), "XML 文档的标记个数超过上限 8");
    EXPECT_THROW(ReadDataFile("data/list.xml"), net::NetReadBoundException);
    Configure("data_max_bytes = 8\n");
    EXPECT_THROW(ReadDataFile("data/list.xml"), DataFileTooLargeException);

    Configure("data_max_bytes = 16M\ndata_max_markup = many\n");
    EXPECT_EQ(AppSettings::Instance().DataFileMaxBytes(), 16u * 1024 * 1024);
    EXPECT_EQ(AppSettings::Instance().DataFileMaxMarkup(), 1024u * 1024);
    EXPECT_NE(Console().find("data_max_bytes=16M"), std::string::npos) << "the diary says so";
}

// A file larger than the bound is refused by its size, before any of it is read (the file of
// 314,594,573 bytes installed once as the business data; sparse here), and so is anything that is
// not a regular file: a pipe, which would hold the read until something writes to it, or a
// device. A file whose size says nothing of its bytes (one of /proc) is refused as it grows past
// the bound. Each reader does with it what it does with any file it cannot read: the catalogues
// and the view definitions raise the error (the hall catalogue stays installed and empty), the
// detail files name what they looked for.
TEST_F(DataFileTest, EveryReaderRefusesWhatItCannotReadWithinTheBoundsBeforeReadingIt) {
    const std::vector<std::string> catalogColumns = {"key", "text", "kind", "optionsKey"};
    const std::vector<std::string> listColumns = {"key", "title", "kind", "optionsKey"};
    const std::vector<std::pair<std::string, std::string>> headers = {
        {"key", "B1"}, {"listTitle", "操作"}, {"listNote", "说明"}};
    const auto viewCatalog = [&] {
        WriteDataFile(Bundle(ct::files::kViewDefinitions), catalogColumns,
                      {{"B1", "甲业务", std::string(ct::views::kListKind), ""}});
    };
    const auto definitionList = [&] {
        WriteDataFile(Bundle("data/views/list_B1.xml"), listColumns, {{"f", "设置", "form", "opt"}}, headers);
    };
    const auto raises = [](const std::function<void()>& read, const std::string& error) {
        try {
            read();
            ADD_FAILURE() << "read";
        } catch (const std::exception& raised) {
            EXPECT_THAT(raised.what(), HasSubstr(error));
        }
    };
    const auto loadViews = [] {
        ViewDefinitionCatalog catalog;
        catalog.Load(ct::files::kViewDefinitions);
    };
    const struct {
        const char* what;
        std::string name;              // the file the shape takes the place of
        std::function<void()> others;  // the files that lead to it, where it needs any
        std::function<void(const std::string& error)> expect;
    } readers[] = {
        {"the business catalogue", "data/business.xml", nullptr,
         [&](const std::string& error) {
             raises([] { BusinessCatalog::Instance(); }, error);
             EXPECT_EQ(CatalogSlot<BusinessCatalog>()->Count(), 0);
         }},
        {"a menu list", std::string(ct::files::kHomeMenu), nullptr,
         [&](const std::string& error) {
             MenuItemList menu;
             raises([&] { menu.Load(ct::files::kHomeMenu); }, error);
             EXPECT_EQ(menu.Count(), 0);
         }},
        {"the hall catalogue", std::string(ct::files::kHalls), nullptr,
         [&](const std::string& error) {
             raises([] { HallCatalog::Instance(); }, error);
             EXPECT_EQ(HallCatalog::Instance()->Count(), 0) << "installed, empty";
         }},
        {"a business detail file", "data/detail/business_B1.xml", nullptr,
         [](const std::string&) {
             EXPECT_EQ(BusinessDetailFile("B1").Text(), "B1" + std::string(ct::kFileNotReadMark));
         }},
        {"a notice detail file", "data/detail/notice_N1.xml", nullptr,
         [](const std::string&) {
             const NoticeDetailFile notice("N1");
             EXPECT_EQ(notice.Title(), "");
             EXPECT_EQ(notice.Text(), FilePathHelper::PathFor("data/detail/notice_N1.xml") +
                                          std::string(ct::kFileNotReadMark));
         }},
        {"the view definitions", std::string(ct::files::kViewDefinitions), nullptr,
         [&](const std::string& error) { raises(loadViews, error); }},
        {"a definition list", "data/views/list_B1.xml", viewCatalog,
         [&](const std::string& error) { raises(loadViews, error); }},
        {"an options file", "data/views/options_form-opt.xml",
         [&] {
             viewCatalog();
             definitionList();
         },
         [&](const std::string& error) { raises(loadViews, error); }},
    };
    const struct {
        const char* what;
        std::string config;  // halvex.conf
        std::function<void(const fs::path&)> make;
        // The start of the error's text, where the reader raises it; the file's path follows it
        // where it ends in '：'.
        std::string error;
        // Only for the readers that need no other file: those are past its bound as well.
        bool alone = false;
    } shapes[] = {
        {"a file far past the byte bound", "",
         [](const fs::path& path) {
             WriteFile(path, "");
             fs::resize_file(path, 314'594'573);
         },
         "数据文件超过 16777216 字节的上限："},
        {"a file of more markup than the bound", "data_max_markup = 100\n",
         [](const fs::path& path) {
             std::string text = "<message>";
             for (int i = 0; i < 101; ++i) text += "<!---->";
             WriteFile(path, text + "<tables/></message>");
         },
         "XML 文档的标记个数超过上限 100"},
        {"a pipe", "",
         [](const fs::path& path) {
             fs::create_directories(path.parent_path());
             ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
         },
         "数据文件不是普通文件："},
        {"a device", "",
         [](const fs::path& path) {
             fs::create_directories(path.parent_path());
             fs::create_symlink("/dev/null", path);
         },
         "数据文件不是普通文件："},
        {"a file of size 0 with a few KiB in it", "data_max_bytes = 100\n",
         [](const fs::path& path) {
             fs::create_directories(path.parent_path());
             fs::create_symlink("/proc/self/maps", path);
         },
         "数据文件超过 100 字节的上限：", true},
    };
    for (const auto& shape : shapes)
        for (const auto& reader : readers) {
            if (shape.alone && reader.others) continue;
            const std::string what = std::string(reader.what) + ", " + shape.what;
            SCOPED_TRACE(what);
            testing::ResetCatalogs();
            Configure(shape.config);
            if (reader.others) reader.others();
            const fs::path path = Bundle(reader.name);
            shape.make(path);
            const std::string error = shape.error.ends_with("：")
                                          ? shape.error + FilePathHelper::PathFor(reader.name)
                                          : shape.error;
            // A read held up by the pipe is let go by a writer that comes and goes, so that the
            // test fails instead of waiting for ever.
            auto read = std::async(std::launch::async, [&] {
                SCOPED_TRACE(what);
                reader.expect(error);
            });
            if (read.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
                ADD_FAILURE() << "the read is held up";
                const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0) ::close(writer);
            }
            read.get();
            fs::remove_all(Bundle("data"));
        }
}

}  // namespace
}  // namespace kavrin::pova::orlen
