/*
 * Exercises the view toolkit from single controls up to containers, checking exact sizes, offsets,
 * printed text and callback counts. Tests either call a view directly or put it in a key window
 * and act as a person through the User functions, then read the view or the printed screen.
 * Animations and animated screen changes finish on the run loop, so those tests advance the
 * harness before they look. The small data sources between the tests feed the table and the
 * pickers, and some count how often they are asked.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <functional>

#include "platform/graphics/text_drawing.h"
#include "platform/testing/harness.h"
#include "platform/testing/inspection.h"
#include "platform/ui/controls.h"
#include "platform/ui/navigation.h"
#include "platform/ui/pop_to_screen_below.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/table_view.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"

namespace platform {
namespace {

// This fixture closes no windows, so a test that shows one calls Window::CloseAll itself;
// otherwise the window would still be up for the next test.
class ControlsTest : public ::testing::Test {
protected:
    AppHarness harness_{std::filesystem::path(HALVEX_SOURCE_DIR) / "platform/testing/testdata"};
};

// In these metrics a wide character is as wide as the font size, a narrow one half that, and a
// line is 1.2 times the size high. At size 20, "ab中" is 10 + 10 + 20 = 40 wide and 24 high.
TEST_F(ControlsTest, LabelsAndTextViewsMeasureWithTheFixedMetrics) {
    Label label({10, 10, 0, 0});
    label.SetFont(Font::System(20));
    label.SetText("ab中");
    label.SizeToFit();
    EXPECT_EQ(label.Frame(), (Rect{10, 10, 40, 24}));

    Label wrapped({0, 0, 50, 0});
    wrapped.SetFont(Font::System(10));
    wrapped.SetNumberOfLines(0);
    wrapped.SetText("hello world again");
    // At size 10 "hello world" needs 55 points and the label has 50, so each word takes its own
    // line: three lines of 12 make 36, and the width is that of the widest line, 25.
    EXPECT_EQ(wrapped.SizeThatFits({}), (Size{25, 36}));

    TextView text({0, 0, 116, 100});
    text.SetFont(Font::System(10));
    text.SetText("一二三四五六七八九十一二");  // 12 wide characters, 10 to a 100-point line
    // The view keeps 8 points free on each side, which leaves 100 of the 116 for text. Twelve
    // characters of 10 points fill two lines, and the same margin above and below adds 16 to the
    // height.
    EXPECT_EQ(text.ContentSize(), (Size{116, 2 * 12 + 16}));
}

TEST_F(ControlsTest, ButtonTitlesFallBackToTheNormalState) {
    Button button;
    button.SetTitle("Send");
    button.SetTitle("Wait", ControlState::Disabled);
    EXPECT_EQ(button.CurrentTitle(), "Send");
    // No title was set for the highlighted state, so it takes the normal one; the disabled state
    // has its own and uses it.
    EXPECT_EQ(button.TitleForState(ControlState::Highlighted), "Send");
    button.SetEnabled(false);
    EXPECT_EQ(button.CurrentTitle(), "Wait");
    int taps = 0;
    button.AddTarget(ControlEvent::TouchUpInside, [&](Object*) { ++taps; });
    // The touch goes straight to the button, without hit testing, and lies inside its frame, so
    // the disabled state is what keeps the tap from counting.
    TouchSet touch{Touch{{1, 1}, &button}};
    button.SetFrame({0, 0, 10, 10});
    button.TouchesBegan(touch, {});
    button.TouchesEnded(touch, {});
    EXPECT_EQ(taps, 0) << "a disabled button raises nothing";
}

// The caption drawn on the switch is the Chinese word for off or on, while the screen print uses
// English words that a script can match. Both have to follow the same toggle.
TEST_F(ControlsTest, ASwitchShowsItsStateInWordsAndPrintsItPlainly) {
    auto window = std::make_shared<Window>();
    auto control = std::make_shared<Switch>();
    window->AddSubview(control);
    window->MakeKeyAndVisible();
    EXPECT_EQ(control->Caption(), "关");
    EXPECT_NE(inspect::RenderScreen().text.find("1: switch off"), std::string::npos);
    UserToggleSwitch(*control);
    EXPECT_EQ(control->Caption(), "开");
    EXPECT_NE(inspect::RenderScreen().text.find("1: switch on"), std::string::npos);
    Window::CloseAll();
}

TEST_F(ControlsTest, SmallControlsKeepTheirValuesInRange) {
    ProgressView progress;
    // Values outside 0 to 1 are clamped to the nearer end: -0.5 becomes 0 and 7 becomes 1.
    for (auto [set, expected] : {std::pair{-0.5, 0.0}, {0.25, 0.25}, {7.0, 1.0}}) {
        progress.SetProgress(set);
        EXPECT_DOUBLE_EQ(progress.Progress(), expected);
    }
    ActivityIndicatorView spinner;
    EXPECT_TRUE(spinner.Hidden());
    spinner.StartAnimating();
    EXPECT_FALSE(spinner.Hidden());
    // A spinner starts hidden and by default hides again on stopping; with that turned off it
    // stays in view after the stop.
    spinner.SetHidesWhenStopped(false);
    spinner.StopAnimating();
    EXPECT_FALSE(spinner.Hidden());

    SegmentedControl segments({"A", "B", "C"});
    segments.SetSelectedSegment(1);
    // "B" is selected at index 1; putting "Z" in front moves it to 2. Removing index 2 then takes
    // away the selected segment itself, so nothing is selected rather than a neighbour.
    segments.InsertSegment("Z", 0);
    EXPECT_EQ(segments.SelectedSegment(), 2) << "the selection follows its segment";
    segments.RemoveSegment(2);
    EXPECT_EQ(segments.SelectedSegment(), SegmentedControl::kNoSegment);
    // Three segments are left, so 9 is out of range and means no selection; it is neither clamped
    // to the last segment nor thrown.
    segments.SetSelectedSegment(9);
    EXPECT_EQ(segments.SelectedSegment(), SegmentedControl::kNoSegment);
}

TEST_F(ControlsTest, AnimationsApplyAtOnceAndCompleteOnTheRunLoop) {
    View view({0, 0, 10, 10});
    bool finished = false;
    View::Animate(
        0.5,
        [&] {
            view.SetFrame({0, -70, 10, 80});
        },
        [&](bool done) { finished = done; });
    // The change block has already run when Animate returns, so the view has its final frame
    // before any time passes; only the completion waits.
    EXPECT_EQ(view.Frame(), (Rect{0, -70, 10, 80}));
    ASSERT_EQ(View::RecordedAnimations().size(), 1u);
    // The clock stops at 0.4 of the 0.5 seconds, then goes the remaining 0.1, so the completion
    // must come at the full duration and not merely on the next turn of the loop.
    harness_.Advance(0.4);
    EXPECT_FALSE(finished);
    harness_.Advance(0.1);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(View::RecordedAnimations()[0].completed);

    view.GetLayer().AddTransition({"push", "fromRight", 0.5});
    ASSERT_EQ(view.GetLayer().Transitions().size(), 1u);
    EXPECT_EQ(view.GetLayer().Transitions()[0].subtype, "fromRight");
}

TEST_F(ControlsTest, ViewTreesFindTagsAndConvertThroughScrollOffsets) {
    auto root = std::make_shared<View>(Rect{0, 0, 320, 480});
    auto scroll = std::make_shared<ScrollView>(Rect{0, 100, 320, 100});
    auto child = std::make_shared<View>(Rect{10, 150, 50, 50});
    child->SetTag(7);
    root->AddSubview(scroll);
    scroll->AddSubview(child);
    EXPECT_EQ(root->ViewWithTag(7), child);
    EXPECT_EQ(root->ViewWithTag(8), nullptr);
    scroll->SetContentSize({320, 400});
    scroll->SetContentOffset({0, 120});
    // The child lies at 150 in the content, the scroll view at 100 in the root, and the content is
    // scrolled by 120: 100 + 150 - 120 = 130. The hit test below must use the same sum, as 140
    // falls inside 130 to 180.
    EXPECT_EQ(child->FrameInWindow(), (Rect{10, 130, 50, 50}));
    EXPECT_EQ(root->HitTest({20, 140}, nullptr), child);
    // The root is an ancestor of the child, so adding it there would close a loop in the tree; the
    // call is refused and the tree stays usable.
    EXPECT_THROW(child->AddSubview(root), std::invalid_argument);
    child->RemoveFromSuperview();
    EXPECT_EQ(child->Superview(), nullptr);
    EXPECT_TRUE(scroll->Subviews().empty());
}

// Sections of given row counts with a footer view on section 0 and taller rows in section 1.
class GroupedSource : public TableViewSource {
public:
    int NumberOfSectionsInTableView(TableView&) override { return 2; }
    int NumberOfRowsInSection(TableView&, int section) override { return section == 0 ? 1 : 3; }
    std::string TitleForHeaderInSection(TableView&, int section) override {
        return section == 1 ? "Login" : "";
    }
    double HeightForRowAtIndexPath(TableView& table, const IndexPath& path) override {
        return path.section == 1 ? 60 : table.RowHeight();
    }
    double HeightForFooterInSection(TableView&, int section) override { return section == 0 ? 44 : 0; }
    // Counts its calls so the test can tell how many times the table built its footers. The
    // frame's origin is an offset within the section's footer area, not a place in the table.
    std::shared_ptr<View> ViewForFooterInSection(TableView&, int section) override {
        if (section != 0) return nullptr;
        ++footers;
        return std::make_shared<View>(Rect{10, 10, 200, 44});
    }
    // Asks the reuse queue first and makes a cell only when it is empty, so a reload can use the
    // old cells again.
    std::shared_ptr<TableViewCell> CellForRowAtIndexPath(TableView& table, const IndexPath&) override {
        auto cell = table.DequeueReusableCell("Cell");
        return cell ? cell : std::make_shared<TableViewCell>(CellStyle::Default, "Cell");
    }
    int footers = 0;
};

TEST_F(ControlsTest, GroupedTablesLayOutHeadersRowsAndFooters) {
    TableView table({0, 0, 320, 367}, TableStyle::Grouped);
    auto source = std::make_shared<GroupedSource>();
    table.SetSource(source);
    // Section 0: 10 inset, one 44 row, a 44 footer; section 1: 46 titled header, rows of 60.
    EXPECT_EQ(table.RectForRowAtIndexPath({0, 0}), (Rect{0, 10, 320, 44}));
    EXPECT_EQ(table.RectForFooterInSection(0), (Rect{0, 54, 320, 44}));
    // Section 0 ends at 10 + 44 + 44 = 98. The header takes 46 and the two rows before this one
    // 120, which puts it at 264.
    EXPECT_EQ(table.RectForRowAtIndexPath({1, 2}), (Rect{0, 98 + 46 + 120, 320, 60}));
    EXPECT_EQ(table.ContentSize().height, 98 + 46 + 180);
    // The row's rectangle spans the whole table from x 0, but the cell placed in it starts 10
    // points in.
    EXPECT_EQ(table.CellForRowAtIndexPath({1, 0})->Frame().X(), 10) << "grouped rows are inset";
    auto footer = table.FooterView(0);
    ASSERT_TRUE(footer);
    // The footer area starts at 54 and the view asked for y 10 within it, hence 64; its own x,
    // width and height are kept.
    EXPECT_EQ(footer->Frame(), (Rect{10, 64, 200, 44}));
    EXPECT_EQ(table.HeaderTitle(1), "Login");

    table.SelectRow({1, 1});
    table.ReloadData();
    EXPECT_FALSE(table.IndexPathForSelectedRow()) << "a reload clears the selection";
    // One footer from the first load and one from the reload: neither the layout queries nor the
    // selection in between asked for another.
    EXPECT_EQ(source->footers, 2);
    // The content is 324 points high and the table 367, so all four rows are visible without
    // scrolling.
    EXPECT_EQ(table.VisibleCells().size(), 4u);
    EXPECT_EQ(table.ReuseQueueSize("Cell"), 0u) << "the reload took its cells back from the queue";
}

TEST_F(ControlsTest, ReadOnlyTextsFindPhoneNumbersAndWebAddresses) {
    TextView text;
    text.SetEditable(false);
    text.SetText(
        "客服热线020-81230000，或访问 www.pova.test/help。编号10658 和 123，见 https://pova.test/a?b=1.");
    EXPECT_TRUE(text.Links().empty()) << "no detection asked for";
    text.SetDataDetectorTypes(kDataDetectorAll);
    EXPECT_EQ(text.Links(), (std::vector<TextLink>{{"020-81230000", "tel:02081230000"},
                                                   {"www.pova.test/help", "http://www.pova.test/help"},
                                                   {"10658", "tel:10658"},
                                                   {"https://pova.test/a?b=1", "https://pova.test/a?b=1"}}));
    // With web links alone asked for, the two phone numbers drop out and the two addresses remain.
    text.SetDataDetectorTypes(kDataDetectorLink);
    EXPECT_EQ(text.Links().size(), 2u);
    text.SetEditable(true);
    EXPECT_TRUE(text.Links().empty()) << "an editable text has no links";
}

TEST_F(ControlsTest, AFieldShowsItsClearButtonByItsModeAndAlignsByItsContentAlignment) {
    auto window = std::make_shared<Window>();
    auto field = std::make_shared<TextField>(Rect{10, 10, 200, 30});
    window->AddSubview(field);
    window->MakeKeyAndVisible();
    field->SetText("abc");
    struct Case {
        TextFieldViewMode mode;
        bool idle, editing;
    };
    const Case cases[] = {{TextFieldViewMode::Never, false, false},
                          {TextFieldViewMode::WhileEditing, false, true},
                          {TextFieldViewMode::UnlessEditing, true, false},
                          {TextFieldViewMode::Always, true, true}};
    for (const auto& c : cases) {
        field->SetClearButtonMode(c.mode);
        EXPECT_EQ(field->ShowsClearButton(), c.idle) << static_cast<int>(c.mode);
        field->BecomeFirstResponder();
        EXPECT_EQ(field->ShowsClearButton(), c.editing) << static_cast<int>(c.mode);
        field->ResignFirstResponder();
    }
    // The mode is still Always from the last case, so the empty text is the one reason for the
    // button to go.
    field->SetText("");
    EXPECT_FALSE(field->ShowsClearButton()) << "nothing to clear";

    field->SetTextAlignment(Alignment::Center);
    EXPECT_EQ(field->EffectiveAlignment(), Alignment::Center);
    // Both alignments are now set, and the content alignment wins over the text's Center.
    field->SetContentHorizontalAlignment(ContentHorizontalAlignment::Right);
    EXPECT_EQ(field->EffectiveAlignment(), Alignment::Right);
    Window::CloseAll();
}

TEST_F(ControlsTest, SubviewsMayBeRemovedWhileACallerGoesThroughThem) {
    View parent;
    std::vector<std::shared_ptr<View>> children;
    for (int i = 0; i < 4; ++i) {
        children.push_back(std::make_shared<View>());
        parent.AddSubview(children.back());
    }
    int seen = 0;
    // The walk must go over the list as it stood at the start. The first round also removes the
    // last child, which is still visited later and removed a second time, so removing a view
    // without a superview must do nothing. The vector above keeps the children alive.
    for (const auto& child : parent.Subviews()) {
        ++seen;
        child->RemoveFromSuperview();  // a handler may do this to its own or another view
        if (seen == 1) children[3]->RemoveFromSuperview();
    }
    EXPECT_EQ(seen, 4) << "the walk saw the list as it was";
    EXPECT_EQ(parent.SubviewCount(), 0u);
    parent.AddSubview(children[0]);
    parent.AddSubview(children[1]);
    parent.RemoveAllSubviews();
    EXPECT_EQ(parent.SubviewCount(), 0u);
    EXPECT_EQ(children[0]->Superview(), nullptr);
}

TEST_F(ControlsTest, ImagesFollowTheScreenScale) {
    TempFolder bundle;
    std::filesystem::create_directories(bundle.Path() / "Images");
    Image::Create(10, 10)->WritePng(bundle.Path() / "Images/icon.png");
    Image::Create(20, 20)->WritePng(bundle.Path() / "Images/icon@2x.png");
    // Points the bundle at the temporary folder, so Named looks up the two pictures written above.
    ScopedFolders folders(harness_.Home(), bundle.Path());
    Screen::Main().SetScale(2);
    auto image = Image::Named("Images/icon.png");
    // The scale goes back before the checks, which shows that the image keeps the scale it was
    // loaded with. Its 20 pixels at scale 2 make 10 points.
    Screen::Main().SetScale(1);
    ASSERT_TRUE(image);
    EXPECT_DOUBLE_EQ(image->Scale(), 2);
    EXPECT_EQ(image->GetSize(), (Size{10, 10}));
    // The same name now gives the plain file: the earlier @2x answer must not be reused after the
    // screen's scale changed.
    EXPECT_DOUBLE_EQ(Image::Named("Images/icon.png")->Scale(), 1);
}

// A scroll view taller than the content view that holds it (the part below lies under a bar), as
// a screen's table may be, with a button near its bottom.
TEST_F(ControlsTest, ATapOnAControlPartlyUnderABarScrollsItIntoViewFirst) {
    // The content view ends at 400 and the button spans 380 to 420, so its lower 20 points are
    // hidden although the scroll view itself reaches down to 500. The visible part has to be
    // worked out from the ancestors too.
    auto window = std::make_shared<Window>();
    auto content = std::make_shared<View>(Rect{0, 0, 320, 400});
    auto scroll = std::make_shared<ScrollView>(Rect{0, 0, 320, 500});
    scroll->SetContentSize({320, 1200});
    auto button = Button::Create(ButtonKind::RoundedRect, {90, 380, 140, 40});
    int taps = 0;
    button->AddTarget(ControlEvent::TouchUpInside, [&](Object*) { ++taps; });
    auto bar = std::make_shared<View>(Rect{0, 400, 320, 49});
    scroll->AddSubview(button);
    content->AddSubview(scroll);
    window->AddSubview(content);
    window->AddSubview(bar);
    window->MakeKeyAndVisible();

    EXPECT_EQ(UserTap(*button).get(), button.get());
    EXPECT_EQ(taps, 1);
    EXPECT_DOUBLE_EQ(scroll->ContentOffset().y, 20) << "the least that shows it whole";

    UserScroll(*scroll, 390);  // now partly scrolled out above
    UserTap(*button);
    EXPECT_EQ(taps, 2);
    // The button's top lies at 380 in the content, above what is visible, so the offset goes back
    // just far enough to bring that edge to the top.
    EXPECT_DOUBLE_EQ(scroll->ContentOffset().y, 380);
    UserTap(*button);
    EXPECT_DOUBLE_EQ(scroll->ContentOffset().y, 380) << "a control in view does not move";
    Window::CloseAll();
}

// Two wheels of lettered rows.
class LetterWheels : public PickerViewDataSource, public PickerViewDelegate {
public:
    int NumberOfComponentsInPickerView(PickerView&) override { return 2; }
    int NumberOfRowsInComponent(PickerView&, int component) override { return component == 0 ? 3 : 2; }
    std::string TitleForRow(PickerView&, int row, int component) override {
        // Counts letters up from 'a' on the first wheel and from 'x' on the second, giving a b c
        // and x y.
        return std::string(1, static_cast<char>((component == 0 ? 'a' : 'x') + row));
    }
};

TEST_F(ControlsTest, TheScreenPrintNamesPictureButtonsWithoutExtensionAndListsPickerRows) {
    TempFolder pictures;
    struct Case {
        const char* file;
        const char* name;
    };
    // The @2x mark goes along with the extension, so a picture has the same name at either scale.
    const Case cases[] = {{"phone.png", "phone"}, {"locate@2x.png", "locate"}};
    for (const auto& c : cases) {
        Image::Create(4, 4)->WritePng(pictures.Path() / c.file);
        auto window = std::make_shared<Window>();
        auto button = Button::Create(ButtonKind::Custom, {10, 10, 29, 29});
        button->SetImage(Image::FromFile(pictures.Path() / c.file));
        window->AddSubview(button);
        window->MakeKeyAndVisible();
        auto screen = inspect::RenderScreen();
        EXPECT_NE(screen.text.find("1: [" + std::string(c.name) + "]\n"), std::string::npos) << screen.text;
        EXPECT_EQ(screen.FindByName(c.name).size(), 1u) << "a script names it so";
        // Closing the window each round leaves the next button as the only control on the screen,
        // so it is number 1 again.
        Window::CloseAll();
    }

    auto window = std::make_shared<Window>();
    auto picker = std::make_shared<PickerView>();
    auto wheels = std::make_shared<LetterWheels>();
    picker->SetDataSource(wheels);
    picker->SetDelegate(wheels);
    picker->SelectRow(1, 0);
    window->AddSubview(picker);
    window->MakeKeyAndVisible();
    // Row 1 was selected on wheel 0 and nothing on wheel 1, which stays on its first row. The
    // first line gives the chosen titles; the lines under it list each wheel's rows with the
    // chosen one in angle brackets.
    EXPECT_NE(inspect::RenderScreen().text.find("1: picker | b | x\n  wheel 0: a <b> c\n  wheel 1: <x> y\n"),
              std::string::npos)
        << inspect::RenderScreen().text;
    Window::CloseAll();
}

// Two wheels that count how often each is asked for its titles.
class CountedWheels : public PickerViewDataSource, public PickerViewDelegate {
public:
    int NumberOfComponentsInPickerView(PickerView&) override { return 2; }
    int NumberOfRowsInComponent(PickerView&, int component) override { return component == 0 ? 4 : 3; }
    // Counts per wheel and puts both numbers into the title, so "0.2" can only be row 2 of wheel
    // 0.
    std::string TitleForRow(PickerView&, int row, int component) override {
        ++asked[component];
        return std::to_string(component) + "." + std::to_string(row);
    }
    int asked[2] = {0, 0};
};

// Titles are asked as a phone asks them: each wheel's rows once when shown, then again only
// for a wheel that is reloaded or scrolled to another row; printing and drawing the screen
// again ask nothing.
TEST_F(ControlsTest, APickerAsksForTitlesWhenShownReloadedOrScrolled) {
    auto window = std::make_shared<Window>();
    auto picker = std::make_shared<PickerView>();
    auto wheels = std::make_shared<CountedWheels>();
    picker->SetDataSource(wheels);
    picker->SetDelegate(wheels);
    window->AddSubview(picker);
    window->MakeKeyAndVisible();
    auto image = Image::Create(320, 216);
    cairo_t* cr = cairo_create(image->Surface());
    // Prints the screen and also draws the picker onto a real surface, since either path could ask
    // for titles.
    auto redraw = [&] {
        (void)inspect::RenderScreen();
        picker->Draw(cr, picker->Bounds());
    };
    struct Step {
        const char* what;
        std::function<void()> action;
        int wheel0, wheel1;  // rows asked by the step, per wheel
    };
    // The steps share one picker and depend on their order: settling again on row 2 asks nothing
    // only because the step before turned the wheel there. The expected numbers are 0 or a wheel's
    // full row count, 4 or 3, because a wheel is asked for all its rows or none.
    const Step steps[] = {
        {"shown", redraw, 4, 3},
        {"redrawn", redraw, 0, 0},
        {"wheel 1 reloaded", [&] { picker->ReloadComponent(1); }, 0, 3},
        {"wheel 0 turned by a person", [&] { UserPickRow(*picker, 0, 2); }, 4, 0},
        {"wheel 0 settling on its row again", [&] { UserPickRow(*picker, 0, 2); }, 0, 0},
        {"wheel 1 selected by the program", [&] { picker->SelectRow(2, 1); }, 0, 3},
        {"every wheel reloaded", [&] { picker->ReloadAllComponents(); }, 4, 3},
        {"a new delegate", [&] { picker->SetDelegate(wheels); }, 4, 3},
    };
    for (const auto& step : steps) {
        const int before[2] = {wheels->asked[0], wheels->asked[1]};
        step.action();
        // The first redraw picks up titles that are fetched only when needed, and the second shows
        // that nothing more is asked. Both count towards the step.
        redraw();
        redraw();
        EXPECT_EQ(wheels->asked[0] - before[0], step.wheel0) << step.what;
        EXPECT_EQ(wheels->asked[1] - before[1], step.wheel1) << step.what;
    }
    // Row 2 was picked on both wheels, and the choice has outlasted the reloads and the new
    // delegate.
    EXPECT_NE(inspect::RenderScreen().text.find("picker | 0.2 | 1.2\n  wheel 0: 0.0 0.1 <0.2> 0.3\n"),
              std::string::npos)
        << "the titles asked are the ones shown";
    // The context from cairo_create belongs to the caller. The redraw lambda still refers to it,
    // so it must not be called after this.
    cairo_destroy(cr);
    Window::CloseAll();
}

// Both container controllers lay out their bar and the shown screen in their root view, and
// that view may outlive them (a superview or a caller still holds it) without calling back.
TEST_F(ControlsTest, ContainerViewsFollowTheirControllerAndOutliveIt) {
    auto root = std::make_shared<ViewController>();
    auto navigation = std::make_shared<NavigationController>(root);
    std::shared_ptr<View> stack = navigation->GetView();
    stack->SetFrame({0, 0, 320, 300});
    EXPECT_EQ(navigation->GetNavigationBar()->Frame(), (Rect{0, 0, 320, NavigationBar::kHeight}));

    auto tabs = std::make_shared<TabBarController>();
    tabs->SetViewControllers({std::make_shared<ViewController>()});
    std::shared_ptr<View> tabView = tabs->GetView();
    tabView->SetFrame({0, 0, 320, 200});
    // The tab bar stands at the bottom edge, so its top depends on the height just given to the
    // view; the navigation bar above stays at 0.
    EXPECT_EQ(tabs->GetTabBar()->Frame(), (Rect{0, 200 - TabBar::kHeight, 320, TabBar::kHeight}));

    // The local pointers keep the two views alive while their controllers go. Resizing them then
    // runs the layout that used to reach the controllers, which must no longer call into them.
    navigation.reset();
    tabs.reset();
    stack->SetFrame({0, 0, 320, 100});
    tabView->SetFrame({0, 0, 320, 100});
    EXPECT_EQ(stack->Frame().Height(), 100);
}

// A title stands in the middle of the bar, moves aside from a back button it would run into,
// and is cut only where it is wider than the room the buttons leave.
TEST_F(ControlsTest, ANavigationTitleUsesTheRoomBesideItsButtonsAndIsCutOnlyWhereItDoesNotFit) {
    struct Case {
        std::string below;  // the title of the screen under it ("": none, so no back button)
        bool rightButton;
        std::string title;
        bool whole;
    };
    const Case cases[] = {
        {"", false, "设置", true},
        {"系统设置", false, "详情", true},
        {"系统设置", false, "附近营业厅与热点数", true},
        {"系统设置", true, "附近营业厅与热点数", false},
        {"返回", false, "一个放不下的很长很长很长很长的标题", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto root = std::make_shared<ViewController>();
        root->SetTitle(c.below);
        auto navigation = std::make_shared<NavigationController>(root);
        // Without a title below, the root itself is the screen under test and has no back button;
        // otherwise a second screen is pushed, and the root's title is what lies under it.
        auto screen = root;
        if (!c.below.empty()) {
            screen = std::make_shared<ViewController>();
            navigation->PushViewController(screen, false);
        }
        screen->SetTitle(c.title);
        if (c.rightButton)
            screen->GetNavigationItem()->SetRightBarButtonItem(std::make_shared<BarButtonItem>("刷新"));
        navigation->GetView()->SetFrame({0, 0, 320, 480});
        NavigationBar& bar = *navigation->GetNavigationBar();
        // Lays the bar out directly, after the titles, the button and the width are set, so the
        // frames read below are current without running the loop.
        bar.LayoutSubviews();
        const Label& label = *bar.TitleLabel();
        const Rect shown = label.Frame();
        const double width = TextMetrics::Width(c.title, label.GetFont());
        // Fit returns the text unchanged when it has room, so comparing it with the title tells
        // whether the title is shown whole.
        EXPECT_EQ(TextDrawing::Fit(c.title, label.GetFont(), shown.Width()) == c.title, c.whole)
            << shown.Width();
        EXPECT_GE(shown.X(), 0);
        EXPECT_LE(shown.MaxX(), bar.Bounds().Width());
        if (bar.BackButtonView()) {
            EXPECT_GT(shown.X(), bar.BackButtonView()->Frame().MaxX());
        }
        if (bar.RightButtonView()) {
            EXPECT_LT(shown.MaxX(), bar.RightButtonView()->Frame().X());
        }
        // The bar is 320 wide, so its middle is at 160. A title up to half the bar's width must be
        // centred; a wider one may have moved aside, and only its limits are checked.
        if (width <= 160) {
            EXPECT_DOUBLE_EQ(shown.Center().x, 160) << "a title that fits stays in the middle";
        }
    }
}

// A screen goes back to the one under it, and whatever was pushed above it goes too; a root
// screen and a screen on no stack stay where they are.
TEST_F(ControlsTest, PoppingToTheScreenBelowTakesWhatLiesAbove) {
    struct Case {
        int screen;  // on a stack of four from the root up; -1: a screen on no stack
        std::size_t left;
    };
    // Popping from screen 2 of 0 to 3 removes both 2 and 3 and leaves two. The root has nothing
    // under it and the loose screen has no stack, so all four stay.
    const Case cases[] = {{2, 2}, {3, 3}, {1, 1}, {0, 4}, {-1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        std::vector<std::shared_ptr<ViewController>> screens;
        for (int i = 0; i < 4; ++i) screens.push_back(std::make_shared<ViewController>());
        auto navigation = std::make_shared<NavigationController>(screens[0]);
        auto window = std::make_shared<Window>();
        window->AddSubview(navigation->GetView());
        window->MakeKeyAndVisible();
        for (int i = 1; i < 4; ++i) navigation->PushViewController(screens[i], false);
        // Lets the pushes settle before the pop. The pop is animated, so the loop runs again
        // before the stack and the visible screen are compared.
        harness_.RunUntilIdle();
        auto elsewhere = std::make_shared<ViewController>();
        PopToScreenBelow(c.screen < 0 ? *elsewhere : *screens[static_cast<std::size_t>(c.screen)], true);
        harness_.RunUntilIdle();
        // What remains must be the first screens in their original order, and the last of them
        // must be the one on display.
        const std::vector<std::shared_ptr<ViewController>> left(screens.begin(),
                                                                screens.begin() + static_cast<long>(c.left));
        EXPECT_EQ(navigation->ViewControllers(), left);
        EXPECT_EQ(inspect::VisibleScreen(), left.back().get());
        Window::CloseAll();
    }
}

}  // namespace
}  // namespace platform
