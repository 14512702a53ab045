/*
 * Builds the sample's screens and records what the platform calls on them. Register runs first,
 * because classes, outlets and actions are looked up by name in the registry. At launch the
 * delegate nests a list and a settings screen in navigation stacks, the stacks in tabs and the
 * tabs in a window. After that, control comes back through callbacks: the table source, control
 * targets and signal handlers push screens or add lines to one shared log. Several of them hold
 * raw pointers to their screen, so the screen has to be alive when they run.
 */
#pragma once

// The small sample application the platform's tests drive, and that a person can run in a
// terminal (halvex-sample): two tabs, each a navigation stack; a table screen loaded from a nib,
// with a section index, a form screen with a field, a switch, segments, an alert and a save
// button that counts on the tab's badge, a detail screen with a text whose phone number and
// address are links, and a settings screen with a picker, a search bar and a scroll view,
// whose buttons open a map of service points (pins, callouts, a long press that drops a pin,
// the device's position) and an SMS composer. Every callback writes a line to SampleLog() so
// that tests can check the order.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/location/location.h"
#include "platform/map/map_view.h"
#include "platform/runloop/run_loop.h"
#include "platform/runloop/thread.h"
#include "platform/runtime/class_registry.h"
#include "platform/sms/message_compose.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/navigation.h"
#include "platform/ui/nib_loader.h"
#include "platform/ui/platform_classes.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/table_view.h"

namespace sample {

using namespace platform;

// The function is inline, so every file that includes this header shares the one log. It has no
// lock, so notes belong on one thread; the start-up thread's body adds none.
inline std::vector<std::string>& SampleLog() {
    static std::vector<std::string> log;
    return log;
}
inline void Note(std::string line) {
    SampleLog().push_back(std::move(line));
}

// A screen that writes its callbacks to the log under its name.
class LoggingScreen : public ViewController {
public:
    explicit LoggingScreen(std::string name, std::string nib = {})
        : ViewController(std::move(nib)), name_(std::move(name)) {}
    // A subclass that overrides one of these has to call this version, as DetailScreen does at the
    // start of its ViewDidLoad, or its line drops out of the log.
    void ViewDidLoad() override { Note(name_ + " viewDidLoad"); }
    void ViewWillAppear(bool) override { Note(name_ + " viewWillAppear"); }
    void ViewDidAppear(bool) override { Note(name_ + " viewDidAppear"); }
    void ViewWillDisappear(bool) override { Note(name_ + " viewWillDisappear"); }
    void ViewDidDisappear(bool) override { Note(name_ + " viewDidDisappear"); }
    void ViewDidUnload() override { Note(name_ + " viewDidUnload"); }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
};

// The root view of the list screen: like the program's own views that close the keyboard
// when touched.
class SampleTouchView : public View {
public:
    void TouchesBegan(const TouchSet& touches, const TouchEvent& event) override {
        ++touches_;
        // Editing ends before the touch goes on to View, whose handling still has to run for the
        // touch to be treated normally.
        EndEditing(true);
        View::TouchesBegan(touches, event);
    }
    // Counts calls, not fingers: one call with a set of two touches adds one.
    int touches_ = 0;
};

// A nib-loaded overlay whose outlets are its own, like the program's busy overlay.
class SampleOverlay : public View {
public:
    // Both stay null until they are set through the outlets that SampleAppDelegate::Register
    // declares under the same names.
    std::shared_ptr<Label> lblMsg;
    std::shared_ptr<ActivityIndicatorView> activityIndicator;
};

// Builds its content in code and names no nib. The text waits in text_ from construction until
// ViewDidLoad, where the label that shows it is made.
class DetailScreen : public LoggingScreen {
public:
    explicit DetailScreen(std::string text = "detail") : LoggingScreen("Detail"), text_(std::move(text)) {
        SetTitle("Detail");
    }
    void ViewDidLoad() override {
        LoggingScreen::ViewDidLoad();
        auto label = std::make_shared<Label>(Rect{10, 10, 300, 20});
        label->SetText(text_);
        GetView()->AddSubview(label);
        auto help = std::make_shared<TextView>(Rect{10, 40, 300, 80});
        help->SetEditable(false);
        // The text set below holds one phone number and one web address, so each of the two
        // detectors has something to find.
        help->SetDataDetectorTypes(kDataDetectorPhoneNumber | kDataDetectorLink);
        help->SetText("热线 020-81230000，或访问 www.pova.test/help");
        GetView()->AddSubview(help);
    }

private:
    std::string text_;
};

// Declared early because the two classes need each other: ListSource keeps a pointer to the
// screen, and the screen creates a ListSource. The selection handler is therefore defined further
// down, where ListScreen and FormScreen are complete.
class ListScreen;

// Section 0: `rows` rows that reuse one identifier; section 1: the form row and a row whose
// selection throws.
class ListSource : public TableViewSource {
public:
    // The owner is a raw pointer because the screen already holds this source in source_; a shared
    // pointer back would keep both alive for good.
    ListSource(ListScreen* owner, int rows) : owner_(owner), rows_(rows) {}
    int NumberOfSectionsInTableView(TableView&) override { return 2; }
    int NumberOfRowsInSection(TableView&, int section) override { return section == 0 ? rows_ : 2; }
    std::string TitleForHeaderInSection(TableView&, int section) override {
        return section == 0 ? "Items" : "More";
    }
    // One letter per section, in section order: "I" for Items, "M" for More.
    std::vector<std::string> SectionIndexTitlesForTableView(TableView&) override { return {"I", "M"}; }
    std::shared_ptr<TableViewCell> CellForRowAtIndexPath(TableView& table, const IndexPath& path) override {
        // A null result means there is no cell to reuse, so one is built. Both sections share the
        // "Row" identifier, so a cell may come back from either with its old content.
        auto cell = table.DequeueReusableCell("Row");
        if (!cell) {
            cell = std::make_shared<TableViewCell>(CellStyle::Value1, "Row");
            ++created;
        }
        if (path.section == 0) {
            // Rows count from zero and labels from one: row 4 shows "Item 5" with the detail "50".
            cell->TextLabel()->SetText("Item " + std::to_string(path.row + 1));
            cell->DetailTextLabel()->SetText(std::to_string((path.row + 1) * 10));
            cell->SetAccessory(CellAccessory::DisclosureIndicator);
        } else {
            cell->TextLabel()->SetText(path.row == 0 ? "Form" : "Broken");
            // Clearing matters as much as setting: without this line and the next, a cell last
            // used for "Item 5" would still show "50" and its arrow beside "Form".
            cell->DetailTextLabel()->SetText("");
            cell->SetAccessory(CellAccessory::None);
        }
        return cell;
    }
    void DidSelectRowAtIndexPath(TableView& table, const IndexPath& path) override;

