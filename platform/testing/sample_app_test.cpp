/*
 * Runs the whole sample application under the harness and checks its behaviour from launch to
 * alerts, tabs, tables and timers. Tests act either as a person, through the User functions, or as
 * the program, by calling the controls directly, and the two often raise different events. The
 * sample's screens and delegates write their callbacks to one shared log. TakeLog returns the log
 * and empties it, so each comparison covers just what happened since the last one. Transitions and
 * alerts finish when the harness runs the loop, which is why many tests look at the log both
 * before and after RunUntilIdle.
 */
#include "platform/sample/sample_app.h"

#include <gtest/gtest.h>

#include "platform/runtime/dispatch.h"
#include "platform/testing/harness.h"
#include "platform/testing/inspection.h"
#include "platform/ui/user_input.h"

namespace sample {
namespace {

using Lines = std::vector<std::string>;

// The sample application started under the harness, with the log emptied after launch.
class SampleAppTest : public ::testing::Test {
protected:
    SampleAppTest() : harness_(std::filesystem::path(HALVEX_SOURCE_DIR) / "platform/testing/testdata") {
        SampleAppDelegate::Register();
        // The log is shared by the whole process, so lines from an earlier test are removed before
        // launch writes its own.
        SampleLog().clear();
        harness_.Start("SampleAppDelegate");
        launchLog_ = TakeLog();
    }

    static Lines TakeLog() {
        Lines log = SampleLog();
        SampleLog().clear();
        return log;
    }
    // Looked up on each call and not kept, because the outlet is bound again when the list's view
    // is reloaded after a memory warning.
    TableView& Table() { return *App().list->tableView_; }
    NavigationController& HomeStack() { return *App().listStack; }
    TabBarController& Tabs() { return *App().tabs; }
    // Needs the list on top of the home stack, since it taps row 1.0 there. It waits for the push
    // to end and discards the lines that opening wrote, so the caller starts with an empty log.
    FormScreen& OpenForm() {
        UserTapRow(Table(), {1, 0});
        harness_.RunUntilIdle();
        auto* form = dynamic_cast<FormScreen*>(HomeStack().TopViewController());
        // Not a fatal check, because gtest's ASSERT macros can be used only in functions that
        // return void.
        EXPECT_NE(form, nullptr);
        TakeLog();
        return *form;
    }

