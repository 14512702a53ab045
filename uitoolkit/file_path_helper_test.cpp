/*
 * Tests path resolution against a temporary bundle and the Documents folder of the harness, then
 * the component check against a table of names, and last the transitions and fades of the view
 * helpers. googletest builds a new fixture for each test, so files, windows and views made in one
 * test are set up afresh in the next. The fade tests move time on through the harness before they
 * look at the view tree again.
 */
#include "uitoolkit/file_path_helper.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/common/errors.h"
#include "platform/base/temp_folder.h"
#include "platform/graphics/image.h"
#include "platform/testing/harness.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"
#include "testsupport/test_files.h"
#include "uitoolkit/ui_helper.h"

namespace kavrin::pova::common {
namespace {

namespace fs = std::filesystem;

// The default text serves where only the file's existence matters; the picture test passes its
// own, to get a file that exists but cannot be decoded.
void Touch(const fs::path& path, std::string_view text = "x") {
    testsupport::WriteFile(path, text);
}

class FilePathHelperTest : public ::testing::Test {
protected:
    // Must stand before harness_: members are built in the order of declaration, and the harness's
    // initialiser reads this folder's path. Destruction runs the other way, so the folder outlives
    // the harness.
    platform::TempFolder bundle_;
    platform::AppHarness harness_{bundle_.Path()};
    fs::path Documents() const { return harness_.Home() / "Documents"; }
};

TEST_F(FilePathHelperTest, DocumentsCopyWinsUntilItIsDeleted) {
    Touch(bundle_.Path() / "data/menu.xml");
    Touch(Documents() / "data/menu.xml");
    EXPECT_EQ(FilePathHelper::PathFor("data/menu.xml"), (Documents() / "data/menu.xml").string());

    // Deleting the copy is enough to fall back to the bundle, as no earlier answer is kept.
    fs::remove(Documents() / "data/menu.xml");
    const std::string bundlePath = FilePathHelper::PathFor("data/menu.xml");
    EXPECT_EQ(fs::path(bundlePath), fs::absolute(bundle_.Path() / "data/menu.xml"));
    // A resolved path resolves to itself, whichever copy it names.
    EXPECT_EQ(FilePathHelper::PathFor(bundlePath), bundlePath);
    // With both copies present again, the name gives the Documents path, and that rooted path must
    // then come back unchanged.
    Touch(Documents() / "data/menu.xml");
    const std::string documentsPath = FilePathHelper::PathFor("data/menu.xml");
    EXPECT_EQ(FilePathHelper::PathFor(documentsPath), documentsPath);
}

TEST_F(FilePathHelperTest, NameMissingEverywhereStillGivesTheBundlePath) {
    EXPECT_EQ(fs::path(FilePathHelper::PathFor("data/none.xml")),
              fs::absolute(bundle_.Path() / "data/none.xml"));
}

TEST_F(FilePathHelperTest, AppFolderTurnsBackslashesIntoSeparatorsAndKeepsRootedNames) {
    EXPECT_EQ(FilePathHelper::AppFolder("data\\detail\\a.xml"), (Documents() / "data/detail/a.xml").string());
    // No file is needed for the rooted name, since AppFolder only works on the text.
    EXPECT_EQ(FilePathHelper::AppFolder("/var/x.xml"), "/var/x.xml");
    // A copy under a backslashed name is found as the Documents copy.
    Touch(Documents() / "data/detail/a.xml");
    EXPECT_EQ(FilePathHelper::PathFor("data\\detail\\a.xml"), (Documents() / "data/detail/a.xml").string());
}

TEST_F(FilePathHelperTest, LoadImagePrefersTheDocumentsPictureAndGivesNoneWithoutOne) {
    fs::create_directories(bundle_.Path() / "images");
    // The two pictures differ in width, 4 pixels here against 8 in Documents, so the width tells
    // which copy was loaded.
    platform::Image::Create(4, 2)->WritePng(bundle_.Path() / "images/a.png");
    fs::create_directories(Documents() / "images");
    platform::Image::Create(8, 8)->WritePng(Documents() / "images/a.png");
    auto image = FilePathHelper::LoadImage("images/a.png");
    // ASSERT ends the test on a null picture, because the next line dereferences it.
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->PixelWidth(), 8);
    fs::remove(Documents() / "images/a.png");
    EXPECT_EQ(FilePathHelper::LoadImage("images/a.png")->PixelWidth(), 4);

