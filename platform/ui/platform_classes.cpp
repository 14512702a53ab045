/*
 * Fills the shared class registry with the platform's classes, so that objects can be set up from
 * text. Each entry ties a class name to a C++ type, names its base where it has one, and may add
 * lambdas that turn a property's text into a setter call. The text passes through the parsers at
 * the top, which throw std::invalid_argument on a bad value, so a setter is not reached with a
 * half-read one. Events are adapted to one handler form, a function that takes the sender as an
 * Object*. RegisterPlatformClasses is the entry point and runs the whole table once per process.
 */
#include "platform/ui/platform_classes.h"

#include <charconv>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/runtime/class_registry.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/navigation.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/table_view.h"

namespace platform {

namespace nib_values {

namespace {

// Makes an owning copy, needed where a stream, an error message or a font name takes a std::string
// and a view will not do.
std::string Text(std::string_view text) {
    return std::string(text);
}

// Reads numbers separated by white space and insists on exactly `count` of them. "0 0 320 49"
// gives four values; "0,0,320,49" stops at the first comma with one value and throws. Callers
// index the result without checking because the size is settled here.
std::vector<double> Numbers(std::string_view text, std::size_t count) {
    std::istringstream in{Text(text)};
    std::vector<double> values;
    double value = 0;
    while (in >> value) values.push_back(value);
    // The loop ends on a failed read, and a failed stream ignores further input. Clearing it lets
    // std::ws run; that skips trailing blanks and sets the end-of-file state again if nothing else
    // is left.
    in.clear();
    in >> std::ws;
    // The count catches missing or extra numbers, and the end-of-file test catches text that
    // stopped the loop early.
    if (values.size() != count || !in.eof()) {
        throw std::invalid_argument("expected " + std::to_string(count) + " numbers, got '" + Text(text) +
                                    "'");
    }
    return values;
}

}  // namespace

// Accepts three spellings each way, compared exactly: "yes" or "True" throws instead of counting
// as false.
bool ParseBool(std::string_view text) {
    if (text == "true" || text == "YES" || text == "1") return true;
    if (text == "false" || text == "NO" || text == "0") return false;
    throw std::invalid_argument("not a truth value: '" + Text(text) + "'");
}

// Stricter than ParseDouble: std::from_chars skips no leading blanks and takes no plus sign, so "
// 5" and "+5" throw while "-5" is read.
int ParseInt(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An error code means no digits or a number too large for int. The end test rejects leftovers:
    // for "12px" the value is 12, but `end` points at the "p".
    if (error != std::errc() || end != text.data() + text.size()) {
        throw std::invalid_argument("not a whole number: '" + Text(text) + "'");
    }
    return value;
}

// Goes through Numbers, so blanks around the number are accepted, but a second number is not.
double ParseDouble(std::string_view text) {
    return Numbers(text, 1)[0];
}

Rect ParseRect(std::string_view text) {
    auto v = Numbers(text, 4);
    return {v[0], v[1], v[2], v[3]};
}

Size ParseSize(std::string_view text) {
    auto v = Numbers(text, 2);
    return {v[0], v[1]};
}

// Splits at the last space, not the first, so that a family name may contain spaces: "Helvetica
// Neue 17" gives "Helvetica Neue" and 17. Without a space the whole text must be a size, so a
// family name alone throws.
Font ParseFont(std::string_view text) {
    auto space = text.rfind(' ');
    if (space == std::string_view::npos) return Font::System(ParseDouble(text));
    return Font::Named(Text(text.substr(0, space)), ParseDouble(text.substr(space + 1)));
}

}  // namespace nib_values

namespace {

using namespace nib_values;

// Adds an event to the builder for each entry in the table, mapping its nib name to a
// ControlEvent. Here it is applied to Control only; Button, TextField, Switch and SegmentedControl
// name Control as their base.
template <class T>
void ControlEvents(ClassBuilder<T>& builder) {
    struct Named {
        const char* name;
        ControlEvent event;
    };
    static const Named events[] = {
        {"touchUpInside", ControlEvent::TouchUpInside},   {"touchDown", ControlEvent::TouchDown},
        {"valueChanged", ControlEvent::ValueChanged},     {"editingDidBegin", ControlEvent::EditingDidBegin},
        {"editingChanged", ControlEvent::EditingChanged}, {"editingDidEnd", ControlEvent::EditingDidEnd}};
    for (const auto& named : events) {
        // Copied out so that the lambda holds the event's value and does not depend on the loop
        // variable, which is gone by the time a handler is attached.
        ControlEvent event = named.event;
        builder.Event(named.name, [event](T& self, std::function<void(Object*)> handler) {
            self.AddTarget(event, std::move(handler));
        });
    }
}

// Exposes a signal without arguments as a named event. `signal` is a member function that returns
// the signal, so one template serves different classes and different signals of one class.
template <class T>
void SignalEvent(ClassBuilder<T>& builder, const char* name, Signal<>& (T::*signal)()) {
    builder.Event(name, [signal](T& self, std::function<void(Object*)> handler) {
        // A Signal<> passes nothing to its listeners, so the sender is bound when the handler is
        // connected. It is a plain pointer: the connection does not keep the object alive.
        Object* sender = &self;
        (self.*signal)().Connect([handler, sender] { handler(sender); });
    });
}

// Registers bases before the classes that name them: View before Control, Control before Button.
// Keep that order when adding a class. The strings are the names nibs use, so changing one breaks
// the nibs that contain it.
void RegisterAll() {
    auto& r = ClassRegistry::Shared();

    // cornerRadius and clipsToBounds are set on the view's layer, the rest on the view itself.
    // Selectors are given as names only, with no function attached, unlike properties.
    r.Register<View>("View")
        .Property("tag", [](View& v, std::string_view t) { v.SetTag(ParseInt(t)); })
        .Property("hidden", [](View& v, std::string_view t) { v.SetHidden(ParseBool(t)); })
        .Property("backgroundColor",
                  [](View& v, std::string_view t) { v.SetBackgroundColor(Color::Parse(t)); })
        .Property("alpha", [](View& v, std::string_view t) { v.SetAlpha(ParseDouble(t)); })
        .Property("userInteractionEnabled",
                  [](View& v, std::string_view t) { v.SetUserInteractionEnabled(ParseBool(t)); })
        .Property("cornerRadius",
                  [](View& v, std::string_view t) { v.GetLayer().SetCornerRadius(ParseDouble(t)); })
        .Property("clipsToBounds",
                  [](View& v, std::string_view t) { v.GetLayer().SetMasksToBounds(ParseBool(t)); })
        .Selectors({"touchesBegan:withEvent:", "touchesMoved:withEvent:", "touchesEnded:withEvent:",
                    "touchesCancelled:withEvent:", "hitTest:withEvent:", "pointInside:withEvent:"});
    r.Register<Window>("Window", "View");

    // "font" replaces the whole font, while "fontSize" resizes the one the label has at that
    // moment. Applied as font then fontSize, both take effect; in the reverse order the size from
    // "font" wins. The other classes below with both properties work the same way.
    r.Register<Label>("Label", "View")
        .Property("text", [](Label& v, std::string_view t) { v.SetText(std::string(t)); })
        .Property("font", [](Label& v, std::string_view t) { v.SetFont(ParseFont(t)); })
        .Property("fontSize",
                  [](Label& v, std::string_view t) { v.SetFont(v.GetFont().WithSize(ParseDouble(t))); })
        .Property("textColor", [](Label& v, std::string_view t) { v.SetTextColor(Color::Parse(t)); })
        .Property(
            "textAlignment",
            [](Label& v, std::string_view t) { v.SetTextAlignment(static_cast<Alignment>(ParseInt(t))); })
        .Property("numberOfLines", [](Label& v, std::string_view t) { v.SetNumberOfLines(ParseInt(t)); })
        .Property("lineBreakMode", [](Label& v, std::string_view t) {
            // Enum properties are written in nibs as whole numbers and cast, here and below. The
            // enumerators' numeric values are therefore part of the nib format: renumbering one
            // changes what existing nibs mean.
            v.SetLineBreakMode(static_cast<LineBreak>(ParseInt(t)));
        });

    // The image is given by name and looked up through Image::Named when the property is set.
    r.Register<ImageView>("ImageView", "View")
        .Property("image", [](ImageView& v, std::string_view t) { v.SetImage(Image::Named(std::string(t))); })
        .Property("contentMode", [](ImageView& v, std::string_view t) {
            v.SetContentMode(static_cast<ViewContentMode>(ParseInt(t)));
        });

    // The builder is kept in a variable because ControlEvents takes it by reference and adds the
    // events after the properties.
    auto control = r.Register<Control>("Control", "View");
    control.Property("enabled", [](Control& v, std::string_view t) { v.SetEnabled(ParseBool(t)); })
        .Property("selected", [](Control& v, std::string_view t) { v.SetSelected(ParseBool(t)); })
        .Property("contentHorizontalAlignment", [](Control& v, std::string_view t) {
            v.SetContentHorizontalAlignment(static_cast<ContentHorizontalAlignment>(ParseInt(t)));
        });
    ControlEvents(control);

    // Names Control as its base, so only what is particular to a button is listed here. The type
    // arrives as a number and is set through SetKind on a button that already exists.
    r.Register<Button>("Button", "Control")
        .Property("buttonType",
                  [](Button& v, std::string_view t) { v.SetKind(static_cast<ButtonKind>(ParseInt(t))); })
        .Property("title", [](Button& v, std::string_view t) { v.SetTitle(std::string(t)); })
        .Property("titleColor", [](Button& v, std::string_view t) { v.SetTitleColor(Color::Parse(t)); })
        .Property("backgroundImage",
                  [](Button& v, std::string_view t) { v.SetBackgroundImage(Image::Named(std::string(t))); })
        .Property("image", [](Button& v, std::string_view t) { v.SetImage(Image::Named(std::string(t))); })
        .Property("adjustsImageWhenHighlighted",
                  [](Button& v, std::string_view t) { v.SetAdjustsImageWhenHighlighted(ParseBool(t)); })
        .Property("font", [](Button& v, std::string_view t) { v.SetFont(ParseFont(t)); })
        .Property("fontSize",
                  [](Button& v, std::string_view t) { v.SetFont(v.GetFont().WithSize(ParseDouble(t))); });

    // Text and placeholder are taken as they stand, with no parsing. borderStyle goes to its
    // setter as a plain int, while keyboardType, textAlignment and clearButtonMode are cast to
    // their enums.
    r.Register<TextField>("TextField", "Control")
        .Property("text", [](TextField& v, std::string_view t) { v.SetText(std::string(t)); })
        .Property("placeholder", [](TextField& v, std::string_view t) { v.SetPlaceholder(std::string(t)); })
        .Property(
            "keyboardType",
            [](TextField& v, std::string_view t) { v.SetKeyboardType(static_cast<Keyboard>(ParseInt(t))); })
        .Property("secureTextEntry",
                  [](TextField& v, std::string_view t) { v.SetSecureTextEntry(ParseBool(t)); })
        .Property(
            "textAlignment",
            [](TextField& v, std::string_view t) { v.SetTextAlignment(static_cast<Alignment>(ParseInt(t))); })
        .Property("textColor", [](TextField& v, std::string_view t) { v.SetTextColor(Color::Parse(t)); })
        .Property("font", [](TextField& v, std::string_view t) { v.SetFont(ParseFont(t)); })
        .Property("fontSize",
                  [](TextField& v, std::string_view t) { v.SetFont(v.GetFont().WithSize(ParseDouble(t))); })
        .Property("borderStyle", [](TextField& v, std::string_view t) { v.SetBorderStyle(ParseInt(t)); })
        .Property("clearButtonMode", [](TextField& v, std::string_view t) {
            v.SetClearButtonMode(static_cast<TextFieldViewMode>(ParseInt(t)));
        });

    auto scroll = r.Register<ScrollView>("ScrollView", "View");
    // The size is two numbers separated by a blank, such as "320 960"; a single number throws.
    scroll.Property("contentSize", [](ScrollView& v, std::string_view t) { v.SetContentSize(ParseSize(t)); })
        .Property("scrollEnabled",
                  [](ScrollView& v, std::string_view t) { v.SetScrollEnabled(ParseBool(t)); });
    // The member pointer must name a function of the builder's own class that returns a Signal<>&,
    // which the compiler checks.
    SignalEvent(scroll, "scrolled", &ScrollView::Scrolled);

    // Its base is ScrollView, not Control, so its editing events come from signals of its own
    // under names that differ from the ControlEvent ones: "editingStarted" here, "editingDidBegin"
    // there.
    auto text = r.Register<TextView>("TextView", "ScrollView");
    text.Property("text", [](TextView& v, std::string_view t) { v.SetText(std::string(t)); })
        .Property("font", [](TextView& v, std::string_view t) { v.SetFont(ParseFont(t)); })
        .Property("fontSize",
                  [](TextView& v, std::string_view t) { v.SetFont(v.GetFont().WithSize(ParseDouble(t))); })
        .Property(
            "textAlignment",
            [](TextView& v, std::string_view t) { v.SetTextAlignment(static_cast<Alignment>(ParseInt(t))); })
        .Property("textColor", [](TextView& v, std::string_view t) { v.SetTextColor(Color::Parse(t)); })
        .Property("editable", [](TextView& v, std::string_view t) { v.SetEditable(ParseBool(t)); })
        .Property("dataDetectorTypes", [](TextView& v, std::string_view t) {
            // Read as a signed int before the cast, so "-1" becomes the largest unsigned value,
            // with every bit set, and a positive value can be at most 2147483647.
            v.SetDataDetectorTypes(static_cast<unsigned>(ParseInt(t)));
        });
    SignalEvent(text, "editingStarted", &TextView::EditingStarted);
    SignalEvent(text, "editingEnded", &TextView::EditingEnded);
    SignalEvent(text, "changed", &TextView::Changed);

    r.Register<Switch>("Switch", "Control").Property("on", [](Switch& v, std::string_view t) {
        v.SetOn(ParseBool(t));
    });

    r.Register<SegmentedControl>("SegmentedControl", "Control")
        .Property("segments",
                  [](SegmentedControl& v, std::string_view t) {
                      // The text describes the full set of segments, so the old ones go first;
                      // without this, setting the property twice would add to them.
                      v.RemoveAllSegments();
                      std::size_t start = 0;
                      // Splits at each bar. For "A|B" (size 3) the first pass takes "A" and moves
                      // start to 2, the second finds no bar, takes "B" and moves start to 4, which
                      // ends the loop. The test is <= so that "A|" still gives a second segment,
                      // with an empty title.
                      while (start <= t.size()) {
                          auto bar = t.find('|', start);
                          if (bar == std::string_view::npos) bar = t.size();
                          // Inserting at the current count appends, which keeps the segments in
                          // the order of the text.
                          v.InsertSegment(std::string(t.substr(start, bar - start)), v.NumberOfSegments());
                          start = bar + 1;
                      }
                  })
        .Property("selectedSegment",
                  [](SegmentedControl& v, std::string_view t) { v.SetSelectedSegment(ParseInt(t)); })
        .Property("tintColor",
                  [](SegmentedControl& v, std::string_view t) { v.SetTintColor(Color::Parse(t)); });

    r.Register<ActivityIndicatorView>("ActivityIndicatorView", "View")
        .Property("style",
                  [](ActivityIndicatorView& v, std::string_view t) {
                      v.SetStyle(static_cast<ActivityIndicatorStyle>(ParseInt(t)));
                  })
        .Property("hidesWhenStopped",
                  [](ActivityIndicatorView& v, std::string_view t) { v.SetHidesWhenStopped(ParseBool(t)); })
        .Property("animating", [](ActivityIndicatorView& v, std::string_view t) {
            // One property stands for two calls: a false value actively stops the animation and
            // does not merely leave it unstarted.
            if (ParseBool(t)) {
                v.StartAnimating();
            } else {
                v.StopAnimating();
            }
        });

    // The progress is parsed as a double and narrowed to the float its setter is given.
    r.Register<ProgressView>("ProgressView", "View")
        .Property("progress", [](ProgressView& v,
                                 std::string_view t) { v.SetProgress(static_cast<float>(ParseDouble(t))); })
        .Property("progressViewStyle", [](ProgressView& v, std::string_view t) {
            v.SetProgressViewStyle(static_cast<ProgressViewStyle>(ParseInt(t)));
        });

    // Registered under View, so it does not get the ControlEvent names; its two button events are
    // signals, added below once the properties are in place.
    auto search = r.Register<SearchBar>("SearchBar", "View");
    search.Property("text", [](SearchBar& v, std::string_view t) { v.SetText(std::string(t)); })
        .Property("placeholder", [](SearchBar& v, std::string_view t) { v.SetPlaceholder(std::string(t)); })
        .Property("tintColor", [](SearchBar& v, std::string_view t) { v.SetTintColor(Color::Parse(t)); })
        .Property("showsCancelButton",
                  [](SearchBar& v, std::string_view t) { v.SetShowsCancelButton(ParseBool(t)); })
        .Property("autocorrectionType", [](SearchBar& v, std::string_view t) {
            v.SetAutocorrectionType(static_cast<TextAutocorrectionType>(ParseInt(t)));
        });
    SignalEvent(search, "searchButtonClicked", &SearchBar::SearchButtonClicked);
    SignalEvent(search, "cancelButtonClicked", &SearchBar::CancelButtonClicked);

    r.Register<PickerView>("PickerView", "View")
        .Property("showsSelectionIndicator",
                  [](PickerView& v, std::string_view t) { v.SetShowsSelectionIndicator(ParseBool(t)); });

    // Heights are read as doubles and may have fractions, unlike the two styles, which must be
    // whole numbers.
    r.Register<TableView>("TableView", "ScrollView")
        .Property("style",
                  [](TableView& v, std::string_view t) { v.SetStyle(static_cast<TableStyle>(ParseInt(t))); })
        .Property("separatorStyle",
                  [](TableView& v, std::string_view t) {
                      v.SetSeparatorStyle(static_cast<TableSeparatorStyle>(ParseInt(t)));
                  })
        .Property("rowHeight", [](TableView& v, std::string_view t) { v.SetRowHeight(ParseDouble(t)); })
        .Property("sectionHeaderHeight",
                  [](TableView& v, std::string_view t) { v.SetSectionHeaderHeight(ParseDouble(t)); })
        .Property("sectionFooterHeight",
                  [](TableView& v, std::string_view t) { v.SetSectionFooterHeight(ParseDouble(t)); })
        .Property("allowsSelection",
                  [](TableView& v, std::string_view t) { v.SetAllowsSelection(ParseBool(t)); });
    r.Register<TableViewCell>("TableViewCell", "View");
    r.Register<NavigationBar>("NavigationBar", "View")
        .Property("tintColor", [](NavigationBar& v, std::string_view t) { v.SetTintColor(Color::Parse(t)); });
    r.Register<TabBar>("TabBar", "View");
    r.Register<AlertView>("AlertView", "View");

    // An outlet receives an object where a property receives text, so its type has to be checked
    // when it is connected.
    r.Register<ViewController>("ViewController")
        .Outlet("view",
                [](ViewController& c, const std::shared_ptr<Object>& value) {
                    // The cast gives null both for a null value and for an object that is not a
                    // View. Only the second is an error, so the check looks at both pointers; a
                    // null value goes on to SetView and sets no view.
                    auto view = std::dynamic_pointer_cast<View>(value);
                    if (value && !view) throw RegistryError("outlet 'view' needs a view");
                    c.SetView(view);
                })
        .Selectors({"loadView", "viewDidLoad", "viewWillAppear:", "viewDidAppear:", "viewWillDisappear:",
                    "viewDidDisappear:", "viewDidUnload", "didReceiveMemoryWarning", "inputAccessoryView"});
    r.Register<NavigationController>("NavigationController", "ViewController");
    r.Register<TabBarController>("TabBarController", "ViewController");

    // This and the other data source and delegate classes below are registered with selectors
    // only: they have no properties to set from text.
    r.Register<TableViewSource>("TableViewSource")
        .Selectors({"numberOfSectionsInTableView:", "tableView:numberOfRowsInSection:",
                    "tableView:cellForRowAtIndexPath:", "tableView:titleForHeaderInSection:",
                    "tableView:heightForRowAtIndexPath:", "tableView:heightForFooterInSection:",
                    "tableView:viewForFooterInSection:", "tableView:didSelectRowAtIndexPath:"});
    r.Register<PickerViewDataSource>("PickerViewDataSource")
        .Selectors({"numberOfComponentsInPickerView:", "pickerView:numberOfRowsInComponent:"});
    r.Register<PickerViewDelegate>("PickerViewDelegate")
        .Selectors({"pickerView:titleForRow:forComponent:", "pickerView:didSelectRow:inComponent:"});
    r.Register<TabBarControllerDelegate>("TabBarControllerDelegate")
        .Selectors(
            {"tabBarController:shouldSelectViewController:", "tabBarController:didSelectViewController:"});
    r.Register<ApplicationDelegate>("ApplicationDelegate")
        .Selectors({"application:didFinishLaunchingWithOptions:", "applicationDidBecomeActive:",
                    "applicationDidReceiveMemoryWarning:"});
    // The base comes first, then the long press recognizer that names it. Neither has properties
    // or events here.
    r.Register<GestureRecognizer>("GestureRecognizer");
    r.Register<LongPressGestureRecognizer>("LongPressGestureRecognizer", "GestureRecognizer");
    r.Register<GestureRecognizerDelegate>("GestureRecognizerDelegate")
        .Selectors({"gestureRecognizer:shouldReceiveTouch:"});
    r.Register<NavigationItem>("NavigationItem");
    r.Register<BarButtonItem>("BarButtonItem");
    r.Register<TabBarItem>("TabBarItem");
}

}  // namespace

void RegisterPlatformClasses() {
    // std::call_once makes callers on other threads wait until the table is complete. If
    // RegisterAll throws, the flag stays unset and the next call runs it again. RegisterAll must
    // not call back into this function, which would wait on itself.
    static std::once_flag once;
    std::call_once(once, RegisterAll);
}

}  // namespace platform