    AppHarness harness_;
    Lines launchLog_;
};

TEST_F(SampleAppTest, LaunchShowsTheFirstTabAndLoadsOtherTabsLazily) {
    // "app active" comes between the two appearance callbacks: the first screen has appeared fully
    // only after launch is over.
    EXPECT_EQ(launchLog_, (Lines{"app launched", "List viewDidLoad", "List viewWillAppear", "app active",
                                 "List viewDidAppear"}));
    auto stacks = inspect::NavigationStacks();
    ASSERT_EQ(stacks.size(), 2u);
    EXPECT_EQ(inspect::StackNames(*stacks[0]), Lines{"SampleListScreen"});
    EXPECT_FALSE(App().settings->IsViewLoaded()) << "a tab never shown has no view yet";
    EXPECT_EQ(inspect::VisibleScreen(), App().list.get());

    // The list's nib bound its outlets and laid the views out by its frames.
    EXPECT_EQ(App().list->headerLabel_->Text(), "Pick a row");
    // Relative to the list's view: 20 points stay free at the top, and 20 + 347 fills its height
    // of 367.
    EXPECT_EQ(Table().Frame(), (Rect{0, 20, 320, 347}));
    // 320 x 480 screen, 20-point status bar, 44-point navigation bar, 49-point tab bar.
    EXPECT_EQ(App().list->GetView()->FrameInWindow(), (Rect{0, 64, 320, 367}));
    EXPECT_DOUBLE_EQ(Tabs().GetTabBar()->Frame().Height(), 49);
    EXPECT_DOUBLE_EQ(HomeStack().GetNavigationBar()->Frame().Height(), 44);
    EXPECT_TRUE(App().window->IsKeyWindow());
}

TEST_F(SampleAppTest, PushAndPopRunTheAppearanceCallbacksInOrder) {
    UserTapRow(Table(), {0, 2});
    // The new screen's view is loaded before the old one is told that it will disappear.
    EXPECT_EQ(TakeLog(), (Lines{"List select 0.2", "Detail viewDidLoad", "List viewWillDisappear",
                                "Detail viewWillAppear"}))
        << "did-callbacks wait for the transition";
    harness_.RunUntilIdle();
    EXPECT_EQ(TakeLog(), (Lines{"List viewDidDisappear", "Detail viewDidAppear"}));
    // The list goes by its registered name, and the detail screen by its C++ type name.
    EXPECT_EQ(inspect::StackNames(HomeStack()), (Lines{"SampleListScreen", "sample::DetailScreen"}));
    // Rows count from 0 and their texts from 1, so row 0.2 reads "Item 3".
    EXPECT_NE(inspect::FindLabel("Item 3"), nullptr);
    EXPECT_EQ(HomeStack().GetNavigationBar()->BackButtonTitle(), "List");

    UserGoBack(HomeStack());
    // No "List viewDidLoad" here: the list kept its view while it was covered.
    EXPECT_EQ(TakeLog(), (Lines{"Detail viewWillDisappear", "List viewWillAppear"}));
    harness_.RunUntilIdle();
    EXPECT_EQ(TakeLog(), (Lines{"Detail viewDidDisappear", "List viewDidAppear"}));
    EXPECT_EQ(HomeStack().ViewControllers().size(), 1u);
}

TEST_F(SampleAppTest, ASelectedRowStaysSelectedUntilDeselected) {
    UserTapRow(Table(), {0, 1});
    harness_.RunUntilIdle();
    EXPECT_EQ(Table().IndexPathForSelectedRow(), (IndexPath{0, 1}));
    UserGoBack(HomeStack());
    harness_.RunUntilIdle();
    EXPECT_EQ(Table().IndexPathForSelectedRow(), (IndexPath{0, 1})) << "coming back does not clear it";
    EXPECT_TRUE(Table().CellForRowAtIndexPath({0, 1})->Selected());
    TakeLog();
    // Deselecting by the program clears both the table's selection and the cell's own state.
    Table().DeselectRow({0, 1}, true);
    EXPECT_FALSE(Table().IndexPathForSelectedRow());
    EXPECT_FALSE(Table().CellForRowAtIndexPath({0, 1})->Selected());

    // A table that allows no selection neither selects nor tells its source.
    Table().SetAllowsSelection(false);
    UserTapRow(Table(), {0, 0});
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_FALSE(Table().IndexPathForSelectedRow());
}

TEST_F(SampleAppTest, OnlyVisibleRowsHaveCellsAndScrolledOutCellsAreReused) {
    auto& source = *App().list->source_;
    // 347 points of table: the "Items" header (22) and rows of 44 points.
    auto visible = Table().IndexPathsForVisibleRows();
    // Row 0.7 starts at 22 + 7 * 44 = 330, inside the 347 points. Row 0.8 would start at 374, so
    // eight rows are visible.
    ASSERT_EQ(visible.size(), 8u);
    EXPECT_EQ(visible.back(), (IndexPath{0, 7}));
    EXPECT_EQ(source.created, 8);
    // A row outside the visible part has no cell, so asking for it gives null and does not create
    // one.
    EXPECT_EQ(Table().CellForRowAtIndexPath({0, 20}), nullptr);

    UserScroll(Table(), 44 * 10);
    auto afterScroll = Table().IndexPathsForVisibleRows();
    // At offset 440, row 0.8 has ended at 418 and row 0.9 runs from 418 to 462, so it is the first
    // one partly visible.
    EXPECT_EQ(afterScroll.front(), (IndexPath{0, 9}));
    EXPECT_EQ(Table().CellForRowAtIndexPath({0, 1}), nullptr);
    // The view now reaches to 787 and row 0.17 starts at 770, so rows 9 to 17 are visible. That is
    // nine cells, one more than before.
    EXPECT_EQ(source.created, 9) << "rows scrolled in take the cells scrolled out";
    // No cell is lost: each one created is either visible or waiting in the reuse queue.
    EXPECT_EQ(Table().VisibleCells().size() + Table().ReuseQueueSize("Row"), 9u);
    // A reused cell must show its new row's text, not that of the row it came from.
    EXPECT_EQ(Table().CellForRowAtIndexPath({0, 12})->TextLabel()->Text(), "Item 13");

    // Tapping a row off the screen scrolls to it first, as a person would.
    UserTapRow(Table(), {1, 1});
    EXPECT_NE(Table().CellForRowAtIndexPath({1, 1}), nullptr);
    // A bound and not an exact count: the jump to the second section may need another cell, but
    // not one for each row passed.
    EXPECT_LE(source.created, 10);
}

TEST_F(SampleAppTest, SwitchingTabsForwardsTheCallbacksToTheTopScreens) {
    UserSelectTab(Tabs(), 1);
    // The delegate is asked before anything changes, and told of the selection after the
    // will-callbacks but before the transition ends.
    EXPECT_EQ(TakeLog(), (Lines{"tab should-select 1", "Settings viewDidLoad", "List viewWillDisappear",
                                "Settings viewWillAppear", "tab did-select 1"}));
    harness_.RunUntilIdle();
    EXPECT_EQ(TakeLog(), (Lines{"List viewDidDisappear", "Settings viewDidAppear"}));
    EXPECT_EQ(inspect::VisibleScreen(), App().settings.get());

    // A refused selection changes nothing and tells nobody more.
    App().tabDelegate->refuse = true;
    UserSelectTab(Tabs(), 0);
    harness_.RunUntilIdle();
    // The question is the only line: no screen heard that it would appear or disappear.
    EXPECT_EQ(TakeLog(), Lines{"tab should-select 0"});
    EXPECT_EQ(Tabs().SelectedIndex(), 1);

    // Selecting by the program asks the delegate nothing.
    Tabs().SetSelectedIndex(0);
    harness_.RunUntilIdle();
    // The callbacks of the screens are the same as for a tap, but without the two "tab" lines.
    EXPECT_EQ(TakeLog(), (Lines{"Settings viewWillDisappear", "List viewWillAppear",
                                "Settings viewDidDisappear", "List viewDidAppear"}));
}

TEST_F(SampleAppTest, RetappingTheSelectedTabPopsItsStackToTheRootAfterShouldSelect) {
    UserTapRow(Table(), {0, 0});
    harness_.RunUntilIdle();
    // The stack is now list, detail, deeper, so that popping to the root has a screen to skip.
    HomeStack().PushViewController(std::make_shared<DetailScreen>("deeper"), false);
    harness_.RunUntilIdle();
    ASSERT_EQ(HomeStack().ViewControllers().size(), 3u);
    TakeLog();

    UserSelectTab(Tabs(), 0);
    harness_.RunUntilIdle();
    // There is one pair of Detail lines although two detail screens leave. The one in the middle
    // was not visible and hears nothing.
    EXPECT_EQ(TakeLog(), (Lines{"tab should-select 0", "Detail viewWillDisappear", "List viewWillAppear",
                                "tab did-select 0", "Detail viewDidDisappear", "List viewDidAppear"}));
    EXPECT_EQ(HomeStack().ViewControllers().size(), 1u);

    App().tabDelegate->refuse = true;
    // The stack is built up again, so that the refused tap has something it could have popped.
    UserTapRow(Table(), {0, 0});
    harness_.RunUntilIdle();
    UserSelectTab(Tabs(), 0);
    EXPECT_EQ(HomeStack().ViewControllers().size(), 2u) << "refused: no pop";
}

TEST_F(SampleAppTest, ProgrammaticChangesFireNoUserEvents) {
    auto& form = OpenForm();
    // Shows the settings so that their view loads and their controls exist. The form stays on the
    // home stack meanwhile.
    UserSelectTab(Tabs(), 1);
    harness_.RunUntilIdle();
    auto& settings = *App().settings;
    TakeLog();

    // The program sets values: nothing is raised.
    form.numberField_->SetText("13800000000");
    form.optionSwitch_->SetOn(true);
    form.modeSegments_->SetSelectedSegment(1);
    settings.search_->SetText("abc");
    // SelectRow takes the row first and then the wheel, while UserPickRow below takes the wheel
    // first.
    settings.picker_->SelectRow(2, 0);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(settings.picker_->SelectedRowInComponent(0), 2);

    // A person does the same: each raises its event once.
    UserType(*settings.search_, "abcd");
    UserSearch(*settings.search_);
    UserCancelSearch(*settings.search_);
    UserPickRow(*settings.picker_, 0, 1);
    EXPECT_EQ(settings.picker_->NumberOfRowsInComponent(1), 4) << "the delegate reloaded the second wheel";
    UserPickRow(*settings.picker_, 1, 3);
    UserScroll(*settings.scroll_, 1000);  // kept inside the content
    // The scroll asked for 1000 and the event reports 300, the furthest the content allows.
    EXPECT_EQ(TakeLog(), (Lines{"search text abcd", "search button", "search cancel", "picker 0 1",
                                "picker 1 3", "scrolled 300"}));
    // The second wheel has 4 rows, 0 to 3, so row 4 is refused with an error and not moved to the
    // nearest one.
    EXPECT_THROW(UserPickRow(*settings.picker_, 1, 4), UserInputError);

    UserSelectTab(Tabs(), 0);
    harness_.RunUntilIdle();
    TakeLog();
    // The program turned the switch on above, so one tap turns it off. In the same way the segment
    // was 1, so choosing 0 is a change.
    UserToggleSwitch(*form.optionSwitch_);
    UserChooseSegment(*form.modeSegments_, 0);
    UserChooseSegment(*form.modeSegments_, 0);  // the chosen one again: no change, no event
    EXPECT_EQ(TakeLog(), (Lines{"Form option off", "Form mode 0"}));
}

TEST_F(SampleAppTest, TypingGivesTheFieldTheKeyboardAndEndingEditingTakesItBack) {
    auto& form = OpenForm();
    UserType(*form.numberField_, "139");
    // The accessory view is asked for before editing begins, and the change is reported once for
    // the whole text.
    EXPECT_EQ(TakeLog(), (Lines{"Form inputAccessoryView", "Form number began", "Form number changed 139"}));
    EXPECT_TRUE(form.numberField_->IsEditing());
    UserType(*form.passwordField_, "secret");  // the focus moves: the first field's editing ends
    // The first field ends its editing before the second one's accessory view is asked for.
    EXPECT_EQ(TakeLog(), (Lines{"Form number ended", "Form inputAccessoryView"}));
    EXPECT_EQ(form.passwordField_->Text(), "secret");
    // Called on the form's view, it ends the editing of the field inside it, and afterwards no
    // view is first responder.
    EXPECT_TRUE(form.GetView()->EndEditing(true));
    EXPECT_EQ(View::CurrentFirstResponder(), nullptr);
    // Six characters in "secret", six stars on the screen.
    EXPECT_NE(inspect::RenderScreen().text.find("field \"******\""), std::string::npos)
        << "secure text is masked";

    form.numberField_->SetEnabled(false);
    // A field that is disabled refuses typing with an error, so a test cannot fill in what a
    // person could not.
    EXPECT_THROW(UserType(*form.numberField_, "1"), UserInputError);
}

TEST_F(SampleAppTest, AlertsComeUpAfterTheEventAreModalAndReportTheirButton) {
    auto& form = OpenForm();
    UserType(*form.numberField_, "139");
    TakeLog();
    UserTap(*form.submitButton_);
    // The program has already asked for the alert here. It comes up when the loop next runs.
    EXPECT_EQ(TakeLog(), (Lines{"Form submit", "Form submit shown"}));
    EXPECT_EQ(inspect::VisibleAlert(), nullptr) << "not before the current event has finished";
    harness_.RunUntilIdle();
    auto* alert = inspect::VisibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Message(), "Send 139?");
    EXPECT_FALSE(form.numberField_->IsEditing()) << "the keyboard goes under an alert";
    // The field's editing was ended by the alert coming up, not by the tap on the button.
    EXPECT_EQ(TakeLog(), Lines{"Form number ended"});

