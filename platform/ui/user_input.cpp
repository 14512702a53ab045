/*
 * Plays a person's input against the live views. Taps go through UserTap, which checks the view,
 * passes AdmitUserInput, scrolls it into sight and delivers a touch at a window point, so hit
 * testing decides who gets it. Input that is not played as a touch, such as typing, scrolling or a
 * picker wheel, calls the control directly inside a GuardedCall. Indexes are checked against what
 * the control shows before anything is delivered. UserTouch keeps one touch sequence open across
 * calls, for long presses and drags.
 */
#include "platform/ui/user_input.h"

#include <algorithm>
#include <utility>

#include "platform/base/clock.h"
#include "platform/runloop/run_loop.h"
#include "platform/runtime/dispatch.h"
#include "platform/ui/application.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/window.h"

namespace platform {

namespace {

// Relies on View::IsVisibleOnScreen, which looks at the window and at hidden views only. A view
// that is scrolled away or covered passes, and ScrollIntoView or hit testing deals with it later.
void RequireOnScreen(const View& view, const char* what) {
    if (!view.IsVisibleOnScreen())
        throw UserInputError(std::string(what) + " " + view.ClassName() + " is not on the screen");
}

// Down and up follow each other without the run loop turning. The sequence is held here, so the
// view it hit can still be read after End.
std::shared_ptr<View> DeliverTouch(Point point) {
    auto sequence = TouchSequence::Begin(point);
    sequence->End();
    return sequence->HitView();
}

Point CentreOnScreen(const View& view, Point local) {
    return view.ConvertToWindow(local);
}

// Searches depth first and skips hidden branches, so a bar in a hidden screen is not found.
// `button` is set only on success, and as a shared pointer it keeps the button alive through the
// tap.
NavigationBar* FindBarShowing(View& root, const BarButtonItem& item, std::shared_ptr<Button>& button) {
    if (auto* bar = dynamic_cast<NavigationBar*>(&root); bar && !bar->Hidden()) {
        for (const auto* candidate : {&bar->LeftButtonView(), &bar->RightButtonView()}) {
            if (*candidate && bar->ItemForButton(candidate->get()) == &item) {
                button = *candidate;
                return bar;
            }
        }
    }
    for (const auto& subview : root.Subviews()) {
        if (subview->Hidden()) continue;
        if (auto* bar = FindBarShowing(*subview, item, button)) return bar;
    }
    return nullptr;
}

// Where a scroll view is seen on the screen, from top to bottom in the window: its frame, cut
// by every view around it (a container's content ends at its bars).
std::pair<double, double> SeenRange(const View& scroll) {
    Rect frame = scroll.FrameInWindow();
    double top = frame.Y();
    double bottom = frame.MaxY();
    // Stops short of the root, so the window's own frame does not cut the range. A scroll view
    // from 0 to 600 inside a container from 64 to 520 is seen from 64 to 520.
    for (const View* around = scroll.Superview(); around && around->Superview();
         around = around->Superview()) {
        Rect outer = around->FrameInWindow();
        top = std::max(top, outer.Y());
        bottom = std::min(bottom, outer.MaxY());
    }
    return {top, bottom};
}

// A person scrolls a view that is partly out of sight (scrolled out, or under a bar) into view
// before tapping it: each scroll view around it, innermost first, scrolls the least that shows
// it whole (its top, when it is taller than what can be seen).
void ScrollIntoView(View& view) {
    for (View* around = view.Superview(); around; around = around->Superview()) {
        auto* scroll = dynamic_cast<ScrollView*>(around);
        if (!scroll || !scroll->ScrollEnabled()) continue;
        auto [seenTop, seenBottom] = SeenRange(*scroll);
        // Measured anew for each scroll view, because scrolling an inner one has already moved the
        // view in the window.
        double top = view.FrameInWindow().Y();
        double bottom = top + view.Frame().Height();
        double by = 0;
        if (bottom > seenBottom) by = bottom - seenBottom;
        // The top wins over the bottom. With 64 to 520 seen, a view at 500 to 544 scrolls by 24;
        // one at 100 to 700 would need 180, which pushes its top to -80, so it scrolls by 100 - 64
        // = 36 instead. A view above the range gets a negative distance.
        if (top - by < seenTop) by = top - seenTop;
        double offset = scroll->ContentOffset().y;
        double y = std::clamp(offset + by, 0.0, scroll->MaximumContentOffset().y);
        // A view already in sight, or a scroll view already at its limit, causes no
        // SetContentOffset call.
        if (y != offset)
            GuardedCall("scroll", [&] { scroll->SetContentOffset({scroll->ContentOffset().x, y}); });
    }
}

}  // namespace

void AdmitUserInput(const View& target) {
    auto alerts = AlertView::VisibleAlerts();
    // Windows are compared, so anything in the last alert's window is let through and a view in an
    // earlier alert is refused. The throw comes before ReturnFromUrl: refused input leaves the
    // opened URL showing.
    if (!alerts.empty() && target.GetWindow() != alerts.back()->GetWindow()) throw AlertOpenError();
    if (Application::IsRunning()) Application::Shared().ReturnFromUrl();
}

// There is no target view to hold against an alert, so AdmitUserInput is not used and no
// AlertOpenError comes from here.
std::shared_ptr<View> UserTapAt(Point screenPoint) {
    if (Application::IsRunning()) Application::Shared().ReturnFromUrl();
    return DeliverTouch(screenPoint);
}

// The gate comes before the scrolling, so a refused tap moves nothing. The centre is worked out
// afterwards and includes the bounds origin: a scroll view 400 high at offset 200 is tapped at
// local y 400.
std::shared_ptr<View> UserTap(View& view) {
    RequireOnScreen(view, "tapped");
    AdmitUserInput(view);
    ScrollIntoView(view);
    Rect bounds = view.Bounds();
    return DeliverTouch(
        CentreOnScreen(view, {bounds.X() + bounds.Width() / 2, bounds.Y() + bounds.Height() / 2}));
}

void UserTapRow(TableView& table, const IndexPath& path) {
    RequireOnScreen(table, "table");
    AdmitUserInput(table);
    // Laid out first, so the path is checked against the table's current sections and rows.
    GuardedCall("layout", [&] { table.LayoutIfNeeded(); });
    if (path.section < 0 || path.section >= table.NumberOfSections() || path.row < 0 ||
        path.row >= table.NumberOfRowsInSection(path.section)) {
        throw UserInputError("the table has no row " + std::to_string(path.row) + " in section " +
                             std::to_string(path.section));
    }
    // Must come before the cell is fetched, since a row out of sight may have no cell to tap.
    GuardedCall("scroll", [&] { table.ScrollToRow(path); });
    auto cell = table.CellForRowAtIndexPath(path);
    if (!cell) throw UserInputError("the row's cell is not visible");
    // Where its text is: a field in the cell's middle must not take the tap.
    Rect bounds = cell->Bounds();
    // A row 320 wide is tapped at x 15, a row only 20 wide at x 10, its middle.
    DeliverTouch(CentreOnScreen(*cell, {std::min(15.0, bounds.Width() / 2), bounds.Height() / 2}));
}

void UserType(View& field, const std::string& text) {
    auto* input = dynamic_cast<TextInput*>(&field);
    if (!input) throw UserInputError(field.ClassName() + " takes no typing");
    // Needed here as well as in UserTap, because a field that already has the keyboard is not
    // tapped again.
    AdmitUserInput(field);
    if (!field.IsFirstResponder()) UserTap(field);
    // The tap may have landed on a covering view, or the field may have declined, so the keyboard
    // is checked before any text is sent.
    if (!field.IsFirstResponder()) throw UserInputError(field.ClassName() + " did not take the keyboard");
    GuardedCall("typing", [&] { input->ReceiveTypedText(text); });
}

void UserPressAlertButton(int index) {
    auto alerts = AlertView::VisibleAlerts();
    if (alerts.empty()) throw UserInputError("no alert is on the screen");
    auto alert = alerts.back();
    const auto& buttons = alert->ButtonViews();
    if (index < 0 || index >= static_cast<int>(buttons.size())) {
        throw UserInputError("the alert has no button " + std::to_string(index));
    }
    // The button lies in the last alert's window, so this tap passes the gate that refuses the
    // views underneath.
    UserTap(*buttons[index]);
}

void UserSelectTab(TabBarController& tabs, int index) {
    const auto& items = tabs.GetTabBar()->ItemViews();
    if (index < 0 || index >= static_cast<int>(items.size()))
        throw UserInputError("there is no tab " + std::to_string(index));
    UserTap(*items[index]);
}

void UserPickRow(PickerView& picker, int component, int row) {
    RequireOnScreen(picker, "picker");
    AdmitUserInput(picker);
    if (row < 0 || row >= picker.NumberOfRowsInComponent(component)) {
        throw UserInputError("the picker has no row " + std::to_string(row) + " in component " +
                             std::to_string(component));
    }
    // No touch is played for the wheel; the picker is told directly that it came to rest on the
    // row.
    GuardedCall("picker", [&] { picker.WheelSettled(component, row); });
}

void UserToggleSwitch(Switch& control) {
    UserTap(control);
}

void UserChooseSegment(SegmentedControl& control, int index) {
    RequireOnScreen(control, "segmented control");
    AdmitUserInput(control);
    if (index < 0 || index >= control.NumberOfSegments())
        throw UserInputError("there is no segment " + std::to_string(index));
    Rect bounds = control.Bounds();
    // Safe from a division by zero because with no segments every index has been refused above. In
    // a control 300 wide with 3 segments, index 1 is touched at 100 * 1.5 = 150 from its left
    // edge.
    double width = bounds.Width() / control.NumberOfSegments();
    DeliverTouch(
        CentreOnScreen(control, {bounds.X() + width * (index + 0.5), bounds.Y() + bounds.Height() / 2}));
}

void UserScroll(ScrollView& view, double y) {
    RequireOnScreen(view, "scroll view");
    AdmitUserInput(view);
    // The layout brings the table's content up to date before its maximum offset is used as the
    // limit. With a maximum of 300, a request for 500 stops at 300 and one for -20 at 0.
    if (auto* table = dynamic_cast<TableView*>(&view))
        GuardedCall("layout", [&] { table->LayoutIfNeeded(); });
    double clamped = std::clamp(y, 0.0, view.MaximumContentOffset().y);
    GuardedCall("scroll", [&] { view.SetContentOffset({view.ContentOffset().x, clamped}); });
}

void UserGoBack(NavigationController& navigation) {
    const auto& back = navigation.GetNavigationBar()->BackButtonView();
    if (!back) throw UserInputError("the navigation bar shows no back button");
    UserTap(*back);
}

void UserTapBarButton(const BarButtonItem& item) {
    auto windows = Window::VisibleWindows();
    // Goes from the last visible window to the first, so the later one wins when both show the
    // item.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        std::shared_ptr<Button> button;
        if (FindBarShowing(**it, item, button)) {
            UserTap(*button);
            return;
        }
    }
    throw UserInputError("no navigation bar on the screen shows the button '" + item.Title() + "'");
}

