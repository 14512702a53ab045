#include <gtest/gtest.h>

#include <cairo.h>

#include "platform/base/folders.h"
#include "platform/base/temp_folder.h"
#include "platform/graphics/color.h"
#include "platform/graphics/font.h"
#include "platform/graphics/image.h"
#include "platform/graphics/text_drawing.h"
#include "testsupport/test_files.h"

namespace platform {
namespace {

// At size 20 a narrow character is 10 wide and a wide one 20, so "a" with one wide character makes
// 30. The line height is 20 * 1.2 = 24.
TEST(TextMetricsTest, NarrowAndWideCharactersHaveFixedWidths) {
    Font font = Font::System(20);
    struct Case {
        const char* text;
        double width;
    };
    const Case cases[] = {
        {"", 0},      {"abc", 30}, {"中文", 40}, {"a中", 30}, {"１２", 40},  // full-width digits are wide
        {"é", 10},     // two UTF-8 bytes, one narrow character
        {"\xff", 10},  // a malformed byte counts as one character
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(TextMetrics::Width(c.text, font), c.width) << c.text;
    EXPECT_DOUBLE_EQ(TextMetrics::LineHeight(font), 24);
}

TEST(TextMetricsTest, WordWrapBreaksAtSpacesAndBetweenWideCharacters) {
    Font font = Font::System(10);  // narrow 5, wide 10
    using Lines = std::vector<std::string>;
    EXPECT_EQ(TextMetrics::Lines("hello world", font, 40), (Lines{"hello", "world"}));
    // No break position exists inside the word, so the sixth letter, which would make 30, starts a
    // new line.
    EXPECT_EQ(TextMetrics::Lines("abcdefghij", font, 25),
              (Lines{"abcde", "fghij"}));  // long word: by character
    EXPECT_EQ(TextMetrics::Lines("一二三四五", font, 30), (Lines{"一二三", "四五"}));
    // With no width given only '\n' breaks, and the blank line between the two breaks is kept.
    EXPECT_EQ(TextMetrics::Lines("ab\n\ncd", font), (Lines{"ab", "", "cd"}));
    EXPECT_EQ(TextMetrics::Lines("hello world", font, 40, LineBreak::TailTruncation), (Lines{"hello world"}));

    // Two lines of 12 give the height; the wider one, "hello", has five letters of 5 and gives 25.
    Size two = TextMetrics::Measure("hello world", font, 40);
    EXPECT_DOUBLE_EQ(two.width, 25);
    EXPECT_DOUBLE_EQ(two.height, 24);
    // Wraps into four lines of one letter each, of which two are counted: 2 * 12 = 24.
    Size limited = TextMetrics::Measure("a b c d", font, 5, 2);
    EXPECT_DOUBLE_EQ(limited.height, 24);
    EXPECT_DOUBLE_EQ(TextMetrics::Measure("hello world", font, 40, 0, LineBreak::Clip).width, 40);
}

TEST(TextMetricsTest, WordWrapNeverStartsALineWithClosingPunctuation) {
    Font font = Font::System(10);  // wide 10: three to a 30-point line
    using Lines = std::vector<std::string>;
    struct Case {
        const char* text;
        Lines lines;
    };
    // In the first case the comma would make 40, and no break is allowed before it, so the cut
    // falls before the third character, which moves down with the comma. The fourth then fills
    // that line to 30 and the fifth starts another.
    const Case cases[] = {
        {"一二三，四五", {"一二", "三，四", "五"}},  // the comma goes down with 三
        {"一二三。", {"一二", "三。"}},
        {"一二三、四", {"一二", "三、四"}},
        {"一二三）", {"一二", "三）"}},
        {"一二三四五六", {"一二三", "四五六"}},  // no punctuation: as before
        {"，，，，", {"，，，", "，"}},          // nothing else to break at: by character
        {"ab cd，", {"ab", "cd，"}},
    };
    for (const auto& c : cases) EXPECT_EQ(TextMetrics::Lines(c.text, font, 30), c.lines) << c.text;
    EXPECT_DOUBLE_EQ(TextMetrics::Measure("一二三，四五", font, 30).height, 3 * 12);
}

TEST(TextDrawingTest, LinesLeftOutEndTheLastShownLineInAnEllipsis) {
    Font font = Font::System(10);  // wide 10, narrow 5, a line 12 high
    using Lines = std::vector<std::string>;
    // Nine wide characters of 10 make 90 points, hence three full lines at width 30.
    const std::string text = "一二三四五六七八九";  // three lines of 30 points
    struct Case {
        Size size;
        int maxLines;
        Lines shown;
    };
    // The ellipsis is narrow: two wide characters and it take 25 of the 30 points, while three
    // would need 35. A height of 24 holds two lines of 12, and the tighter of the height and
    // maxLines decides. A height of 5 holds none, yet one line is still expected.
    const Case cases[] = {
        {{30, 100}, 0, {"一二三", "四五六", "七八九"}},  // everything fits: no ellipsis
        {{30, 100}, 3, {"一二三", "四五六", "七八九"}},
        {{30, 100}, 2, {"一二三", "四五…"}},  // fewer lines than the text needs
        {{30, 24}, 0, {"一二三", "四五…"}},   // fewer lines fit the height
        {{30, 24}, 10, {"一二三", "四五…"}},
        {{30, 5}, 0, {"一二…"}},  // at least one line
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextDrawing::WrappedLines(text, font, c.size, c.maxLines), c.shown)
            << c.size.width << "x" << c.size.height << " lines " << c.maxLines;
    }
}

TEST(ColorTest, ParsesTheNibForms) {
    EXPECT_EQ(Color::Parse("#0099CC"), Color::FromRgb(0, 153, 204));
    // Exact comparison works because Parse also divides the whole number 128 by 255.0.
    EXPECT_EQ(Color::Parse("#FF000080").alpha, 128 / 255.0);
    EXPECT_EQ(Color::Parse("lightGray"), Color::LightGray());
    EXPECT_EQ(Color::Parse("0 0.5 1"), (Color{0, 0.5, 1, 1}));
    EXPECT_EQ(Color::FromRgb(21, 131, 185).ToHex(), "#1583B9FF");
    // Each entry fails for its own reason: no numbers, five digits, a letter that is no hex digit,
    // an unknown name, components above 1, and only two components.
    for (const char* bad : {"", "#12345", "#GG0000", "purple", "1 2 3", "0.1 0.2"}) {
        EXPECT_THROW(Color::Parse(bad), std::invalid_argument) << bad;
    }
}

// ASSERT_TRUE needs a function returning void, and its failure leaves only this helper, so the
// calling test goes on.
void WritePng(const std::filesystem::path& path, int width, int height) {
    auto image = Image::Create(width, height);
    ASSERT_TRUE(image->WritePng(path));
}

// The two icon files differ in pixel size, so the width read back shows which one was loaded.
TEST(ImageTest, ReadsPngWithItsScale) {
    TempFolder folder;
    WritePng(folder.Path() / "icon.png", 30, 20);
    WritePng(folder.Path() / "icon@2x.png", 60, 40);
    WritePng(folder.Path() / "only.png", 8, 8);
    testsupport::WriteFile(folder.Path() / "broken.png", "not a png");

    auto plain = Image::FromFile(folder.Path() / "icon.png");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->PixelWidth(), 30);
    EXPECT_DOUBLE_EQ(plain->Scale(), 1);