    // Modal: the screen under it takes no touch. An input meant for a view under it is refused;
    // a finger put down there lands on the alert's backdrop.
    EXPECT_THROW(UserTap(*form.submitButton_), AlertOpenError);
    EXPECT_THROW(UserTapBarButton(*form.save_), AlertOpenError);
    // UserTapAt aims at a point and not at a view, so it is not refused. It returns what the
    // finger landed on, which must belong to the alert's window.
    auto hit = UserTapAt(form.submitButton_->FrameInWindow().Center());
    ASSERT_NE(hit, nullptr);
    EXPECT_NE(hit.get(), form.submitButton_.get());
    EXPECT_EQ(hit->GetWindow(), alert->GetWindow());
    EXPECT_TRUE(TakeLog().empty());

    std::string screen = inspect::RenderScreen().text;
    EXPECT_NE(screen.find("!! Login: Send 139?"), std::string::npos) << screen;
    EXPECT_NE(screen.find("buttons: 0:[Cancel] 1:[OK]"), std::string::npos) << screen;

    UserPressAlertButton(1);
    // The click is reported at once. The dismissal waits for the loop, and after it the form
    // leaves the stack.
    EXPECT_EQ(TakeLog(), Lines{"alert clicked 1"});
    harness_.RunUntilIdle();
    EXPECT_EQ(TakeLog(), (Lines{"alert dismissed 1", "Form viewWillDisappear", "List viewWillAppear",
                                "Form viewDidDisappear", "List viewDidAppear"}));
    EXPECT_EQ(inspect::VisibleAlert(), nullptr);
    // AlertsShown is a history, so the alert is still listed after it has closed.
    ASSERT_EQ(inspect::AlertsShown().size(), 1u);
    EXPECT_EQ(inspect::AlertsShown()[0].buttons, (Lines{"Cancel", "OK"}));
    // No alert is open any more, so there is no button to press.
    EXPECT_THROW(UserPressAlertButton(0), UserInputError);
}

TEST_F(SampleAppTest, AProgrammaticAlertDismissalFiresDismissedOnly) {
    auto& form = OpenForm();
    UserTap(*form.submitButton_);
    harness_.RunUntilIdle();
    TakeLog();
    form.alert_->DismissWithClickedButtonIndex(0, true);
    harness_.RunUntilIdle();
    // No "alert clicked" line, and for button 0 the form stays on the stack, so submit can be
    // tapped again below.
    EXPECT_EQ(TakeLog(), Lines{"alert dismissed 0"});

    // Dismissed before it came up: it never shows.
    UserTap(*form.submitButton_);
    // The loop has not run since the tap, so this alert is still waiting to come up.
    form.alert_->DismissWithClickedButtonIndex(0, false);
    harness_.RunUntilIdle();
    EXPECT_EQ(inspect::VisibleAlert(), nullptr);
    // Still one: the alert dismissed while waiting is not counted as shown.
    EXPECT_EQ(inspect::AlertsShown().size(), 1u);
}

// A form raised for typing and brought to the front (as a transition does) stays under the
// bars: the first tap on a bar button reaches it, and the tab bar still takes its taps.
TEST_F(SampleAppTest, AScreenRaisedAndBroughtToTheFrontStaysUnderItsBars) {
    auto& form = OpenForm();
    UserType(*form.numberField_, "139");
    auto view = form.GetView();
    Rect rest = view->Frame();
    // Moves the top up by 70 and adds 70 to the height, so the bottom edge stays where it was and
    // the top goes under the bars.
    view->SetFrame({rest.X(), rest.Y() - 70, rest.Width(), rest.Height() + 70});
    // Puts the view in front of its siblings, so it would take the bars' taps if they did not stay
    // above it.
    view->Superview()->BringSubviewToFront(view.get());
    TakeLog();

    UserTapBarButton(*form.save_);
    EXPECT_EQ(TakeLog(), Lines{"Form save"}) << "the first tap";
    // 64 - 70 = -6, so the form's top is still above the screen's edge after the tap.
    EXPECT_EQ(form.GetView()->FrameInWindow().Y(), 64 - 70) << "the form itself was not moved back";
    auto hit = UserTap(*Tabs().GetTabBar()->ItemViews()[1]);
    EXPECT_EQ(hit.get(), Tabs().GetTabBar()->ItemViews()[1].get()) << "nor does it cover the tab bar";
}

TEST_F(SampleAppTest, BarButtonsAreClickedOnlyWhileEnabled) {
    auto& form = OpenForm();
    UserTapBarButton(*form.save_);
    form.save_->SetEnabled(false);
    // Tapping a disabled bar button raises no error and no event, unlike typing into a disabled
    // field.
    UserTapBarButton(*form.save_);
    EXPECT_EQ(TakeLog(), Lines{"Form save"});
    EXPECT_NE(inspect::RenderScreen().text.find("[Save] (disabled)"), std::string::npos);
}

TEST_F(SampleAppTest, AMemoryWarningUnloadsTheViewsOfScreensNotOnTheScreen) {
    UserTapRow(Table(), {0, 4});
    harness_.RunUntilIdle();
    TakeLog();
    UserMemoryWarning();
    // Only the covered list loses its view. The detail screen on top keeps its own.
    EXPECT_EQ(TakeLog(), (Lines{"app memory warning", "List viewDidUnload"}));
    EXPECT_FALSE(App().list->IsViewLoaded());
    EXPECT_TRUE(HomeStack().TopViewController()->IsViewLoaded());

    UserGoBack(HomeStack());
    // The list's view has to be loaded again before the list can appear, so viewDidLoad comes
    // ahead of the will-callbacks.
    EXPECT_EQ(TakeLog(), (Lines{"List viewDidLoad", "Detail viewWillDisappear", "List viewWillAppear"}));
    harness_.RunUntilIdle();
    EXPECT_TRUE(App().list->IsViewLoaded());
    EXPECT_EQ(App().list->GetView()->FrameInWindow(), (Rect{0, 64, 320, 367}));
    EXPECT_NE(inspect::FindLabel("Item 1"), nullptr) << "the reloaded view shows its table again";
}

TEST_F(SampleAppTest, AnExceptionEscapingACallbackIsReportedAndTheLoopGoesOn) {
    std::vector<std::string> reported;
    // The handler refers to the local list. The connection is declared after it and so is
    // destroyed first, and no call can reach a list that is gone.
    ScopedConnection connection = Application::Shared().UnhandledException().Connect(
        [&](const UnhandledExceptionInfo& info) { reported.push_back(info.where + ": " + info.message); });

    UserTapRow(Table(), {1, 1});  // the source throws
    EXPECT_EQ(reported, Lines{"touch: broken row"});
    // The exception is written to the console as well as passed to the handler.
    EXPECT_NE(harness_.Console().find("broken row"), std::string::npos);

    Timer::Schedule(0.5, false, [](Timer&) { throw std::logic_error("timer failed"); });
    // Passes the timer's half second on the virtual clock, so its exception is raised inside the
    // loop and reported as "timer".
    harness_.Advance(1);
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[1], "timer: timer failed");

