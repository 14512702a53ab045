/*
 * Slides markup and text pieces through plain filler and compares the scan's three results with
 * fixed expectations, on each path that EveryPath lists. Because each path meets the same
 * expectations, the block-wise and byte-wise routines are also held to one another. The table test
 * covers single constructs at shifting positions, and the later tests cover counts summed over
 * many words, a '<' with nothing after it, and the limit that declarationEnd sets. No test needs
 * another to run first.
 */
#include "foundation/net/xml_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavrin::net::detail {
namespace {

std::vector<utf8::CheckPath> EveryPath() {
    std::vector<utf8::CheckPath> paths = utf8::SupportedCheckPaths();
    // Without AVX-512, Best runs the same routine as Blocks32, or the byte-wise loop where there
    // are no blocks, so this entry may repeat a path but never asks for one the processor lacks.
    paths.push_back(utf8::CheckPath::Best);  // wider blocks where the processor has them
    return paths;
}

// Each piece at every offset of a text long enough for the block-wise paths, so that it starts,
// ends and straddles the 64-byte words, and once more at the very end of the text. The text
// around it is plain text.
TEST(XmlMarksTest, EveryPathFindsTheMarksAnywhere) {
    // 70 bytes exceed a 64-byte word, so wherever such a run starts it crosses a word boundary,
    // and the open region or value has to survive in the carries.
    const std::string longName(70, 'n');
    const std::string longValue(70, 'v');
    const std::string longSpace(70, ' ');
    const struct {
        const char* what;
        std::string piece;
        // In the first row the quotes that close 1, 2 and 3 are followed by white space and a
        // name, while the one after 4 meets '/', which gives 3.
        std::size_t laterAttributes;  // when not doubtful
        // End tags do not count: "<a><b/><c>d</c></a>" has five '<', two of them before '/', which
        // leaves 3.
        std::size_t markup;           // when not doubtful
        bool doubtful;
    } pieces[] = {
        {"attributes after another", "<a b='1' c=\"2\"\td='3'\ne=\"4\"/>", 3, 1, false},
        {"one attribute, space before the end", "<a b=\"1\" />", 0, 1, false},
        {"predefined entity", "&amp;", 0, 0, false},
        {"character reference", "&#x4E1C;", 0, 0, false},
        {"other entity", "&nbsp;", 0, 0, true},
        {"bare ampersand", "A&B", 0, 0, true},
        {"comment", "<!-- c -->", 0, 0, true},
        {"CDATA section", "<![CDATA[x]]>", 0, 0, true},
        {"processing instruction", "<?pi x?>", 0, 0, true},
        {"question and exclamation marks in text", "吗? 好!", 0, 0, false},
        {"end of a CDATA section in text", "a]]>b", 0, 0, true},
        {"brackets and '>' in text", "a]] >b", 0, 0, false},
        {"element name beyond ASCII", "<a×b/>", 0, 0, true},
        {"element name starting beyond ASCII", "<·a/>", 0, 0, true},
        {"end tag beyond ASCII", "</a×b>", 0, 0, true},
        {"element name longer than a word", "<" + longName + "×/>", 0, 0, true},
        {"Chinese text of a cell", "<cell>东城1号</cell>", 0, 1, false},
        {"elements in elements", "<a><b/><c>d</c></a>", 0, 3, false},
        {"attribute name beyond ASCII", "<a b×=\"1\"/>", 0, 0, true},
        {"attribute name beyond ASCII, long space", "<a b×" + longSpace + "=\"1\"/>", 0, 0, true},
        {"Chinese values", "<a b=\"东城\" c='1'/>", 1, 1, false},
        {"Chinese value longer than a word", "<a b=\"" + longValue + "东\"/>", 0, 1, false},
        {"Chinese text before '='", "东城=x", 0, 0, false},
        {"'<' in a value", "<a b=\"x<y\"/>", 0, 0, true},
        {"'<' in an apostrophe value after spaces", "<a b = 'x<y'/>", 0, 0, true},
        {"'<' at the end of a long value", "<a b=\"" + longValue + "<\"/>", 0, 0, true},
        {"'<' after a long value", "<a b=\"" + longValue + "\">y<z/>", 0, 2, false},
        {"'>' in a value", "<a b=\"x>y\"/>", 0, 0, true},
        {"apostrophe in a quoted value", "<a b=\"it's\"/>", 0, 0, true},
        {"quote in an apostrophe value", "<a b='x\"y' c=\"z\"/>", 0, 0, true},
        {"quotes in text", "他说 \"好\" a='b' c=\"d", 0, 0, false},
        {"quotes in text around tags", "他说 \"好</c><c d=\"1\">\"", 0, 1, false},
    };
    for (utf8::CheckPath path : EveryPath()) {
        SCOPED_TRACE(static_cast<int>(path));
        for (const auto& p : pieces) {
            SCOPED_TRACE(p.what);
            // Offsets 0 to 127 put the start of the piece on each bit of the first two words; the
            // rest reach into a third.
            for (std::size_t offset = 0; offset < 140; ++offset) {
                const std::string before(offset, 'x');
                // The padded text has at least 140 bytes, so block paths take two whole words and
                // leave the tail to the byte-wise loop. The unpadded one may be shorter than 64
                // bytes, and then that loop does all the work.
                for (const std::string& text :
                     {before + p.piece + std::string(140 - offset, 'y'), before + p.piece}) {
                    const XmlMarks marks = ScanXmlMarks(text, 0, path);
                    EXPECT_EQ(marks.doubtful, p.doubtful) << offset;
                    // The scan stops at the first doubtful word, which leaves laterAttributes
                    // partial, and Result() then leaves markup at 0, so neither count is compared.
                    if (!p.doubtful) {
                        EXPECT_EQ(marks.laterAttributes, p.laterAttributes) << offset;
                        EXPECT_EQ(marks.markup, p.markup) << offset;
                    }
                }
            }
        }
    }
}

TEST(XmlMarksTest, LaterAttributesAddUpOverTheText) {
    std::string text = "<list>";
    std::size_t later = 0;
    for (int i = 0; i < 50; ++i) {
        // The changing number of spaces shifts the tags against the words. These spaces follow '>'
        // and not a quote, so they add nothing to the count.
        text += std::string(static_cast<std::size_t>(i % 37), ' ') + "<item a=\"1\"";
        for (int j = 0; j < i % 4; ++j) text += " n" + std::to_string(j) + "='&lt;'";
        // An item has i % 4 attributes after its first, so 50 items give 12 * 6 + 0 + 1 = 73.
        later += static_cast<std::size_t>(i % 4);
        text += "/>";
    }
    text += "</list>";
    for (utf8::CheckPath path : EveryPath()) {
        SCOPED_TRACE(static_cast<int>(path));
        const XmlMarks marks = ScanXmlMarks(text, 0, path);
        EXPECT_FALSE(marks.doubtful);
        EXPECT_EQ(marks.laterAttributes, later);
    }
}

// A '<' that ends the text starts no element: the XML library builds nothing for it.
TEST(XmlMarksTest, ALessThanSignThatEndsTheTextIsNoMarkup) {
    for (utf8::CheckPath path : EveryPath()) {
        SCOPED_TRACE(static_cast<int>(path));
        for (std::size_t length = 0; length < 140; ++length) {
            // At length 59 the '<' is byte 63, the last bit of its word, and its carry finds no
            // further word. At other lengths the bit after it lies outside the valid mask.
            const std::string text = "<a/>" + std::string(length, 'x') + "<";
            const XmlMarks marks = ScanXmlMarks(text, 0, path);
            EXPECT_FALSE(marks.doubtful) << length;
            EXPECT_EQ(marks.markup, 1u) << length;
            // With "b/>" added the same '<' has a byte after it and counts; at length 59 that byte
            // is the first of the next word, reached through the carry.
            EXPECT_EQ(ScanXmlMarks(text + "b/>", 0, path).markup, 2u) << length;
        }
    }
}

// The declaration that opens the text is the declaration reader's; another "<?" is doubtful.
TEST(XmlMarksTest, OnlyTheOpeningDeclarationIsLeftOut) {
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const std::string root = "<message><tables/></message>";
    for (utf8::CheckPath path : EveryPath()) {
        SCOPED_TRACE(static_cast<int>(path));
        const XmlMarks marks = ScanXmlMarks(declaration + root, declaration.size(), path);
        EXPECT_FALSE(marks.doubtful);
        // The declaration's own quotes count too: the one that closes 1.0 is followed by a space
        // and "encoding", the one after UTF-8 by '?'.
        EXPECT_EQ(marks.laterAttributes, 1u);
        // A '?' after '<' is let through only up to declarationEnd. With 0 the first one, at byte
        // 1, is already beyond it; with 38, the declaration's length, the repeated one at byte 39
        // is.
        EXPECT_TRUE(ScanXmlMarks(declaration + root, 0, path).doubtful);
        EXPECT_TRUE(ScanXmlMarks(declaration + declaration + root, declaration.size(), path).doubtful);
    }
}

}  // namespace
}  // namespace kavrin::net::detail
