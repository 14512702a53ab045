#include "foundation/net/xml_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavrin::net::detail {
namespace {

// Each piece at every offset of a text long enough for the block-wise path, so that it starts,
// ends and straddles blocks, and once more at the very end of the text.
TEST(XmlMarksTest, EveryPathFindsTheMarksAnywhere) {
    const struct {
        const char* what;
        std::string piece;
        bool isMark;  // whether the piece's first byte is a mark
    } pieces[] = {
        {"ampersand", "&amp;", true},
        {"quote, space", "\" n", true},
        {"apostrophe, tab", "'\tn", true},
        {"quote, line feed", "\"\n", true},
        {"quote, carriage return", "\"\r", true},
        {"quote, letter", "\"n", false},
        {"quote, Chinese", "\"东", false},
        {"number sign, space", "# ", false},
        {"percent, space", "% ", false},
    };
    for (utf8::CheckPath path : utf8::SupportedCheckPaths()) {
        SCOPED_TRACE(static_cast<int>(path));
        for (const auto& p : pieces) {
            SCOPED_TRACE(p.what);
            for (std::size_t offset = 0; offset < 140; ++offset) {
                const std::string text = std::string(offset, 'a') + p.piece + std::string(140 - offset, 'b');
                EXPECT_EQ(NextXmlMark(text, 0, path), p.isMark ? offset : std::string_view::npos) << offset;
                EXPECT_EQ(NextXmlMark(text, offset + 1, path), std::string_view::npos) << offset;
                const std::string atEnd = std::string(offset, 'a') + p.piece;
                EXPECT_EQ(NextXmlMark(atEnd, 0, path), p.isMark ? offset : std::string_view::npos) << offset;
            }
        }
        // A quote that ends the text has no white space after it.
        EXPECT_EQ(NextXmlMark(std::string(100, 'a') + "\"", 0, path), std::string_view::npos);
    }
}

TEST(XmlMarksTest, MarksFollowOneAnother) {
    std::string text;
    std::vector<std::size_t> expected;
    for (int i = 0; i < 50; ++i) {
        text += std::string(static_cast<std::size_t>(i % 37), 'x');
        expected.push_back(text.size());
        text += i % 2 == 0 ? "&lt;" : "\" n=";
    }
    for (utf8::CheckPath path : utf8::SupportedCheckPaths()) {
        SCOPED_TRACE(static_cast<int>(path));
        std::vector<std::size_t> found;
        for (std::size_t at = NextXmlMark(text, 0, path); at != std::string_view::npos;
             at = NextXmlMark(text, at + 1, path)) {
            found.push_back(at);
        }
        EXPECT_EQ(found, expected);
    }
}

}  // namespace
}  // namespace kavrin::net::detail