    UserTapRow(Table(), {0, 0});  // and the application goes on
    harness_.RunUntilIdle();
    EXPECT_EQ(HomeStack().ViewControllers().size(), 2u);
}

TEST_F(SampleAppTest, TimersAndThreadsUseTheVirtualClockAndTheMainThread) {
    harness_.Advance(3.5);
    // The poll fires after 1, 2 and 3 seconds. At 3.5 the next one, due at 4, is half a second
    // away.
    EXPECT_EQ(App().pollTicks, 3);
    ASSERT_EQ(inspect::TimersScheduled().size(), 1u);
    EXPECT_TRUE(inspect::TimersScheduled()[0].repeats);
    EXPECT_NEAR(inspect::TimersScheduled()[0].secondsUntilFire, 0.5, 1e-9);

    App().StartThread();
    Thread::JoinAll();  // serves the thread's hand-offs meanwhile
    // Runs whatever the thread left for the main thread before the results are read.
    harness_.RunUntilIdle();
    EXPECT_EQ(App().startupSaw, 0);
    EXPECT_FALSE(App().poll->IsValid()) << "the thread handed the invalidation to the main thread";
    harness_.Advance(5);
    // Five more seconds bring no tick, because the timer has been invalidated.
    EXPECT_EQ(App().pollTicks, 3);
    // The clock stands exactly at the sum of the advances, 3.5 + 5 seconds. Joining the thread
    // took no virtual time.
    EXPECT_EQ(Now(), AppHarness::StartTime() + std::chrono::milliseconds(8500));
}