    // Counts cells built, not rows shown, so it grows more slowly than the number of requests once
    // cells are reused.
    int created = 0;

private:
    ListScreen* owner_;
    int rows_;
};

class ListScreen : public LoggingScreen {
public:
    ListScreen() : LoggingScreen("List", "SampleListView") { SetTitle("List"); }

    // Ties the outlet names to the members. The superclass has to be in the registry before this
    // runs.
    static void Register() {
        ClassRegistry::Shared()
            .Register<ListScreen>("SampleListScreen", "ViewController")
            .Outlet("tableView", &ListScreen::tableView_)
            .Outlet("headerLabel", &ListScreen::headerLabel_)
            .Selectors({"viewDidLoad", "viewWillAppear:", "viewDidAppear:"});
    }

    void ViewDidLoad() override {
        LoggingScreen::ViewDidLoad();
        // A view that loads again gets a new source, whose `created` starts at zero. The next line
        // needs tableView_ to be connected by then.
        source_ = std::make_shared<ListSource>(this, rows);
        tableView_->SetSource(source_);
    }

    std::shared_ptr<TableView> tableView_;
    std::shared_ptr<Label> headerLabel_;
    std::shared_ptr<ListSource> source_;
    // Copied into the source when the view loads; changing it later does not alter the number of
    // rows in that source.
    int rows = 30;
};

// Mixes two ways of wiring: controls that arrive through outlets with actions registered by name,
// and handlers attached in code when the view loads.
class FormScreen : public LoggingScreen {
public:
    FormScreen() : LoggingScreen("Form", "SampleFormView") { SetTitle("Form"); }

    static void Register() {
        ClassRegistry::Shared()
            .Register<FormScreen>("SampleFormScreen", "ViewController")
            .Outlet("numberField", &FormScreen::numberField_)
            .Outlet("passwordField", &FormScreen::passwordField_)
            .Outlet("optionSwitch", &FormScreen::optionSwitch_)
            .Outlet("modeSegments", &FormScreen::modeSegments_)
            .Outlet("submitButton", &FormScreen::submitButton_)
            .Action("OnNumberChanged:", &FormScreen::OnNumberChanged)
            .Action("OnOptionChanged:", &FormScreen::OnOptionChanged)
            .Action("OnModeChanged:", &FormScreen::OnModeChanged)
            .Action("OnSubmit:", &FormScreen::OnSubmit);
    }

