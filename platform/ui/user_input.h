#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/ui/alert_view.h"
#include "platform/ui/navigation.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/table_view.h"

namespace platform {

// What a person can do, for tests and the terminal front end alike. Each call is one event
// that goes down the same path as a touch on the screen (hit testing from the topmost window,
// so an alert takes every touch while it is up). An exception escaping a callback of the
// program is caught, logged and reported as for any event. The run loop is not run: work the
// event handed to it (did-callbacks, alerts coming up) happens at the next RunUntilIdle.
//
// A UserInputError means the person could not have done it (the view is not on the screen,
// there is no such row, no alert is up).
class UserInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// While an alert is up, the screen under it takes no touch. The rule lives here, in the one
// path of a person's input, rather than in the terminal: tests and the terminal see the same
// refusal, and UserTapAt still shows what the phone does with a finger put down under an alert
// (the alert's backdrop takes it).
class AlertOpenError : public UserInputError {
public:
    AlertOpenError() : UserInputError("an alert is on the screen: only its buttons take a touch") {}
};

// The gate every input of a person to a view goes through first: refused with AlertOpenError
// while an alert is on the screen and the view is not on it; otherwise the person is back in
// the application, so what the system showed opening (Application::OpeningUrl) goes away.
void AdmitUserInput(const View& target);

// A finger down and up at a point of the screen (under an alert: on its backdrop); returns the
// view that got the touch.
std::shared_ptr<View> UserTapAt(Point screenPoint);
// A tap at the view's centre, after scrolling it into view where it is partly scrolled out of
// sight; returns the view that got it (another one when covered).
std::shared_ptr<View> UserTap(View& view);
// Scrolls the row into view when needed and taps its cell.
void UserTapRow(TableView& table, const IndexPath& path);
// Taps the field (or text view, or search bar) to give it the keyboard, then types: its whole
// text becomes `text`.
void UserType(View& field, const std::string& text);
// Presses a button of the topmost alert.
void UserPressAlertButton(int index);
void UserSelectTab(TabBarController& tabs, int index);
void UserPickRow(PickerView& picker, int component, int row);
void UserToggleSwitch(Switch& control);
void UserChooseSegment(SegmentedControl& control, int index);
// Scrolls to the vertical offset (kept inside the content).
void UserScroll(ScrollView& view, double y);
// The back button of the stack's navigation bar.
void UserGoBack(NavigationController& navigation);
// The button of a navigation bar on the screen that shows the item.
void UserTapBarButton(const BarButtonItem& item);
// The keyboard's search key, and a tap on the bar's cancel button (which the bar must show).
void UserSearch(SearchBar& bar);
void UserCancelSearch(SearchBar& bar);
// The keyboard goes away: whatever has it (a field, a text view, a search bar) ends editing,
// as a person's tap on the keyboard's own key or on the background of a form does. Returns
// false when nothing had the keyboard.
bool UserEndEditing();
// A touch on entry `index` of the table's section index (or the entry with that title).
void UserTapSectionIndex(TableView& table, int index);
void UserTapSectionIndex(TableView& table, const std::string& title);
// A tap on a link of a read-only text view (by its position among the view's links, or by its
// text): the application opens the link's URL.
void UserTapLink(TextView& view, int index);
void UserTapLink(TextView& view, const std::string& text);
// A finger put down at a point of the view (its own coordinates) and held until Lift (or the
// end of this object): long presses and drags. The run loop runs only when the caller runs it.
class TouchSequence;
class UserTouch {
public:
    UserTouch(View& view, Point local);
    ~UserTouch();
    UserTouch(const UserTouch&) = delete;
    UserTouch& operator=(const UserTouch&) = delete;

    // The view that got the touch (nullptr when the point hit nothing).
    std::shared_ptr<View> HitView() const;
    // Moves the finger to a point of the view it was put down on.
    void MoveTo(Point local);
    void Lift();
    // The system took the touch away (a call came in).
    void Cancel();

private:
    std::shared_ptr<View> view_;
    std::shared_ptr<TouchSequence> sequence_;
};
std::unique_ptr<UserTouch> UserPressDown(View& view, Point local);
// Presses, runs the main run loop for the time (the virtual clock moves under a test), lifts.
void UserLongPress(View& view, Point local, double seconds);
// Presses at one point, moves to the other and lifts there.
void UserDrag(View& view, Point from, Point to);

// The system's events: the application comes back to the front (from what it opened, too),
// memory runs low.
void UserActivate();
void UserMemoryWarning();

}  // namespace platform