TEST_F(SampleAppTest, BecomingActiveAndOpeningUrlsReachTheApplication) {
    UserActivate();
    EXPECT_EQ(TakeLog(), Lines{"app active"});
    UserSelectTab(Tabs(), 1);
    harness_.RunUntilIdle();
    UserTap(*inspect::FindButton("Website"));
    EXPECT_EQ(inspect::UrlsOpened(), Lines{"http://www.example.com/client"});

    UserScroll(*App().settings->scroll_, 40);
    auto* link = inspect::FindButton("Website");
    ASSERT_NE(link, nullptr);
    // The content starts at 64, below the bars, and the button at 260 + 10 within it. Scrolled by
    // 40, its top is at 294.
    EXPECT_DOUBLE_EQ(link->FrameInWindow().Y(), 64 + 260 + 10 - 40) << "content moves with the scroll offset";
}

TEST_F(SampleAppTest, ModalScreensCoverTheTabsUntilDismissed) {
    auto modal = std::make_shared<LoggingScreen>("Modal");
    App().list->PresentModalViewController(modal, true);
    // The same order as a push: the new screen loads first, then both screens get their
    // will-callbacks.
    EXPECT_EQ(TakeLog(), (Lines{"Modal viewDidLoad", "List viewWillDisappear", "Modal viewWillAppear"}));
    harness_.RunUntilIdle();
    EXPECT_EQ(TakeLog(), (Lines{"List viewDidDisappear", "Modal viewDidAppear"}));
    EXPECT_EQ(inspect::VisibleScreen(), modal.get());
    // UserTap returns the view that was hit: aimed at a tab, it lands on the modal's view.
    EXPECT_EQ(UserTap(*Tabs().GetTabBar()->ItemViews()[1]).get(), modal->GetView().get())
        << "the modal covers the tabs";

    // Called on the modal itself, yet it is the list's reference to it that must be cleared, as
    // checked at the end.
    modal->DismissModalViewController(true);
    harness_.RunUntilIdle();
    EXPECT_EQ(TakeLog(), (Lines{"Modal viewWillDisappear", "List viewWillAppear", "Modal viewDidDisappear",
                                "List viewDidAppear"}));
    EXPECT_EQ(App().list->ModalViewController(), nullptr);
}