    void ViewDidLoad() override {
        LoggingScreen::ViewDidLoad();
        save_ = std::make_shared<BarButtonItem>("Save");
        // The handler captures a plain pointer, since the screen owns save_ and a shared pointer
        // would form a cycle. Dropping the returned connection does not end the subscription.
        save_->Clicked().Connect([this](Object*) {
            Note("Form save");
            // Saves are counted on the tab's badge and the application's icon.
            auto& app = Application::Shared();
            // The icon's number is the one counter and the tab shows a copy: from 2, a save makes
            // the icon 3 and the badge "3". It lives in the application, so a new form carries on
            // from it.
            app.SetIconBadgeNumber(app.IconBadgeNumber() + 1);
            GetNavigationController()->GetTabBarItem()->SetBadgeValue(std::to_string(app.IconBadgeNumber()));
        });
        GetNavigationItem()->SetRightBarButtonItem(save_);
        // These two handlers capture nothing and so do not depend on the screen, unlike
        // OnNumberChanged, which reads the field.
        numberField_->AddTarget(ControlEvent::EditingDidBegin, [](Object*) { Note("Form number began"); });
        numberField_->AddTarget(ControlEvent::EditingDidEnd, [](Object*) { Note("Form number ended"); });
    }
    std::shared_ptr<View> InputAccessoryView() override {
        // Supplies no view; the line shows when, and how often, the platform asks for one.
        Note("Form inputAccessoryView");
        return nullptr;
    }

    void OnNumberChanged(Object*) { Note("Form number changed " + numberField_->Text()); }
    void OnOptionChanged(Object*) {
        Note(std::string("Form option ") + (optionSwitch_->On() ? "on" : "off"));
    }
    void OnModeChanged(Object*) { Note("Form mode " + std::to_string(modeSegments_->SelectedSegment())); }
    void OnSubmit(Object*) {
        Note("Form submit");
        // Held in a member so that the alert outlasts this call; another submit replaces it.
        alert_ = std::make_shared<AlertView>("Login", "Send " + numberField_->Text() + "?", "Cancel",
                                             std::vector<std::string>{"OK"});
        alert_->Clicked().Connect([](int index) { Note("alert clicked " + std::to_string(index)); });
        alert_->Dismissed().Connect([this](int index) {
            Note("alert dismissed " + std::to_string(index));
            // Index 1 is taken as OK, the title after Cancel; another index leaves the form open.
            // The pop comes last because it may release this screen, after which the captured
            // pointer must not be used.
            if (index == 1) GetNavigationController()->PopViewController(true);
        });
        alert_->Show();
        // Written once Show returns, so its place among the alert lines tells whether Show waited
        // for an answer.
        Note("Form submit shown");
    }