void UserSearch(SearchBar& bar) {
    RequireOnScreen(bar, "search bar");
    AdmitUserInput(bar);
    GuardedCall("search", [&] { bar.PressSearch(); });
}

void UserCancelSearch(SearchBar& bar) {
    RequireOnScreen(bar, "search bar");
    // The gate is left to UserTap, so a missing cancel button is reported even while an alert is
    // up.
    if (!bar.ShowsCancelButton()) throw UserInputError("the search bar shows no cancel button");
    UserTap(*bar.CancelButton());
}

bool UserEndEditing() {
    auto* responder = View::CurrentFirstResponder();
    if (!responder) return false;
    AdmitUserInput(*responder);
    // The answer of ResignFirstResponder is not passed on: true from this function means that
    // something had the keyboard, not that it gave it up.
    GuardedCall("end editing", [&] { responder->ResignFirstResponder(); });
    return true;
}

void UserTapSectionIndex(TableView& table, int index) {
    RequireOnScreen(table, "table");
    AdmitUserInput(table);
    GuardedCall("layout", [&] { table.LayoutIfNeeded(); });
    const auto& titles = table.SectionIndexTitles();
    if (titles.empty()) throw UserInputError("the table has no section index");
    if (index < 0 || index >= static_cast<int>(titles.size()))
        throw UserInputError("the section index has no entry " + std::to_string(index));
    GuardedCall("section index", [&] { table.SectionIndexTapped(index); });
}