    // Asking for scale 2 by the plain name picks the "@2x" file. Its 60 by 40 pixels divided by 2
    // give the same 30 by 20 points as the plain icon.
    auto retina = Image::FromFile(folder.Path() / "icon.png", 2.0);
    ASSERT_TRUE(retina);
    EXPECT_EQ(retina->PixelWidth(), 60);
    EXPECT_DOUBLE_EQ(retina->Scale(), 2);
    EXPECT_EQ(retina->GetSize(), (Size{30, 20}));  // same size in points
    EXPECT_EQ(retina->Source().filename(), "icon@2x.png");

    // Without an "@2x" file the plain one is loaded and reports scale 1, not the scale asked for.
    auto fallback = Image::FromFile(folder.Path() / "only.png", 2.0);
    ASSERT_TRUE(fallback);
    EXPECT_DOUBLE_EQ(fallback->Scale(), 1);

    // A missing file and one that is not a PNG both give null rather than an exception.
    EXPECT_EQ(Image::FromFile(folder.Path() / "missing.png"), nullptr);
    EXPECT_EQ(Image::FromFile(folder.Path() / "broken.png"), nullptr);
}

TEST(ImageTest, NamedReadsFromTheBundle) {
    TempFolder home;
    TempFolder bundle;
    std::filesystem::create_directories(bundle.Path() / "Images");
    WritePng(bundle.Path() / "Images/tab.png", 4, 4);
    // Declared after home and bundle, so it is destroyed before the folders whose paths it was
    // given.
    ScopedFolders folders(home.Path(), bundle.Path());
    ASSERT_TRUE(Image::Named("Images/tab.png"));
    EXPECT_EQ(Image::Named("Images/none.png"), nullptr);
    // An empty name must give null as well, just like the name of a file that does not exist.
    EXPECT_EQ(Image::Named(""), nullptr);
}

}  // namespace
}  // namespace platform