    std::shared_ptr<TextField> numberField_;
    std::shared_ptr<TextField> passwordField_;
    std::shared_ptr<Switch> optionSwitch_;
    std::shared_ptr<SegmentedControl> modeSegments_;
    std::shared_ptr<Button> submitButton_;
    std::shared_ptr<BarButtonItem> save_;
    std::shared_ptr<AlertView> alert_;
};

inline void ListSource::DidSelectRowAtIndexPath(TableView&, const IndexPath& path) {
    // Logged before anything is pushed or thrown, so selecting the broken row still leaves "List
    // select 1.1".
    Note("List select " + std::to_string(path.section) + "." + std::to_string(path.row));
    auto* stack = owner_->GetNavigationController();
    if (path.section == 0) {
        // Uses the same shift by one as the cell, so the row labelled "Item 5" opens a detail
        // screen reading "Item 5".
        stack->PushViewController(std::make_shared<DetailScreen>("Item " + std::to_string(path.row + 1)),
                                  true);
    } else if (path.row == 0) {
        stack->PushViewController(std::make_shared<FormScreen>(), true);
    } else {
        throw std::runtime_error("broken row");
    }
}

// Keeps no state: the second wheel's length is worked out from the picker that is passed in.
class AreaSource : public PickerViewDataSource {
public:
    int NumberOfComponentsInPickerView(PickerView&) override { return 2; }
    int NumberOfRowsInComponent(PickerView& picker, int component) override {
        // The second wheel grows with the selected region: row 0 gives 2 areas, row 1 gives 4 and
        // row 2 gives 6.
        return component == 0 ? 3 : (picker.SelectedRowInComponent(0) + 1) * 2;
    }
};

class AreaDelegate : public PickerViewDelegate {
public:
    std::string TitleForRow(PickerView&, int row, int component) override {
        // Area titles do not depend on the region: row 0 is "Area 1" whichever region is selected.
        return (component == 0 ? "Region " : "Area ") + std::to_string(row + 1);
    }
    void DidSelectRow(PickerView& picker, int row, int component) override {
        Note("picker " + std::to_string(component) + " " + std::to_string(row));
        // The second wheel's row count depends on the first, so it has to be asked for again;
        // otherwise going from region row 0 to row 2 would leave 2 areas instead of 6.
        if (component == 0) picker.ReloadComponent(1);
    }
};

// One service point of the map.
class SamplePlace : public Annotation {
public:
    SamplePlace(LocationCoordinate2D place, std::string title, std::string subtitle)
        : place_(place), title_(std::move(title)), subtitle_(std::move(subtitle)) {}
    LocationCoordinate2D Coordinate() const override { return place_; }
    void SetCoordinate(LocationCoordinate2D place) override { place_ = place; }
    std::string Title() const override { return title_; }
    std::string Subtitle() const override { return subtitle_; }
    int index = -1;

private:
    LocationCoordinate2D place_;
    std::string title_;
    std::string subtitle_;
};

// A service point's screen: its name and the picture of the map around its pin.
class SamplePlaceScreen : public LoggingScreen {
public:
    // The base class gets the fixed name "Place", so log lines are the same for each service
    // point.
    explicit SamplePlaceScreen(std::string name, std::shared_ptr<Image> picture)
        : LoggingScreen("Place"), name_(std::move(name)), picture_(std::move(picture)) {
        SetTitle("Place");
    }
    void ViewDidLoad() override;
    const std::shared_ptr<Image>& Picture() const { return picture_; }

private:
    // Separate from the private name_ in LoggingScreen: this one is the service point's own name
    // and does not appear in the inherited log lines.
    std::string name_;
    std::shared_ptr<Image> picture_;
};

class SampleMapScreen;

// Centres the map on the device's first position.
class SampleLocationDelegate : public LocationManagerDelegate {
public:
    // A plain back-pointer that keeps nothing alive, so the screen has to exist for as long as the
    // delegate can be called.
    explicit SampleLocationDelegate(SampleMapScreen* owner) : owner_(owner) {}
    void DidUpdateToLocation(LocationManager& manager, const std::shared_ptr<const Location>& newLocation,
                             const std::shared_ptr<const Location>& oldLocation) override;
    void DidFailWithError(LocationManager& manager, const LocationError& error) override;

private:
    SampleMapScreen* owner_;
};

// The map of service points, built as the program's hall map is: pins with callouts whose
// button opens the place with a picture cut from the screen, a one-second press that drops a
// green pin whose button searches around it, the region shown in a label, the device's
// position from a location manager.
class SampleMapScreen : public LoggingScreen {
public:
    SampleMapScreen() : LoggingScreen("Map", "SampleMapView") { SetTitle("Map"); }
    static void Register();

    void ViewDidLoad() override;
    void ViewDidAppear(bool animated) override;
    void ViewDidDisappear(bool animated) override;

    void ShowPlacesAround(LocationCoordinate2D centre);
    void OnLongPress(Object* sender);
    std::shared_ptr<AnnotationView> ViewFor(MapView& map, const std::shared_ptr<Annotation>& annotation);
    void OnCalloutButton(Object* sender);