TEST_F(SampleAppTest, TouchesPassThroughLabelsToTheViewBelow) {
    auto* root = dynamic_cast<SampleTouchView*>(App().list->GetView().get());
    ASSERT_NE(root, nullptr);
    // The finger is put on the label, but the view that takes the touch is the screen's root,
    // which counts it.
    auto hit = UserTap(*App().list->headerLabel_);
    EXPECT_EQ(hit.get(), root);
    EXPECT_EQ(root->touches_, 1);
    // A cell's touch goes up through the table to the screen's view, then selects the row.
    UserTapRow(Table(), {0, 0});
    EXPECT_EQ(root->touches_, 2);
}

TEST_F(SampleAppTest, TheScreenTextNumbersWhatCanBeTapped) {
    auto screen = inspect::RenderScreen();
    EXPECT_NE(screen.text.find("== List =="), std::string::npos) << screen.text;
    EXPECT_NE(screen.text.find("-- Items --"), std::string::npos);
    EXPECT_NE(screen.text.find(": Item 1 | 10 >"), std::string::npos);
    EXPECT_NE(screen.text.find("tabs: "), std::string::npos);
    EXPECT_NE(screen.text.find("*"), std::string::npos);

    // Tapping a numbered row does what tapping the row does.
    const inspect::Target* row = nullptr;
    for (const auto& target : screen.targets) {
        if (target.isRow && target.row == IndexPath{0, 2}) row = &target;
    }
    ASSERT_NE(row, nullptr);
    // Looking up the printed number must give the very entry that the loop found.
    EXPECT_EQ(screen.Find(row->number), row);
    UserTapRow(*row->table, row->row);
    harness_.RunUntilIdle();
    // The back button is the first thing on the new screen that can be tapped, so it has number 1.
    EXPECT_NE(inspect::RenderScreen().text.find("== 1:<List Detail =="), std::string::npos)
        << inspect::RenderScreen().text;
}

