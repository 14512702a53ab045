// Tests against shapelib's independent dBASE tools (Debian package shapelib): files they write
// are read by our reader, and files our writer makes are read back by dbfdump.

#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/tablefile/kavrin_data_entry.h"
#include "foundation/tablefile/kavrin_table_file.h"
#include "platform/base/temp_folder.h"

namespace kavrin::data {
namespace {

// Outcome of one tool run. The status stays -1 when no pipe could be made or the child did not
// exit normally, so it differs from every real exit code, which lies in 0 to 255.
struct ToolResult {
    int status = -1;
    std::string output;
};

// Runs a program with the given arguments (no shell) and collects its standard output.
ToolResult RunTool(const std::vector<std::string>& argv) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    pid_t child = ::fork();
    // The child's standard output becomes the write end of the pipe; its standard error is left
    // alone and is not collected.
    if (child == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        // execvp wants an array of char pointers closed by a null one. The pointers borrow the
        // strings in argv, which stay alive until the program is replaced.
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    ToolResult result;
    char buffer[4096];
    ssize_t got;
    // read reports the end only when no write end is open, which is why the parent closed its own
    // first. Draining the pipe before waitpid matters too: a tool with more output than the pipe
    // holds would otherwise block and never exit.
    while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A program that could not be started shows up as 127, from the _exit in the child; one killed
    // by a signal gives -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// True only if all three tools are found as executable files in some PATH directory. Nothing is
// run.
bool HaveShapelibTools() {
    for (const char* tool : {"dbfcreate", "dbfadd", "dbfdump"}) {
        bool found = false;
        // Without a PATH only /usr/bin is searched. An empty PATH entry yields the bare tool name,
        // so it means the current directory.
        std::istringstream path(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin");
        for (std::string dir; std::getline(path, dir, ':');) {
            if (::access((std::filesystem::path(dir) / tool).c_str(), X_OK) == 0) found = true;
        }
        if (!found) return false;
    }
    return true;
}

// Under CI a missing peer is a failure; on a developer machine the test is skipped.
#define REQUIRE_SHAPELIB()                                                                \
    do {                                                                                  \
        if (!HaveShapelibTools()) {                                                       \
            if (std::getenv("CI") != nullptr && std::string(std::getenv("CI")) == "true") \
                FAIL() << "shapelib tools missing (scripts/install-deps)";                \
            GTEST_SKIP() << "shapelib tools missing";                                     \
        }                                                                                 \
    } while (0)

// A text of spaces only becomes empty in the first erase; the second then searches an empty
// string, gets npos, and npos + 1 wraps to 0, which is a valid position to erase from.
std::string Trim(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// dbfdump -m -r: one "Record: n" line per record, one "NAME: raw value" line per field, and
// "(DELETED)" after a deleted one. Values come back trimmed of spaces; "*" marks deletion.
std::vector<std::map<std::string, std::string>> Dump(const std::string& path) {
    ToolResult result = RunTool({"dbfdump", "-m", "-r", path});
    // This has to be EXPECT: the ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_EQ(result.status, 0);
    std::vector<std::map<std::string, std::string>> records;
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) {
        // This test comes first because a "Record: 0" line also contains ": " and would otherwise
        // be stored as a field. Lines ahead of the first record are dropped by the empty() checks
        // below.
        if (line.rfind("Record: ", 0) == 0) {
            records.emplace_back();
        } else if (line == "(DELETED)" && !records.empty()) {
            records.back()["*"] = "yes";
        } else if (auto colon = line.find(": "); colon != std::string::npos && !records.empty()) {
            // The split is at the first ": ", so a value that contains one itself stays whole.
            records.back()[line.substr(0, colon)] = Trim(line.substr(colon + 2));
        }
    }
    return records;
}

TEST(KavrinTablePeerTest, ReadsATableThatShapelibWrote) {
    // FAIL and GTEST_SKIP return from the enclosing function, so the macro must stand directly in
    // the test body.
    REQUIRE_SHAPELIB();
    platform::TempFolder folder;
    const std::string path = (folder.Path() / "peer.dbf").string();
    ASSERT_EQ(RunTool({"dbfcreate", path, "-s", "NAME", "15", "-n", "QTY", "6", "0", "-n", "PRICE", "9", "3"})
                  .status,
              0);
    // The five Chinese characters take 15 bytes in UTF-8 and fill NAME completely, leaving no
    // padding to trim.
    const std::vector<std::vector<std::string>> rows = {
        {"东城营业厅", "42", "3.125"},
        {"plain text", "-17", "-0.5"},
        {"", "", "1234.5"},  // shapelib writes an empty number as asterisks
    };
    for (const auto& row : rows) {
        ASSERT_EQ(RunTool({"dbfadd", path, row[0], row[1], row[2]}).status, 0);
    }

    KavrinTableFile table;
    table.Open(path);
    ASSERT_EQ(table.RecordCount(), 3);
    // Field positions count from 0, whereas GoTo counts records from 1.
    EXPECT_EQ(table.FieldName(2), "PRICE");
    table.GoTo(1);
    EXPECT_EQ(table.GetText("NAME"), "东城营业厅");
    EXPECT_EQ(table.GetInt("QTY"), 42);
    EXPECT_DOUBLE_EQ(table.GetNumber("PRICE"), 3.125);
    table.GoTo(2);
    EXPECT_EQ(table.GetText("NAME"), "plain text");
    EXPECT_EQ(table.GetInt("QTY"), -17);
    EXPECT_DOUBLE_EQ(table.GetNumber("PRICE"), -0.5);
    table.GoTo(3);
    EXPECT_EQ(table.GetText("NAME"), "");
    // The asterisks are no number, so the integer conversion falls back to 0.
    EXPECT_EQ(table.GetInt("QTY"), 0);
    EXPECT_DOUBLE_EQ(table.GetNumber("PRICE"), 1234.5);

    // Our edits stay readable by shapelib.
    table.GoTo(2);
    // Only NAME is set before the update; the check on QTY below shows that the other value of the
    // record, -17, survives the rewrite.
    table.SetText("NAME", "edited");
    table.Update();
    table.SetText("NAME", "appended");
    table.SetInt("QTY", 7);
    table.Append();
    table.Close();
    auto dump = Dump(path);
    // Dump indexes start at 0: record 2 is dump[1] and the appended record 4 is dump[3].
    ASSERT_EQ(dump.size(), 4u);
    EXPECT_EQ(dump[1]["NAME"], "edited");
    EXPECT_EQ(dump[1]["QTY"], "-17");
    EXPECT_EQ(dump[3]["NAME"], "appended");
    EXPECT_EQ(dump[3]["QTY"], "7");
}

TEST(KavrinTablePeerTest, ShapelibReadsATableThatWeWrote) {
    REQUIRE_SHAPELIB();
    platform::TempFolder folder;
    const std::string path = (folder.Path() / "ours.dbf").string();
    KavrinDataEntry entry(path, 5);
    // Names are given in lower case here and expected in upper case in the dump. The four
    // characters of the first row's name fill all 12 bytes.
    entry.AddField("name", 'C', 12);
    entry.AddField("qty", 'N', 5);
    entry.AddField("price", 'N', 8, 2);
    entry.AddField("when", 'D');
    entry.AddField("ok", 'L');
    entry.CreateFile();
    {
        // There is no Close call in this block; the table is destroyed at its end, before dbfdump
        // opens the file.
        KavrinTableFile table;
        table.Open(path);
        struct Row {
            const char* name;
            int qty;
            double price;
            DateTime when;
            bool ok;
        };
        const Row rows[] = {
            {"西区大厅", 3, 12.5, DateTime(2024, 2, 29), true},
            {"gone", 1, 0, DateTime(2000, 1, 1), false},
            {"north", -250, -0.75, DateTime(1999, 12, 31), false},
        };
        for (const Row& row : rows) {
            table.SetText("name", row.name);
            table.SetInt("qty", row.qty);
            table.SetNumber("price", row.price);
            table.SetDate("when", row.when);
            table.SetLogical("ok", row.ok);
            table.Append();
        }
        // Delete only marks the record, so the dump still has three entries, the second one
        // flagged.
        table.GoTo(2);
        table.Delete();
    }

    auto dump = Dump(path);
    ASSERT_EQ(dump.size(), 3u);
    using Fields = std::map<std::string, std::string>;
    // Comparing whole maps also catches an unexpected key such as "*". With two decimals 12.5 is
    // written as 12.50.
    EXPECT_EQ(
        dump[0],
        (Fields{{"NAME", "西区大厅"}, {"QTY", "3"}, {"PRICE", "12.50"}, {"WHEN", "20240229"}, {"OK", "T"}}));
    EXPECT_EQ(dump[1]["*"], "yes");
    // A false logical is written as a space, which trimming turns into an empty text.
    EXPECT_EQ(
        dump[2],
        (Fields{{"NAME", "north"}, {"QTY", "-250"}, {"PRICE", "-0.75"}, {"WHEN", "19991231"}, {"OK", ""}}));

    KavrinTableFile table;
    table.Open(path);
    // Pack drops the marked record for good: three records become two, and "north" moves from
    // index 2 to 1.
    table.Pack();
    table.Close();
    dump = Dump(path);
    ASSERT_EQ(dump.size(), 2u);
    EXPECT_EQ(dump[1]["NAME"], "north");
    // count is used because operator[] would insert the missing key.
    EXPECT_EQ(dump[1].count("*"), 0u);
}

}  // namespace
}  // namespace kavrin::data