    // Null stands for two different failures: no file at all, and a file that is there but holds
    // no picture.
    EXPECT_EQ(FilePathHelper::LoadImage("images/missing.png"), nullptr);
    Touch(bundle_.Path() / "images/not_png.png", "not a picture");
    EXPECT_EQ(FilePathHelper::LoadImage("images/not_png.png"), nullptr);
}

// "..x.xml" passes because the dots are refused only as the whole name, while "../etc" fails on
// its slash. The NUL case gives its length, 3, since a view made from the bare literal would be
// just "a" and pass.
TEST(FilePathHelperComponent, OnlyPlainNamesAreSafe) {
    struct Case {
        std::string_view name;
        bool safe;
    };
    const Case cases[] = {
        {"PL1001.png", true},
        {"..x.xml", true},
        {"业务_1.xml", true},
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"../etc", false},
        {"a\\b", false},
        {"/abs", false},
        {std::string_view("a\0b", 3), false},
    };
    for (const Case& c : cases) EXPECT_EQ(FilePathHelper::IsSafeComponent(c.name), c.safe) << c.name;
}

class UiHelperTest : public ::testing::Test {
protected:
    // HALVEX_SOURCE_DIR has to be defined by the build as a string literal, because it is joined
    // to "/resources" by literal concatenation.
    platform::AppHarness harness_{HALVEX_SOURCE_DIR "/resources"};
};

TEST_F(UiHelperTest, TransitionBringsTheViewToTheFrontOfItsSuperview) {
    auto parent = std::make_shared<platform::View>();
    auto view = std::make_shared<platform::View>();
    auto other = std::make_shared<platform::View>();
    parent->AddSubview(view);
    // Added after view, so view starts behind it and can be last in the list only if the
    // transition moves it there.
    parent->AddSubview(other);
    UiHelper::PushFromLeft(view);
    EXPECT_EQ(parent->Subviews().back(), view);
    // The transition is looked for on the superview's layer, not on the view's own. The size is
    // asserted first, as the lines below index the list.
    ASSERT_EQ(parent->GetLayer().Transitions().size(), 1u);
    EXPECT_EQ(parent->GetLayer().Transitions()[0].type, "push");
    EXPECT_EQ(parent->GetLayer().Transitions()[0].subtype, "fromLeft");
    EXPECT_DOUBLE_EQ(parent->GetLayer().Transitions()[0].duration, 0.5);
}

TEST_F(UiHelperTest, ViewWithoutSuperviewJoinsTheLastWindow) {
    auto view = std::make_shared<platform::View>();
    // The view has no superview and no window has been shown yet, so there is nothing to join and
    // the call throws.
    EXPECT_THROW(UiHelper::PlayTransition(view, "moveIn", "fromTop"), kavrin::ArgumentException);

    auto first = std::make_shared<platform::Window>();
    auto last = std::make_shared<platform::Window>();
    // The order of showing matters: the view has to join the window shown second, and the
    // transition has to land on that window's layer alone.
    first->MakeKeyAndVisible();
    last->MakeKeyAndVisible();
    UiHelper::RevealFromRight(view);
    EXPECT_EQ(view->Superview(), last.get());
    ASSERT_EQ(last->GetLayer().Transitions().size(), 1u);
    EXPECT_EQ(last->GetLayer().Transitions()[0].type, "reveal");
    EXPECT_TRUE(first->GetLayer().Transitions().empty());
}

TEST_F(UiHelperTest, FadeOutKeepsTheViewAndFadeOutAndRemoveTakesItAwayAfterTwoSeconds) {
    auto parent = std::make_shared<platform::View>();
    auto kept = std::make_shared<platform::View>();
    auto removed = std::make_shared<platform::View>();
    parent->AddSubview(kept);
    parent->AddSubview(removed);
    UiHelper::FadeOut(kept);
    UiHelper::FadeOutAndRemove(removed);
    // Alpha already reads 0 before any time has passed; only the removal waits.
    EXPECT_DOUBLE_EQ(kept->Alpha(), 0.0);
    EXPECT_DOUBLE_EQ(removed->Alpha(), 0.0);
    // The two steps bracket the delay: at 1.9 seconds the view is still there, and at 2.1 it is
    // gone.
    harness_.Advance(1.9);
    EXPECT_EQ(removed->Superview(), parent.get());
    harness_.Advance(0.2);
    EXPECT_EQ(removed->Superview(), nullptr);
    EXPECT_EQ(kept->Superview(), parent.get());
}

TEST_F(UiHelperTest, FadeRemoverOnlyFadesBecauseItsStopHandlerNeverRuns) {
    auto parent = std::make_shared<platform::View>();
    auto view = std::make_shared<platform::View>();
    parent->AddSubview(view);
    // Lives until the end of the test, so the view's staying in its parent cannot come from the
    // remover having been destroyed early.
    ViewFadeRemover remover;
    remover.Start(view);
    harness_.Advance(1.0);
    EXPECT_DOUBLE_EQ(view->Alpha(), 0.0);
    EXPECT_EQ(view->Superview(), parent.get());
}

}  // namespace
}  // namespace kavrin::pova::common
