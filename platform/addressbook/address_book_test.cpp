/*
 * Checks the address book's text form on plain strings, then its file handling on disk. The file
 * tests redirect the home to a temporary folder, so they begin without a saved book and leave the
 * user's own alone. What Save wrote is judged by opening a second book from the same path or by
 * looking at the file's mode.
 */
#include "platform/addressbook/address_book.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/base/folders.h"
#include "platform/base/temp_folder.h"
#include "testsupport/test_files.h"

namespace platform {
namespace {

// The file test copies this into the temporary home, so the checked-in file is not the one opened
// as a book.
std::filesystem::path Fixture() {
    return std::filesystem::path(HALVEX_SOURCE_DIR) / "platform/addressbook/testdata/AddressBook.txt";
}

TEST(AddressBookTest, ParsesPeopleWithTheirPhonesInOrder) {
    struct Case {
        const char* line;
        std::string first, middle, last;
        std::vector<LabeledValue> phones;
    };
    // In the last case the five tabs make six fields; those at indexes 3 and 5 are empty and
    // dropped, which leaves one phone from index 4.
    const Case cases[] = {
        {"三\t\t张\tmobile=13800000001\thome=020-81230000",
         "三",
         "",
         "张",
         {{"mobile", "13800000001"}, {"home", "020-81230000"}}},
        {"Anna\tM.\tSmith\t+86 139", "Anna", "M.", "Smith", {{"", "+86 139"}}},  // a number without a label
        {"Bo", "Bo", "", "", {}},                                                // missing fields are empty
        {"Li\t\t\t\twork=1=2\t", "Li", "", "", {{"work", "1=2"}}},               // empty phone fields skipped
    };
    for (const auto& c : cases) {
        auto people = AddressBook::Parse(c.line);
        // Has to stop the test on a wrong count, since the lines below index people[0].
        ASSERT_EQ(people.size(), 1u) << c.line;
        EXPECT_EQ(people[0]->FirstName(), c.first);
        EXPECT_EQ(people[0]->MiddleName(), c.middle);
        EXPECT_EQ(people[0]->LastName(), c.last);
        EXPECT_EQ(people[0]->Phones(), c.phones) << c.line;
    }
    // The three lines are a comment, an empty one and a lone '\r', so each way of skipping a line
    // is used.
    EXPECT_TRUE(AddressBook::Parse("# only a comment\n\n\r\n").empty());
}

class AddressBookFileTest : public ::testing::Test {
protected:
    // Must stay above folders_: members are built in declaration order and folders_ needs this
    // path. Destruction runs in reverse, so the folder setting ends before the directory goes.
    TempFolder home_;
    ScopedFolders folders_{home_.Path(), home_.Path()};
};

TEST_F(AddressBookFileTest, NoFileIsAnEmptyBookAndTheFixtureFileIsRead) {
    auto empty = AddressBook::Open();
    EXPECT_EQ(empty->PersonCount(), 0u);

    // Opening a missing book makes no folder, and copy_file does not create the target's parent.
    std::filesystem::create_directories(Folders::Documents());
    std::filesystem::copy_file(Fixture(), AddressBook::FilePath());
    auto book = AddressBook::Open();
    ASSERT_EQ(book->PersonCount(), 3u) << "comments, an empty line and CRLF endings are skipped";
    EXPECT_EQ(book->People()[0]->LastName(), "张");
    EXPECT_EQ(book->People()[1]->Phones(), (std::vector<LabeledValue>{{"", "+86 139 0000 0002"}}));
    EXPECT_EQ(book->People()[2]->FirstName(), "四");
    EXPECT_TRUE(book->People()[2]->Phones().empty());
    // Open fills the list directly instead of through AddPerson, so loading does not count as a
    // change.
    EXPECT_FALSE(book->HasUnsavedChanges());
}

TEST_F(AddressBookFileTest, SaveWritesWhatOpenReadsBack) {
    auto book = AddressBook::Open();
    book->AddPerson(std::make_shared<AddressBookPerson>(
        "五", "", "王", std::vector<LabeledValue>{{"mobile", "13900000003"}}));
    // Tabs and line breaks in a field cannot be kept; a number holding '=' keeps it.
    book->AddPerson(std::make_shared<AddressBookPerson>("Tab\tName", "", "Line\nBreak",
                                                        std::vector<LabeledValue>{{"", "a=b"}, {"", "139"}}));
    EXPECT_TRUE(book->HasUnsavedChanges());
    ASSERT_TRUE(book->Save());
    EXPECT_FALSE(book->HasUnsavedChanges());
    // A file left at this name would mean the rename into place had not happened.
    EXPECT_FALSE(std::filesystem::exists(AddressBook::FilePath().string() + ".tmp"));

    auto again = AddressBook::Open();
    ASSERT_EQ(again->PersonCount(), 2u);
    EXPECT_EQ(again->People()[0]->Phones(), (std::vector<LabeledValue>{{"mobile", "13900000003"}}));
    EXPECT_EQ(again->People()[1]->FirstName(), "Tab Name");
    EXPECT_EQ(again->People()[1]->LastName(), "Line Break");
    EXPECT_EQ(again->People()[1]->Phones(), (std::vector<LabeledValue>{{"", "a=b"}, {"", "139"}}));

    // The pointer has to come from this book: reading made new objects, so one taken from the
    // first book would match nobody.
    again->RemovePerson(again->People()[0].get());
    ASSERT_TRUE(again->Save());
    EXPECT_EQ(AddressBook::Open()->PersonCount(), 1u);
}

// The book holds other people's numbers: its file and the Documents folder it makes are the
// owner's alone, also over an earlier file others could read or a link left at the temporary
// name.
TEST_F(AddressBookFileTest, TheSavedBookIsTheOwnersAlone) {
    // With this mask new files usually get 0644 and new folders 0755, so the 0600 and 0700 below
    // must come from Save itself.
    const mode_t savedMask = ::umask(022);
    auto book = AddressBook::Open();
    book->AddPerson(std::make_shared<AddressBookPerson>("五", "", "王"));
    ASSERT_TRUE(book->Save());
    EXPECT_EQ(testsupport::FileMode(AddressBook::FilePath()), 0600u);
    EXPECT_EQ(testsupport::FileMode(Folders::Documents()), 0700u);

    // Opens the existing file to others, so the next Save would fail the check if it kept the old
    // mode.
    ASSERT_EQ(::chmod(AddressBook::FilePath().c_str(), 0644), 0);
    const auto outside = home_.Path() / "outside.txt";
    testsupport::WriteFile(outside, "someone else's");
    // If Save wrote through this link, the text of outside.txt would change, which the check after
    // the second Save would show.
    std::filesystem::create_symlink(outside, AddressBook::FilePath().string() + ".tmp");
    ASSERT_TRUE(book->Save());
    ::umask(savedMask);
    EXPECT_EQ(testsupport::FileMode(AddressBook::FilePath()), 0600u);
    EXPECT_EQ(testsupport::ReadFile(outside), "someone else's");
    EXPECT_EQ(AddressBook::Open()->PersonCount(), 1u);
}

}  // namespace
}  // namespace platform
