// The folded texts laid end to end and the block-wise byte search over them.

#include "appdata/folded_text_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavrin::pova::orlen {
namespace {

TEST(FindBytesTest, AgreesWithFindAtEveryStartAndAcrossBlockEdges) {
    // Long enough for several sixteen-byte blocks and a tail; the needles' first and last bytes
    // recur (the lead byte of 音 and 铃 is the same) so that candidates must be compared.
    std::string haystack;
    for (int i = 0; i < 7; ++i) haystack += "音乐铃声aa音b" + std::to_string(i);
    haystack += "音乐铃";
    const std::vector<std::string> needles = {"音",    "音乐",
                                              "乐铃",  "音乐铃",
                                              "a音",   "aa",
                                              "2音乐", "音乐铃声aa音b6音乐铃",
                                              "铃x",   std::string(haystack),
                                              "zz"};
    for (const std::string& needle : needles) {
        for (std::size_t from = 0; from <= haystack.size() + 1; ++from) {
            EXPECT_EQ(FindBytes(haystack, needle, from), std::string_view(haystack).find(needle, from))
                << needle << " from " << from;
        }
    }
    EXPECT_EQ(FindBytes("ab", "abc", 0), std::string_view::npos);
    EXPECT_EQ(FindBytes("", "a", 0), std::string_view::npos);
}

TEST(FoldedTextIndexTest, FindsEachRecordOnceInOrderAndNeverAcrossTwoTexts) {
    FoldedTextIndex index;
    const std::vector<std::vector<std::string>> records = {
        {"music box", "ktmb", "音乐"},  // 0: the keyword in two texts
        {},                             // 1: a record without texts
        {"mus", "ic", ""},              // 2: only across the boundary of two texts
        {"", "", "含music"},            // 3: after empty texts
        {"radio"},                      // 4
        {"musi", "cmusic"},             // 5: across, then within the same text
        {"x", "music"},                 // 6: at the very end
    };
    for (const auto& texts : records) {
        index.StartRecord();
        for (const std::string& text : texts) index.AddText(text);
    }
    ASSERT_EQ(index.RecordCount(), 7);

    struct Case {
        std::string_view keyword;
        std::vector<int> found;
    };
    const Case cases[] = {
        {"music", {0, 3, 5, 6}}, {"音乐", {0}},    {"radio", {4}},         {"sic", {0, 3, 5, 6}},
        {"o", {0, 4}},           {"cm", {5}},      {"none", {}},           {"radiox", {}},
        {"ic", {0, 2, 3, 5, 6}}, {"ktmb音乐", {}}, {"c", {0, 2, 3, 5, 6}},
    };
    for (const Case& c : cases) EXPECT_EQ(index.FindRecords(c.keyword), c.found) << c.keyword;

    index.Clear();
    EXPECT_EQ(index.RecordCount(), 0);
    EXPECT_TRUE(index.FindRecords("music").empty());
}

}  // namespace
}  // namespace kavrin::pova::orlen