TEST_F(SampleAppTest, NavigationBarsShowTheTopItemAndCanBeHiddenOrStandalone) {
    // A screen that draws its own bar, as the fee tab does: the stack's bar is hidden.
    auto screen = std::make_shared<LoggingScreen>("Own");
    // Set on the list's item, not on the new screen's, because the item below supplies the title
    // of the back button.
    App().list->GetNavigationItem()->SetBackBarButtonItem(std::make_shared<BarButtonItem>("Home"));
    HomeStack().PushViewController(screen, false);
    harness_.RunUntilIdle();
    EXPECT_EQ(HomeStack().GetNavigationBar()->BackButtonTitle(), "Home")
        << "the item below names the way back";
    screen->GetNavigationItem()->SetHidesBackButton(true);
    EXPECT_EQ(HomeStack().GetNavigationBar()->BackButtonView(), nullptr);
    // Without a back button a person has no way back, so the input is refused.
    EXPECT_THROW(UserGoBack(HomeStack()), UserInputError);

    HomeStack().SetNavigationBarHidden(true);
    // Without the bar the view starts right below the status bar: 480 - 20 - 49 = 411.
    EXPECT_EQ(screen->GetView()->FrameInWindow(), (Rect{0, 20, 320, 411}));
    auto bar = std::make_shared<NavigationBar>();
    auto item = std::make_shared<NavigationItem>("Fees");
    auto refresh = std::make_shared<BarButtonItem>("Refresh");
    int refreshes = 0;
    refresh->Clicked().Connect([&](Object*) { ++refreshes; });
    item->SetRightBarButtonItem(refresh);
    bar->PushNavigationItem(item, true);
    screen->GetView()->AddSubview(bar);
    bar->SizeToFit();
    EXPECT_EQ(bar->Frame(), (Rect{0, 0, 320, 44}));
    UserTapBarButton(*refresh);
    EXPECT_EQ(refreshes, 1);
    std::string text = inspect::RenderScreen().text;
    EXPECT_NE(text.find("== Fees "), std::string::npos) << text;
    EXPECT_EQ(text.find("== Own"), std::string::npos) << "the hidden bar is not shown";
}