    std::shared_ptr<MapView> mapView_;
    std::shared_ptr<Label> regionLabel_;
    std::shared_ptr<LocationManager> location_;
    std::shared_ptr<LongPressGestureRecognizer> press_;
    std::vector<std::shared_ptr<SamplePlace>> places_;
    std::shared_ptr<SamplePlace> pending_;
    std::shared_ptr<SamplePlace> dropped_;
    int pressToggle_ = 0;
    std::shared_ptr<Image> lastPicture_;
};

// Shows how the composer finished and closes it.
class SampleComposeDelegate : public MessageComposeViewControllerDelegate {
public:
    void MessageComposeViewControllerDidFinishWithResult(MessageComposeViewController& controller,
                                                         int result) override;
    std::shared_ptr<AlertView> alert;
};

// Creates its controls in code when the view loads, so the member pointers set there are null
// until then.
class SettingsScreen : public LoggingScreen {
public:
    SettingsScreen() : LoggingScreen("Settings") { SetTitle("Settings"); }
    void ViewDidLoad() override {
        LoggingScreen::ViewDidLoad();
        auto view = GetView();
        search_ = std::make_shared<SearchBar>();
        search_->SetShowsCancelButton(true);
        search_->SetPlaceholder("Search");
        search_->TextChanged().Connect([](const std::string& text) { Note("search text " + text); });
        // found_ is still null at this point. The handler captures the screen and reads the member
        // when the event fires, by which time the label exists.
        search_->SearchButtonClicked().Connect([this] {
            Note("search button");
            found_->SetText("Found: " + search_->Text());
            search_->ResignFirstResponder();
        });
        search_->CancelButtonClicked().Connect([this] {
            Note("search cancel");
            // Cancelling empties both the query and the result label, so no old "Found:" text
            // stays behind, and then gives up the focus.
            search_->SetText("");
            found_->SetText("");
            search_->ResignFirstResponder();
        });
        view->AddSubview(search_);
        found_ = std::make_shared<Label>(Rect{10, 330, 300, 20});
        found_->SetBackgroundColor(Color::Clear());
        found_->SetTextColor(Color::White());
        view->AddSubview(found_);
        picker_ = std::make_shared<PickerView>(Rect{0, 44, 320, 216});
        picker_->SetDataSource(std::make_shared<AreaSource>());
        picker_->SetDelegate(std::make_shared<AreaDelegate>());
        view->AddSubview(picker_);
        scroll_ = std::make_shared<ScrollView>(Rect{0, 260, 320, 100});
        // The content is 400 high in a frame of 100, which leaves 300 to scroll; the widths are
        // equal, so there is nothing to scroll sideways.
        scroll_->SetContentSize({320, 400});
        scroll_->Scrolled().Connect(
            [this] { Note("scrolled " + std::to_string(static_cast<int>(scroll_->ContentOffset().y))); });
        view->AddSubview(scroll_);
        // The three buttons share one row of the 320-wide content, at x 10 to 110, 115 to 205 and
        // 210 to 310. Their frames are in the scroll view's content, so they move with it.
        auto link = Button::Create(ButtonKind::RoundedRect, {10, 10, 100, 30});
        link->SetTitle("Website");
        link->AddTarget(ControlEvent::TouchUpInside,
                        [](Object*) { Application::Shared().OpenUrl("http://www.example.com/client"); });
        scroll_->AddSubview(link);
        auto map = Button::Create(ButtonKind::RoundedRect, {115, 10, 90, 30});
        map->SetTitle("Map");
        map->AddTarget(ControlEvent::TouchUpInside, [this](Object*) { OpenMap(); });
        scroll_->AddSubview(map);
        auto message = Button::Create(ButtonKind::RoundedRect, {210, 10, 100, 30});
        message->SetTitle("Message");
        message->AddTarget(ControlEvent::TouchUpInside, [this](Object*) { SendMessage(); });
        scroll_->AddSubview(message);
    }

    // The map of service points, pushed on this tab's stack.
    void OpenMap();
    // An SMS to the service number, through the composer when the device can send texts.
    void SendMessage();