void UserTapSectionIndex(TableView& table, const std::string& title) {
    RequireOnScreen(table, "table");
    GuardedCall("layout", [&] { table.LayoutIfNeeded(); });
    const auto& titles = table.SectionIndexTitles();
    // Of several entries with the same title the first is taken. The alert check happens in the
    // overload by index, so an unknown title is reported before an open alert.
    auto it = std::find(titles.begin(), titles.end(), title);
    if (it == titles.end()) throw UserInputError("the section index has no entry '" + title + "'");
    UserTapSectionIndex(table, static_cast<int>(it - titles.begin()));
}

void UserTapLink(TextView& view, int index) {
    RequireOnScreen(view, "text view");
    AdmitUserInput(view);
    // Holds its own list, so the chosen link stays valid while OpenLink runs.
    auto links = view.Links();
    if (index < 0 || index >= static_cast<int>(links.size()))
        throw UserInputError("the text has no link " + std::to_string(index));
    GuardedCall("link", [&] { view.OpenLink(links[index]); });
}

void UserTapLink(TextView& view, const std::string& text) {
    auto links = view.Links();
    for (std::size_t i = 0; i < links.size(); ++i) {
        // The first link with this text wins; the checks on the view are made by the overload by
        // index.
        if (links[i].text == text) return UserTapLink(view, static_cast<int>(i));
    }
    throw UserInputError("the text has no link '" + text + "'");
}