TEST_F(SampleAppTest, AlertsShowTheirOwnSubviewsAndTakeTheirTouches) {
    // An alert holding a small table, as the login-mode choice is.
    struct ModeSource : TableViewSource {
        int NumberOfRowsInSection(TableView&, int) override { return 2; }
        std::shared_ptr<TableViewCell> CellForRowAtIndexPath(TableView&, const IndexPath& path) override {
            auto cell = std::make_shared<TableViewCell>(CellStyle::Default, "Mode");
            cell->TextLabel()->SetText(path.row == 0 ? "Password" : "Code");
            return cell;
        }
        void DidSelectRowAtIndexPath(TableView&, const IndexPath& path) override {
            // The row is noted before the dismissal, which always passes 0. The log therefore
            // shows "mode 1" followed by "dismissed 0".
            Note("mode " + std::to_string(path.row));
            alert->DismissWithClickedButtonIndex(0, true);
        }
        // A plain pointer that owns nothing. It must be set before a row can be chosen, and the
        // alert must outlive the choice.
        AlertView* alert = nullptr;
    };
    auto alert = std::make_shared<AlertView>("Mode", "", "Close");
    auto table = std::make_shared<TableView>(Rect{-18, -20, 320, 100}, TableStyle::Grouped);
    auto source = std::make_shared<ModeSource>();
    source->alert = alert.get();
    table->SetSource(source);
    alert->AddSubview(table);
    alert->Dismissed().Connect([](int index) { Note("dismissed " + std::to_string(index)); });
    alert->Show();
    harness_.RunUntilIdle();
    std::string text = inspect::RenderScreen().text;
    EXPECT_NE(text.find("!! Mode"), std::string::npos) << text;
    EXPECT_NE(text.find(": Password"), std::string::npos) << text;
    UserTapRow(*table, {0, 1});
    harness_.RunUntilIdle();
    // There is no click line: choosing a row in the alert's table is not pressing one of its
    // buttons.
    EXPECT_EQ(TakeLog(), (Lines{"mode 1", "dismissed 0"}));
    EXPECT_EQ(inspect::VisibleAlert(), nullptr);
}

TEST_F(SampleAppTest, AScreenThatHidesTheBottomBarHidesTheTabBarWhileItIsOnTheStack) {
    auto detail = std::make_shared<DetailScreen>("about");
    detail->SetHidesBottomBarWhenPushed(true);
    HomeStack().PushViewController(detail, true);
    harness_.RunUntilIdle();
    EXPECT_TRUE(Tabs().GetTabBar()->Hidden());
    // 64 + 416 = 480: the view gains the 49 points of the tab bar.
    EXPECT_EQ(detail->GetView()->FrameInWindow(), (Rect{0, 64, 320, 416})) << "down to the screen's bottom";
    EXPECT_EQ(inspect::RenderScreen().text.find("tabs:"), std::string::npos);

    // This screen does not ask for the bar to be hidden. The one below it does, and that is
    // enough.
    HomeStack().PushViewController(std::make_shared<DetailScreen>("deeper"), true);
    harness_.RunUntilIdle();
    EXPECT_TRUE(Tabs().GetTabBar()->Hidden()) << "a screen above it keeps the bar hidden";
    HomeStack().PopToRootViewController(true);
    harness_.RunUntilIdle();
    // With no such screen left on the stack, the bar returns and the list gets back its height of
    // 367.
    EXPECT_FALSE(Tabs().GetTabBar()->Hidden());
    EXPECT_EQ(App().list->GetView()->FrameInWindow(), (Rect{0, 64, 320, 367}));
}

TEST_F(SampleAppTest, EveryTextOfTheSampleCanBeRead) {
    // Takes the name of the screen, so that a failure tells which one has unreadable texts.
    auto check = [](const char* where) {
        auto unreadable = inspect::UnreadableTexts();
        EXPECT_TRUE(unreadable.empty())
            << where << ": " << unreadable.size() << " texts in their ground's colour";
    };
    check("list");
    UserTapRow(Table(), {0, 1});
    harness_.RunUntilIdle();
    check("detail");
    UserGoBack(HomeStack());
    // The way back has not finished yet. OpenForm runs the loop itself before the form is checked.
    OpenForm();
    check("form");
    UserSelectTab(Tabs(), 1);
    harness_.RunUntilIdle();
    check("settings");

    // The check itself: white on a white view is caught.
    auto label = std::make_shared<Label>(Rect{0, 0, 100, 20});
    label->SetText("white");
    label->SetTextColor(Color::White());
    App().settings->GetView()->AddSubview(label);
    // Exactly this label is reported, so the empty results above do not come from a check that
    // finds nothing.
    EXPECT_EQ(inspect::UnreadableTexts(), std::vector<View*>{label.get()});
}

TEST_F(SampleAppTest, DeviceInformationCanBeSetForTests) {
    // The device information is shared by the whole process, so it is saved here and put back
    // after the change.
    auto before = Device::Current();
    EXPECT_FALSE(before.uniqueIdentifier.empty());
    EXPECT_EQ(before.systemVersion, "4.3") << "a phone's version, whatever the host runs";
    Device::Set({"0123456789abcdef", "Halvex OS", "4.2", "Test device"});
    EXPECT_EQ(Device::Current().model, "Test device");
    Device::Set(before);
    EXPECT_DOUBLE_EQ(Screen::Main().Scale(), 1);
    EXPECT_EQ(Screen::Main().Bounds(), (Rect{0, 0, 320, 480}));
}

}  // namespace
}  // namespace sample
