/*
 * Checks the path rules of UpdatePaths with tables of accepted and refused inputs. The functions
 * under test work on the text of paths, so the folders named here need not exist. The tests follow
 * a file's way from server path to staging place to installed place; the undo folder's paths are
 * not covered.
 */
#include "transfer/update/update_paths.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kavrin::pova::orlen {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const fs::path kDocuments = "/home/user/.local/share/halvex/Documents";

TEST(UpdatePathsTest, AServerPathBecomesARelativePathOrIsRefused) {
    struct Case {
        std::string server;
        std::optional<std::string> relative;
    };
    // The case with a NUL needs the s suffix: a plain literal would end at the NUL and test
    // "/g/data/a", which is accepted.
    const Case cases[] = {
        {"/group/data/business.xml", "group/data/business.xml"},
        {"///group/data/business.xml", "group/data/business.xml"},
        {"group\\data\\halls.xml", "group/data/halls.xml"},
        {"/g/./data/a.xml", "g/./data/a.xml"},
        {"/g/data..x/a.xml", "g/data..x/a.xml"},  // dots inside a name are a name
        {"/g/../../etc/data/passwd", std::nullopt},
        {"/g/data/..", std::nullopt},
        {"..\\data\\a.xml", std::nullopt},
        {"/\\etc/data/a.xml", std::nullopt},  // absolute once '\' reads as '/'
        {"/g/data/a\0b.xml"s, std::nullopt},
        {"/", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        // Names the input in a failure message, as EXPECT_EQ lets the loop go on to the other
        // cases.
        SCOPED_TRACE(c.server);
        EXPECT_EQ(UpdatePaths::RelativePath(c.server), c.relative);
    }
}

TEST(UpdatePathsTest, StagedFilesStayInsideTheStagingFolder) {
    EXPECT_EQ(UpdatePaths::StagingFolder(kDocuments), kDocuments / "update-staging");
    EXPECT_EQ(UpdatePaths::StagedPath(kDocuments, "g/data/a.xml"),
              kDocuments / "update-staging/g/data/a.xml");
    EXPECT_EQ(UpdatePaths::StagedPath(kDocuments, "g/./data/a.xml"),
              kDocuments / "update-staging/g/data/a.xml");
    // "." and "g/.." come out as the staging folder itself, which is refused because a staged file
    // must lie strictly below it. The others lead outside it.
    for (const char* outside : {"../a.xml", "g/../../a.xml", ".", "g/..", "/etc/passwd"}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(UpdatePaths::StagedPath(kDocuments, outside), std::nullopt);
    }
}

TEST(UpdatePathsTest, TheInstalledPlaceStartsAtTheFirstDataFolderOfTheRelativePath) {
    struct Case {
        std::string relative;
        std::optional<fs::path> installed;
    };
    // With two data folders the first one counts, so "inner/data" stays part of the installed
    // path. "g/data" lacks the separator that belongs to the marker, while "g/data/x/../.." has
    // the marker but normalizes to the documents folder, above the data folder.
    const Case cases[] = {
        {"group/data/business.xml", kDocuments / "data/business.xml"},
        {"data/halls.xml", kDocuments / "data/halls.xml"},
        {"g/data/detail/business_VA2007.xml", kDocuments / "data/detail/business_VA2007.xml"},
        {"g/olddata/x/data/a.xml", kDocuments / "data/a.xml"},  // "data" as a whole folder name
        {"g/data/inner/data/a.xml", kDocuments / "data/inner/data/a.xml"},
        {"g/readme.txt", std::nullopt},
        {"g/mydata/a.xml", std::nullopt},
        {"g/data/", std::nullopt},
        {"g/data/.", std::nullopt},
        {"g/data/x/../..", std::nullopt},
        {"g/data", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        EXPECT_EQ(UpdatePaths::InstalledPath(kDocuments, c.relative), c.installed);
    }
}

TEST(UpdatePathsTest, ADataFolderAboveDocumentsIsNotTheMarker) {
    const fs::path documents = "/srv/data/halvex/Documents";
    // A search in the joined path would stop at "/srv/data/". The second expectation shows it
    // best: with no marker in the relative path, the one above must not stand in for it.
    EXPECT_EQ(UpdatePaths::InstalledPath(documents, "group/data/business.xml"),
              fs::path("/srv/data/halvex/Documents/data/business.xml"));
    EXPECT_EQ(UpdatePaths::InstalledPath(documents, "group/business.xml"), std::nullopt);
}

}  // namespace
}  // namespace kavrin::pova::orlen