// Shares ownership of the view, so it outlives the touch; the view must therefore be held by a
// shared_ptr. If a check throws, no object exists and the destructor does not run, so Lift does
// not meet an empty sequence.
UserTouch::UserTouch(View& view, Point local)
    : view_(std::static_pointer_cast<View>(view.shared_from_this())) {
    RequireOnScreen(view, "pressed");
    AdmitUserInput(view);
    sequence_ = TouchSequence::Begin(view.ConvertToWindow(local));
}

// Runs after an explicit Lift or Cancel too, as in UserLongPress, so TouchSequence::End has to
// accept a sequence that is already over.
UserTouch::~UserTouch() {
    Lift();
}

std::shared_ptr<View> UserTouch::HitView() const {
    return sequence_->HitView();
}

void UserTouch::MoveTo(Point local) {
    // Converted at each move, with the frames and scroll offsets of that moment, whichever view
    // got the touch.
    sequence_->Move(view_->ConvertToWindow(local));
}

void UserTouch::Lift() {
    sequence_->End();
}

void UserTouch::Cancel() {
    sequence_->Cancel();
}

std::unique_ptr<UserTouch> UserPressDown(View& view, Point local) {
    return std::make_unique<UserTouch>(view, local);
}

void UserLongPress(View& view, Point local, double seconds) {
    auto touch = UserPressDown(view, local);
    // The finger stays down while the loop runs, which is when timers waiting on the press can
    // fire.
    RunLoop::Main().RunFor(seconds);
    touch->Lift();
}

void UserDrag(View& view, Point from, Point to) {
    auto touch = UserPressDown(view, from);
    // Two steps, as a finger never jumps: the first small move starts the drag.
    touch->MoveTo({from.x + (to.x - from.x) / 2, from.y + (to.y - from.y) / 2});
    // A drag from (10, 100) to (10, 20) passes (10, 60) first, then arrives here. The run loop
    // does not turn between the steps.
    touch->MoveTo(to);
    touch->Lift();
}

void UserActivate() {
    Application::Shared().ReturnFromUrl();
    Application::Shared().BecomeActive();
}
void UserMemoryWarning() {
    Application::Shared().ReceiveMemoryWarning();
}

}  // namespace platform
