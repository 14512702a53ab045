#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runloop/run_loop.h"
#include "platform/sms/message_compose.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/table_view.h"

namespace platform {

// Read-only looks at what the person sees, for tests and the terminal front end.
namespace inspect {

// The controller whose view is the key window's first controller view (the tab shell).
ViewController* RootController();
TabBarController* Tabs();
// The navigation stacks of the tab shell in tab order (or the root stack alone).
std::vector<NavigationController*> NavigationStacks();
// Registered class names of a stack's screens, bottom to top.
std::vector<std::string> StackNames(const NavigationController& stack);
// The screen on top: a modal one, else the selected tab's top screen.
ViewController* VisibleScreen();

// The views a person sees in the key window (and alerts above it), depth first.
std::vector<View*> VisibleViews();
template <class T>
std::vector<T*> VisibleViewsOf(const std::function<bool(const T&)>& match = {}) {
    std::vector<T*> found;
    for (auto* view : VisibleViews()) {
        if (auto* typed = dynamic_cast<T*>(view); typed && (!match || match(*typed))) found.push_back(typed);
    }
    return found;
}
Label* FindLabel(const std::string& text);
Button* FindButton(const std::string& title);

AlertView* VisibleAlert();
const std::vector<AlertRecord>& AlertsShown();
// The messages of every alert shown so far, in order.
std::vector<std::string> AlertMessagesShown();
const std::vector<std::string>& UrlsOpened();
std::vector<TimerSnapshot> TimersScheduled();
// Every SMS composer that came on the screen, in order, and the one up now (nullptr when none).
const std::vector<SmsRecord>& SmsComposed();
MessageComposeViewController* VisibleComposer();

// Something a person can act on, by the number the screen text gives it and by the visible
// text a script may name it by (a button's title, a row's main text, a field's text or
// placeholder, a tab's title, a pin's title; empty for what shows no text).
struct Target {
    int number = 0;
    View* view = nullptr;
    std::string name;
    TableView* table = nullptr;  // with `row` for a table row
    IndexPath row;
    bool isRow = false;
};

// The key window as text, as each view describes itself (View::Describe), with numbers on what
// can be tapped, typed into or set, the icon badge, the alerts on top, and last the line the
// system shows while a URL the application opened is open: what the terminal front end prints
// after each command. A screen presented modally (the SMS composer) hides the
// screens under it.
struct ScreenText {
    std::string text;
    std::vector<Target> targets;
    const Target* Find(int number) const;
    // The targets named exactly so, in screen order; when there is none, those whose name holds
    // the text.
    std::vector<const Target*> FindByName(const std::string& name) const;
};

// Labels and text views whose text is drawn in the colour it stands on (their own background,
// else the first coloured view behind them, else the black of the screen): text no one can read.
std::vector<View*> UnreadableTexts();
ScreenText RenderScreen();

}  // namespace inspect
}  // namespace platform