    std::shared_ptr<SearchBar> search_;
    std::shared_ptr<Label> found_;
    std::shared_ptr<SampleComposeDelegate> composeDelegate_;
    std::shared_ptr<AlertView> cannotSend_;
    std::shared_ptr<PickerView> picker_;
    std::shared_ptr<ScrollView> scroll_;
};

class SampleTabDelegate : public TabBarControllerDelegate {
public:
    bool ShouldSelectViewController(TabBarController& tabs, ViewController& controller) override {
        // Logged before the answer is given, so a refused tab change leaves this line as well.
        Note("tab should-select " + std::to_string(IndexOf(tabs, controller)));
        return !refuse;
    }
    void DidSelectViewController(TabBarController& tabs, ViewController& controller) override {
        Note("tab did-select " + std::to_string(IndexOf(tabs, controller)));
    }
    // Matches by address, because the callback gets a reference and the tabs hold shared pointers.
    // The tabs hold navigation stacks, so Home's stack gives 0 and Settings' gives 1, while a
    // screen inside a stack gives -1.
    static int IndexOf(TabBarController& tabs, ViewController& controller) {
        for (std::size_t i = 0; i < tabs.ViewControllers().size(); ++i) {
            if (tabs.ViewControllers()[i].get() == &controller) return static_cast<int>(i);
        }
        return -1;
    }
    // Set to true to make the delegate turn down tab changes.
    bool refuse = false;
};

class SampleAppDelegate : public ApplicationDelegate {
public:
    // Has to run before the application starts, since the delegate itself is created from its
    // registered name.
    static void Register() {
        // The platform's and the map's classes go in first: the registrations below name
        // superclasses such as "View", and the registry throws on an unknown one.
        RegisterPlatformClasses();
        RegisterMapClasses();
        ClassRegistry::Shared().Register<SampleTouchView>("SampleTouchView", "View");
        ClassRegistry::Shared()
            .Register<SampleOverlay>("SampleOverlay", "View")
            .Outlet("lblMsg", &SampleOverlay::lblMsg)
            .Outlet("activityIndicator", &SampleOverlay::activityIndicator);
        ClassRegistry::Shared().Register<SampleAppDelegate>("SampleAppDelegate", "ApplicationDelegate");
        ListScreen::Register();
        FormScreen::Register();
        SampleMapScreen::Register();
    }

    bool DidFinishLaunchingWithOptions(Application&) override {
        Note("app launched");
        // Built from the inside out: the screen is the root of its stack, and the stack, not the
        // screen, carries the tab item.
        list = std::make_shared<ListScreen>();
        listStack = std::make_shared<NavigationController>(list);
        listStack->GetNavigationBar()->SetTintColor(Color::FromRgb(21, 131, 185));
        listStack->SetTabBarItem(std::make_shared<TabBarItem>("Home", nullptr, 0));
        settings = std::make_shared<SettingsScreen>();
        settingsStack = std::make_shared<NavigationController>(settings);
        settingsStack->SetTabBarItem(std::make_shared<TabBarItem>("Settings", nullptr, 0));
        tabs = std::make_shared<TabBarController>();
        tabDelegate = std::make_shared<SampleTabDelegate>();
        tabs->SetDelegate(tabDelegate);
        tabs->SetSelectedIndex(0);
        tabs->SetViewControllers({listStack, settingsStack});
        window = std::make_shared<Window>(Screen::Main().Bounds());
        window->AddSubview(tabs->GetView());
        window->MakeKeyAndVisible();
        // Adds one tick a second until the timer is invalidated by the work that the start-up
        // thread posts. The callback uses this delegate, which has to outlive the timer.
        poll = Timer::Schedule(1.0, true, [this](Timer&) { ++pollTicks; });
        // Only constructed here; the body waits for StartThread, so launching alone does not stop
        // the poll timer.
        startup = std::make_unique<Thread>(
            [this] {
                // As the start-up traffic does: results and timer changes go to the main thread.
                RunLoop::Main().Invoke([this] { startupSaw = tabs->SelectedIndex(); });
                RunLoop::Main().Post([this] { poll->Invalidate(); });
            },
            "startup");
        return true;
    }
    void DidBecomeActive(Application&) override { Note("app active"); }
    void DidReceiveMemoryWarning(Application&) override { Note("app memory warning"); }

    // Call it after launch: startup is null until DidFinishLaunchingWithOptions has created the
    // thread.
    void StartThread() { startup->Start(); }

    std::shared_ptr<ListScreen> list;
    std::shared_ptr<NavigationController> listStack;
    std::shared_ptr<SettingsScreen> settings;
    std::shared_ptr<NavigationController> settingsStack;
    std::shared_ptr<TabBarController> tabs;
    std::shared_ptr<SampleTabDelegate> tabDelegate;
    std::shared_ptr<Window> window;
    std::shared_ptr<Timer> poll;
    // Declared after tabs and poll, which the thread's body uses; members are destroyed in reverse
    // order, so the thread object goes before them.
    std::unique_ptr<Thread> startup;
    int pollTicks = 0;
    // Stays -1 until the start-up work has run on the main loop, then holds the tab selected at
    // that moment: 0 for Home, 1 for Settings.
    int startupSaw = -1;
};

// Usable only once the application has its delegate. A delegate of another class makes the
// reference cast throw std::bad_cast.
inline SampleAppDelegate& App() {
    return dynamic_cast<SampleAppDelegate&>(*Application::Shared().Delegate());
}

}  // namespace sample
