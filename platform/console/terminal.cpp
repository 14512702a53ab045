/*
 * Drives a running application from lines of text and prints its screen as text after each
 * command. A reader thread puts lines into a CommandQueue and posts a hand-off to the main run
 * loop; there the pump takes them one by one and gives them to Execute, which splits the line,
 * finds the command in a table and calls its handler. A handler finds its target on a freshly
 * rendered screen and acts as the user or the device would. Whatever goes wrong is thrown and
 * printed by Execute as a line starting with "!". The last printed screen and the inCommand flag,
 * shared by all of this, decide when a change outside a command is printed.
 */
#include "platform/console/terminal.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/base/console.h"
#include "platform/base/folders.h"
#include "platform/base/printable_text.h"
#include "platform/capture/screen_capture.h"
#include "platform/console/command_queue.h"
#include "platform/graphics/font.h"
#include "platform/location/location.h"
#include "platform/map/map_view.h"
#include "platform/reachability/network_reachability.h"
#include "platform/runloop/run_loop.h"
#include "platform/runloop/thread.h"
#include "platform/sms/message_compose.h"
#include "platform/testing/inspection.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/display.h"
#include "platform/ui/quit_request.h"
#include "platform/ui/user_input.h"

namespace platform::console {

namespace {

// A command that cannot be done as asked: printed as "! message".
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One word of a command line; a text in double quotes is one word (without its quotes).
struct Word {
    std::string text;
    bool quoted = false;
    std::size_t end = 0;  // where it ends in the line
};

// Splits at blanks and tabs. For `tap "Log in"` it gives tap, ending at 3, and Log in, quoted and
// ending at 12, just behind the closing quote. A quote opens a text only at the start of a word,
// so a"b stays one word, and there is no way to write a quote inside a quoted text. A line of
// blanks gives no words.
std::vector<Word> Words(const std::string& line) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (true) {
        i = line.find_first_not_of(" \t", i);
        if (i == std::string::npos) break;
        Word word;
        if (line[i] == '"') {
            auto close = line.find('"', i + 1);
            if (close == std::string::npos) throw CommandError("a quoted text has no closing quote");
            word.text = line.substr(i + 1, close - i - 1);
            word.quoted = true;
            word.end = close + 1;
        } else {
            auto stop = line.find_first_of(" \t", i);
            if (stop == std::string::npos) stop = line.size();
            word.text = line.substr(i, stop - i);
            word.end = stop;
        }
        i = word.end;
        words.push_back(std::move(word));
    }
    return words;
}

// The whole text has to be the number: from_chars skips no blanks and takes no plus sign, so "+5",
// "5x" and "" are refused, and so is a number too large for int. "-1" is accepted; a range is the
// caller's to check.
int Int(const std::string& text, const char* what) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw CommandError(std::string(what) + " must be a whole number, not '" + text + "'");
    }
    return value;
}

// strtod stops at the first character it cannot use, so the end pointer must have reached the end
// of the text. An empty text would pass that test, hence its own check. The finite check refuses
// "nan", "inf" and a number that overflows, such as 1e999.
double Number(const std::string& text, const char* what) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value)) {
        throw CommandError(std::string(what) + " must be a number, not '" + text + "'");
    }
    return value;
}

// A command's words after its name, with the ways of reading them.
class Arguments {
public:
    // Keeps a reference to the line, not a copy, so the line must outlive the object. The words
    // must include the command's name in front: Count leaves it out.
    Arguments(const std::string& line, std::vector<Word> words, const char* usage)
        : line_(line), words_(std::move(words)), usage_(usage) {}

    std::size_t Count() const { return words_.size() - 1; }
    void Expect(std::size_t least, std::size_t most) const {
        if (Count() < least || Count() > most) throw CommandError(std::string("usage: ") + usage_);
    }
    // Arguments count from 0 behind the name: for `pick 3 0 5`, At(0) is 3 and At(2) is 5. A
    // missing one throws std::out_of_range, so a handler checks the count first to answer with its
    // usage instead.
    const Word& At(std::size_t i) const { return words_.at(i + 1); }
    const std::string& Text(std::size_t i) const { return At(i).text; }
    int IntAt(std::size_t i, const char* what) const { return Int(Text(i), what); }
    double NumberAt(std::size_t i, const char* what) const { return Number(Text(i), what); }
    // The rest of the line after argument i (its own spaces kept; one separating space dropped).
    std::string RestAfter(std::size_t i) const { return RestFrom(words_.at(i + 1).end); }
    // The whole line after the command's name.
    std::string Rest() const { return RestFrom(words_.front().end); }

private:
    // Skips the one blank that ends the word before and keeps the others. In `type 3  a b` the 3
    // ends at 6, so the rest starts at 7 and is " a b" with its leading blank. With nothing behind
    // the word the rest is empty.
    std::string RestFrom(std::size_t pos) const {
        if (pos < line_.size()) ++pos;
        return pos < line_.size() ? line_.substr(pos) : std::string();
    }

public:
private:
    const std::string& line_;
    std::vector<Word> words_;
    const char* usage_;
};

// What argument i names on the screen: its number, or (in quotes) its visible text.
const inspect::Target& TargetAt(const inspect::ScreenText& screen, const Word& word) {
    // A quoted text must name exactly one target; with several, the message lists their numbers so
    // that the user can choose. The result points into the screen, which therefore has to stay
    // alive while the target is used.
    if (word.quoted) {
        auto found = screen.FindByName(word.text);
        if (found.empty()) throw CommandError("there is no \"" + word.text + "\" on the screen");
        if (found.size() > 1) {
            std::string numbers;
            for (const auto* target : found)
                numbers += (numbers.empty() ? "" : ", ") + std::to_string(target->number);
            throw CommandError("\"" + word.text + "\" is on the screen " + std::to_string(found.size()) +
                               " times (" + numbers + "): use the number");
        }
        return *found.front();
    }
    int n = Int(word.text, "the number");
    const auto* target = screen.Find(n);
    if (!target) throw CommandError("there is no " + std::to_string(n) + " on the screen");
    return *target;
}

// Finds the target and insists on its kind, since the dynamic_cast gives null for a view of
// another class. The reference returned is to the view itself and not to the ScreenText, so
// callers may pass a temporary screen.
template <class T>
T& TargetOf(const inspect::ScreenText& screen, const Word& word, const char* kind) {
    const auto& target = TargetAt(screen, word);
    auto* typed = dynamic_cast<T*>(target.view);
    if (!typed) throw CommandError(std::to_string(target.number) + " is not " + kind);
    return *typed;
}

// The one view of the kind on the screen, for commands whose target may be left out.
template <class T>
T& OnlyOf(const inspect::ScreenText& screen, const char* kind) {
    // The same view may be met under more than one target, so only a different view counts as a
    // second one. Rows are passed over.
    T* only = nullptr;
    for (const auto& target : screen.targets) {
        if (auto* typed = dynamic_cast<T*>(target.view); typed && !target.isRow) {
            if (only && only != typed)
                throw CommandError(std::string("the screen has more than one ") + kind + ": give its number");
            only = typed;
        }
    }
    if (!only) throw CommandError(std::string("the screen has no ") + kind);
    return *only;
}

// An index given as a number or, quoted, as one of the titles.
int IndexAt(const Word& word, const std::vector<std::string>& titles, const char* what) {
    // A number is returned as it stands, without being held against the titles. Of equal titles
    // the first wins: with A, B, A the text "A" gives 0.
    if (!word.quoted) return Int(word.text, what);
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (titles[i] == word.text) return static_cast<int>(i);
    }
    throw CommandError(std::string("there is no ") + what + " \"" + word.text + "\"");
}

// The screen as the terminal prints it. Its texts come from the service too: their control
// characters are shown as escapes, so that none reaches the terminal; the screen's own line
// breaks stay. A CR LF (the journal's line end) is one line break, as a text view shows it.
std::string PrintableScreen(std::string_view screen) {
    // Each line is escaped by itself, so that the line breaks between them are not escaped too.
    // "a\r\nb" gives "a", a line break and "b": the first piece ends at 2 and loses its CR. A CR
    // that does not stand right before a line feed stays in the piece and is left to
    // PrintableText. The lineEnd > start test keeps an empty line from looking at the character
    // before it.
    std::string out;
    out.reserve(screen.size());
    for (std::size_t start = 0; start < screen.size();) {
        const std::size_t end = std::min(screen.find('\n', start), screen.size());
        std::size_t lineEnd = end;
        if (end < screen.size() && lineEnd > start && screen[lineEnd - 1] == '\r') --lineEnd;
        out += PrintableText(screen.substr(start, lineEnd - start));
        if (end < screen.size()) out += '\n';
        start = end + 1;
    }
    return out;
}

}  // namespace

struct Terminal::Impl {
    std::ostream& out;
    bool echo;
    // While this is set, work done by the run loop prints no screen, because Execute prints one at
    // the end. The hold and wait commands clear it for as long as they let time pass.
    bool inCommand = false;
    // Set by the quit command and cleared at the start of each command; Execute reads it once the
    // handler has returned.
    bool quit = false;
    // The text as rendered, before any escapes. PrintIfChanged compares it with another rendered
    // text; kept in its printed form, a screen with control characters would seem changed at every
    // look.
    std::string lastScreen;
    ScopedConnection workDone;
    ScopedConnection flushed;

    Impl(std::ostream& o, bool e) : out(o), echo(e) {}

    // The dashes mark the end of a screen. The flush matters because the main thread may block
    // next, and the text would otherwise wait in the stream's buffer.
    void Print(const std::string& text) {
        out << PrintableScreen(text) << "---\n";
        out.flush();
        lastScreen = text;
    }

    void Run(const std::string& line);
};

namespace {

using Handler = std::function<void(Terminal::Impl& terminal, const Arguments& args)>;

// One row of the command table. The usage text serves twice: in the help list, and in the error
// that Arguments::Expect raises for a wrong number of arguments.
struct Command {
    const char* name;
    const char* usage;
    const char* help;
    Handler run;
};

// Rendered anew for each command, so that a number means what it stands for on the present screen.
// The targets hold plain pointers to views: do not keep a ScreenText beyond the action, which may
// take those views away.
inspect::ScreenText Screen() {
    return inspect::RenderScreen();
}

// Built at the first call and then kept. The order here is the order of the help list, and Run
// takes the first row whose name matches, so a name must not occur twice.
const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"tap", "tap N", "tap the button, row, tab, field, pin or map N",
         [](Terminal::Impl&, const Arguments& args) {
             args.Expect(1, 1);
             // While an alert is up, its buttons are all a touch can reach: by their captions too.
             if (auto* alert = inspect::VisibleAlert(); alert && args.At(0).quoted) {
                 for (int i = 0; i < alert->NumberOfButtons(); ++i) {
                     if (alert->ButtonTitleAtIndex(i) == args.Text(0)) return UserPressAlertButton(i);
                 }
             }
             // Reached with a number, or with a text that is no caption of the open alert.
             auto screen = Screen();
             const auto& target = TargetAt(screen, args.At(0));
             // The special kinds come first: a row is tapped through its table, and pins, maps and
             // views in a callout have touches of their own. UserTap takes all that is left, so a
             // new special kind needs its branch above it.
             if (target.isRow) {
                 UserTapRow(*target.table, target.row);
             } else if (auto* pin = dynamic_cast<AnnotationView*>(target.view)) {
                 UserTapPin(*pin);
             } else if (auto* map = dynamic_cast<MapView*>(target.view)) {
                 // Its centre is where the user's own dot stands: a finger on the bare map.
                 UserTapMap(*map);
             } else if (IsInCallout(*target.view)) {
                 UserTapInCallout(*target.view);
             } else {
                 UserTap(*target.view);
             }
         }},
        {"tab", "tab K", "select the tab numbered K on the tab bar (or named, in quotes)",
         [](Terminal::Impl&, const Arguments& args) {
             args.Expect(1, 1);
             auto* tabs = inspect::Tabs();
             if (!tabs) throw CommandError("the screen has no tabs");
             std::vector<std::string> titles;
             for (const auto& item : tabs->GetTabBar()->Items()) titles.push_back(item->Title());
             const Word& word = args.At(0);
             if (word.quoted) {
                 UserSelectTab(*tabs, IndexAt(word, titles, "tab"));
                 return;
             }
             // The number the tab bar shows beside the tab, as tap takes it.
             const int number = Int(word.text, "the tab");
             // The number on the screen is not the tab's index: the target's view is looked for
             // among the tab bar's item views, and its position there is the index. If the three
             // tabs are numbered 7, 8 and 9, `tab 8` selects index 1. A number that belongs to
             // something else, or to nothing, finds no item and is refused.
             const auto screen = Screen();
             const auto* target = screen.Find(number);
             const auto& items = tabs->GetTabBar()->ItemViews();
             const auto item = std::find_if(items.begin(), items.end(), [&](const auto& view) {
                 return target && view.get() == target->view;
             });
             if (item == items.end()) throw CommandError("there is no tab " + std::to_string(number));
             UserSelectTab(*tabs, static_cast<int>(item - items.begin()));
         }},
        {"back", "back", "the back button of the navigation bar",
         [](Terminal::Impl&, const Arguments& args) {
             args.Expect(0, 0);
             // The visible screen may be the navigation controller itself or a screen inside one;
             // in the second case the screen is asked for its controller.
             auto* visible = inspect::VisibleScreen();
             auto* stack = visible ? dynamic_cast<NavigationController*>(visible) : nullptr;
             if (!stack && visible) stack = visible->GetNavigationController();
             if (!stack) throw CommandError("the screen has no navigation bar");
             UserGoBack(*stack);
         }},
        {"type", "type N TEXT", "type TEXT into field N (its whole text becomes TEXT)",
         [](Terminal::Impl&, const Arguments& args) {
             // There is no upper limit, since the text may have any number of words. It is taken
             // from the line and not from the words, so its spaces stay and quotes around it are
             // typed too. `type 3` alone empties the field.
             if (args.Count() < 1) throw CommandError("usage: type N TEXT");
             UserType(TargetOf<View>(Screen(), args.At(0), "a view"), args.RestAfter(0));
         }},
        {"done", "done", "the keyboard goes away (editing ends)",
         [](Terminal::Impl&, const Arguments& args) {
             args.Expect(0, 0);
             if (!UserEndEditing()) throw CommandError("nothing has the keyboard");
         }},
        {"search", "search [N]", "the search key of search bar N",
         [](Terminal::Impl&, const Arguments& args) {
             args.Expect(0, 1);
             auto screen = Screen();
             UserSearch(args.Count() == 1 ? TargetOf<SearchBar>(screen, args.At(0), "a search bar")
                                          : OnlyOf<SearchBar>(screen, "search bar"));
         }},
        {"cancel", "cancel [N]", "the cancel button of search bar N",
         [](Terminal::Impl&, const Arguments& args) {
             args.Expect(0, 1);
             auto screen = Screen();
             UserCancelSearch(args.Count() == 1 ? TargetOf<SearchBar>(screen, args.At(0), "a search bar")
                                                : OnlyOf<SearchBar>(screen, "search bar"));
         }},
        {"index", "index [N] K", "entry K of the section index of table N",
         [](Terminal::Impl&, const Arguments& args) {
             // The last argument is always the entry and the table may stand before it: `index 4
             // "M"` names table 4, while `index "M"` takes the only table on the screen.
             args.Expect(1, 2);
             auto screen = Screen();
             auto& table = args.Count() == 2 ? TargetOf<TableView>(screen, args.At(0), "a table")
                                             : OnlyOf<TableView>(screen, "table");
             UserTapSectionIndex(table,
                                 IndexAt(args.At(args.Count() - 1), table.SectionIndexTitles(), "entry"));
         }},
        {"link", "link [N] K", "open link K of text N",
         [](Terminal::Impl&, const Arguments& args) {
             args.Expect(1, 2);
             auto screen = Screen();
             auto& text = args.Count() == 2 ? TargetOf<TextView>(screen, args.At(0), "a text")
                                            : OnlyOf<TextView>(screen, "text");
             // Listed in the order of Links(), so that the position of a matching text is also the
             // index of the link.
             std::vector<std::string> links;
             for (const auto& link : text.Links()) links.push_back(link.text);
             UserTapLink(text, IndexAt(args.At(args.Count() - 1), links, "link"));
         }},
        {"alert", "alert I", "press button I of the alert",
         [](Terminal::Impl&, const Arguments& args) {
             args.Expect(1, 1);
             // The last alert in the list is the one whose captions count. Without an alert the
             // titles stay empty, so a caption is refused here, while a number goes on to
             // UserPressAlertButton.
             auto alerts = AlertView::VisibleAlerts();
             std::vector<std::string> titles;
             if (!alerts.empty()) {
                 for (int i = 0; i < alerts.back()->NumberOfButtons(); ++i)
                     titles.push_back(alerts.back()->ButtonTitleAtIndex(i));
             }
             UserPressAlertButton(IndexAt(args.At(0), titles, "button"));
         }},
        {"pick", "pick N C R", "turn wheel C of picker N to row R",
         [](Terminal::Impl&, const Arguments& args) {
             args.Expect(3, 3);
             auto& picker = TargetOf<PickerView>(Screen(), args.At(0), "a picker");
             // Wheels count from 0: a picker with two of them takes 0 and 1.
             int component = args.IntAt(1, "the wheel");
             if (component < 0 || component >= picker.NumberOfComponents())
                 throw CommandError("the picker has no wheel " + args.Text(1));
             UserPickRow(picker, component, args.IntAt(2, "the row"));
         }},
        {"seg", "seg N I", "choose segment I of segmented control N",
         [](Terminal::Impl&, const Arguments& args) {
             args.Expect(2, 2);
             auto& control = TargetOf<SegmentedControl>(Screen(), args.At(0), "a segmented control");
             std::vector<std::string> titles;
             for (int i = 0; i < control.NumberOfSegments(); ++i)
                 titles.push_back(control.TitleForSegment(i));
             UserChooseSegment(control, IndexAt(args.At(1), titles, "segment"));
         }},
        {"sw", "sw N", "flip switch N",
         [](Terminal::Impl&, const Arguments& args) {
             args.Expect(1, 1);
             UserToggleSwitch(TargetOf<Switch>(Screen(), args.At(0), "a switch"));
         }},
        {"scroll", "scroll N Y", "scroll N to offset Y",
         [](Terminal::Impl&, const Arguments& args) {
             args.Expect(2, 2);
             UserScroll(TargetOf<ScrollView>(Screen(), args.At(0), "a scroll view"),
                        args.NumberAt(1, "the offset"));
         }},
        {"pan", "pan N DX DY", "drag map N by DX, DY points",
         [](Terminal::Impl&, const Arguments& args) {
             args.Expect(3, 3);
             UserPanMap(TargetOf<MapView>(Screen(), args.At(0), "a map"), args.NumberAt(1, "DX"),
                        args.NumberAt(2, "DY"));
         }},
        {"hold", "hold N S [X Y]", "hold a finger on N for S seconds (at X, Y of it)",
         [](Terminal::Impl& terminal, const Arguments& args) {
             // Either both coordinates or neither: three arguments would be an X without its Y,
             // which a plain range from 2 to 4 would let through.
             if (args.Count() != 2 && args.Count() != 4) throw CommandError("usage: hold N S [X Y]");
             auto& view = TargetOf<View>(Screen(), args.At(0), "a view");
             double seconds = args.NumberAt(1, "the time");
             if (seconds < 0) throw CommandError("the time cannot be negative");
             // Without coordinates the finger goes to the middle, in the view's own coordinates:
             // 50, 20 for a view of 100 by 40.
             Point at{view.Bounds().Width() / 2, view.Bounds().Height() / 2};
             if (args.Count() == 4) at = {args.NumberAt(2, "X"), args.NumberAt(3, "Y")};
             if (!view.IsVisibleOnScreen()) throw CommandError(args.Text(0) + " is not on the screen");
             terminal.inCommand = false;  // the screen may change while the finger is down
             UserLongPress(view, at, seconds);
             // Set again so that the run until idle in Execute does not print a changed screen
             // ahead of the command's own. If the press throws, the flag stays cleared, which is
             // how Execute leaves it anyway.
             terminal.inCommand = true;
         }},
        {"sms", "sms send|cancel|fail", "finish the SMS composer",
         [](Terminal::Impl&, const Arguments& args) {
             args.Expect(1, 1);
             const std::string& word = args.Text(0);
             if (word == "send") {
                 UserFinishMessageCompose(MessageComposeResult::Sent);
             } else if (word == "cancel") {
                 UserFinishMessageCompose(MessageComposeResult::Cancelled);
             } else if (word == "fail") {
                 UserFinishMessageCompose(MessageComposeResult::Failed);
             } else {
                 throw CommandError("usage: sms send|cancel|fail");
             }
         }},
        {"gps", "gps LAT LON | gps fail | gps off | gps on", "the device's position",
         [](Terminal::Impl&, const Arguments& args) {
             args.Expect(1, 2);
             // Two arguments are a place, one is a word, so a latitude alone ends in the usage
             // message. A place is refused while the services are off, before any position is
             // handed over.
             if (args.Count() == 2) {
                 LocationCoordinate2D place{args.NumberAt(0, "the latitude"),
                                            args.NumberAt(1, "the longitude")};
                 if (!IsValidCoordinate(place)) throw CommandError("not a place on the earth");
                 if (!DeviceLocation::ServicesEnabled())
                     throw CommandError("location services are off (gps on)");
                 DeviceLocation::Fix(place);
             } else if (args.Text(0) == "fail") {
                 DeviceLocation::Fail();
             } else if (args.Text(0) == "off") {
                 DeviceLocation::SetServicesEnabled(false);
             } else if (args.Text(0) == "on") {
                 DeviceLocation::SetServicesEnabled(true);
             } else {
                 throw CommandError("usage: gps LAT LON | gps fail | gps off | gps on");
             }
         }},
        {"net", "net on|off", "the network (off: HTTP requests fail; FTP goes on)",
         [](Terminal::Impl&, const Arguments& args) {
             args.Expect(1, 1);
             if (args.Text(0) == "on") {
                 NetworkReachability::SetNetwork(true);
             } else if (args.Text(0) == "off") {
                 NetworkReachability::SetNetwork(false);
             } else {
                 throw CommandError("usage: net on|off");
             }
         }},
        {"wait", "wait S", "let S seconds pass",
         [](Terminal::Impl& terminal, const Arguments& args) {
             args.Expect(1, 1);
             double seconds = args.NumberAt(0, "the time");
             if (seconds < 0) throw CommandError("the time cannot be negative");
             terminal.inCommand = false;  // ticks meanwhile show their screens
             // Lines read during the wait stay in the queue: their hand-offs find the pump busy
             // and return at once, and the pump takes the lines when this command is over.
             RunLoop::Main().RunFor(seconds);
             terminal.inCommand = true;
         }},
        {"active", "active", "the application comes to the front",
         [](Terminal::Impl&, const Arguments& args) {
             args.Expect(0, 0);
             UserActivate();
         }},
        {"memwarn", "memwarn", "a memory warning",
         [](Terminal::Impl&, const Arguments& args) {
             args.Expect(0, 0);
             UserMemoryWarning();
         }},
        {"shot", "shot FILE.png", "a picture of the screen",
         [](Terminal::Impl& terminal, const Arguments& args) {
             if (args.Count() < 1) throw CommandError("usage: shot FILE.png");
             // Without quotes the whole rest of the line is the name, so `shot my screen.png`
             // writes one file with a blank in its name.
             std::string file = args.At(0).quoted ? args.Text(0) : args.Rest();
             // Lets pending work finish first, so that the picture shows its result.
             RunLoop::Main().RunUntilIdle();
             auto picture = CaptureScreen();
             // Said with its whole path: a relative name is taken from where the client runs.
             std::error_code error;
             // Serves the messages only; the file is written under the name as given. With the
             // error code passed, a path that cannot be made absolute gives an empty text here
             // instead of an exception.
             const std::string written = std::filesystem::absolute(file, error).lexically_normal().string();
             if (!picture->WritePng(file)) throw CommandError("cannot write " + written);
             terminal.out << "shot " << PrintableText(written) << " " << picture->PixelWidth() << "x"
                          << picture->PixelHeight() << "\n";
         }},
        {"help", "help", "this list",
         [](Terminal::Impl& terminal, const Arguments& args) {
             args.Expect(0, 0);
             terminal.out << Terminal::HelpText();
         }},
        {"quit", "quit", "end",
         [](Terminal::Impl& terminal, const Arguments& args) {
             args.Expect(0, 0);
             // Only leaves a mark: Execute then returns false, and the pump in RunCommands stops
             // the loop.
             terminal.quit = true;
         }},
    };
    return commands;
}

// The command line as the echo shows it: a text typed into a secure field shows as asterisks,
// one a character, as the field itself shows it. A line whose target cannot be found is
// refused when it runs, and echoed as it stands.
std::string EchoedLine(const std::string& line) {
    try {
        auto words = Words(line);
        if (words.size() < 2 || words.front().text != "type") return line;
        auto screen = Screen();
        auto* field = dynamic_cast<TextField*>(TargetAt(screen, words[1]).view);
        if (!field || !field->SecureTextEntry()) return line;
        // The typed text is by construction the tail of the line, so cutting off its length leaves
        // the command and the target. For `type 3 abc` that is 10 - 3 = 7 characters, "type 3 ",
        // followed by three asterisks. The words are moved away here, after their last use above.
        const std::string typed = Arguments(line, std::move(words), "").RestAfter(0);
        return line.substr(0, line.size() - typed.size()) +
               std::string(TextMetrics::Decode(typed).size(), '*');
    } catch (const std::exception&) {
        return line;
    }
}

}  // namespace

Terminal::Terminal(std::ostream& out, bool echo) : impl_(std::make_unique<Impl>(out, echo)) {
    // Shows changes that come without a command, such as those of a timer. During a command it
    // keeps quiet, because Execute prints the screen itself. The flush handler below does not ask
    // for the flag: a command that blocks is just the case it is there for.
    impl_->workDone = RunLoop::Main().WorkDone().Connect([this] {
        if (!impl_->inCommand) PrintIfChanged();
    });
    // The main thread is about to block: what it put up must be seen meanwhile.
    impl_->flushed = Display::Flushed().Connect([this] { PrintIfChanged(); });
}

// Defined here, where Impl is a complete type, as the deletion of impl_ requires.
Terminal::~Terminal() = default;

// Prints even an unchanged screen, so that a command that succeeds is answered by one in any case.
void Terminal::PrintScreen() {
    impl_->Print(inspect::RenderScreen().text);
}

// Print stores the new text, so one change is announced once, however often this is called
// afterwards.
void Terminal::PrintIfChanged() {
    std::string text = inspect::RenderScreen().text;
    if (text == impl_->lastScreen) return;
    impl_->out << "(changed)\n";
    impl_->Print(text);
}

namespace {

// The line as a command reads it: one CR at its end dropped.
std::string CommandLine(const std::string& raw) {
    // Lines are split at the line feed, so input with CR LF ends arrives with a CR: "quit\r" has
    // to read as "quit".
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

// The queue calls this on the reader thread, so it works on the text alone and touches neither the
// screen nor the terminal's state. `quit now` has two words and is no quit; "quit" in quotes is
// one, as Run compares the word without its quotes. A line that Words refuses must not throw into
// the reader.
bool Terminal::IsQuit(const std::string& line) {
    try {
        const auto words = Words(CommandLine(line));
        return words.size() == 1 && words.front().text == "quit";
    } catch (const CommandError&) {
        return false;  // refused when it runs
    }
}

// Execute and the queue both use this test, so what the queue counts as a command is what really
// runs. A # makes a comment only as the first character after the blanks: in `tap 1 # x` it is one
// more argument.
bool Terminal::DoesNothing(const std::string& line) {
    const std::string command = CommandLine(line);
    const auto first = command.find_first_not_of(" \t");
    return first == std::string::npos || command[first] == '#';
}

// Runs one line on the main thread; false means that the quit command ran. A refused command
// returns true, so that the next line still gets its turn.
bool Terminal::Execute(const std::string& raw) {
    if (DoesNothing(raw)) return true;
    const std::string line = CommandLine(raw);
    // Echoed before the command runs, because the echo looks up the field on the screen, and the
    // command may change that screen.
    if (impl_->echo) impl_->out << "> " << PrintableText(EchoedLine(line)) << "\n";
    impl_->inCommand = true;
    impl_->quit = false;
    bool done = false;
    // An exception ends the command and not the terminal. Handlers are tried in order, so the
    // answer for an open alert has to stand before the general one.
    try {
        impl_->Run(line);
        done = true;
    } catch (const AlertOpenError&) {
        impl_->out << "! an alert is open: answer it with alert N\n";
    } catch (const std::exception& error) {
        // A command error, a refused input, or whatever the application raised.
        impl_->out << "! " << PrintableText(error.what()) << "\n";
    }
    impl_->out.flush();
    bool go = !impl_->quit;
    // The work that the command set off is finished before the screen is printed, with inCommand
    // still set so that it appears once. After an error only the message is printed, and after a
    // quit nothing.
    if (done && go) {
        RunLoop::Main().RunUntilIdle();
        PrintScreen();
    }
    impl_->inCommand = false;
    return go;
}

// Expects a line with at least one word, which Execute ensures by returning early for blank lines
// and comments. Names must match exactly: `Tap 1` is an unknown command.
void Terminal::Impl::Run(const std::string& line) {
    auto words = Words(line);
    const std::string name = words.front().text;
    for (const auto& command : Commands()) {
        if (name == command.name) {
            command.run(*this, Arguments(line, std::move(words), command.usage));
            return;
        }
    }
    throw CommandError("unknown command '" + name + "' (help lists the commands)");
}

std::string Terminal::HelpText() {
    std::string text =
        "commands (N is a number on the screen, or in quotes the visible text of what it numbers;\n"
        "indexes count from 0 and may be given as their title in quotes):\n";
    for (const auto& command : Commands()) {
        std::string usage = std::string("  ") + command.usage;
        // Pads short usages so that the help texts line up: "  tap N" has 7 characters and gets 15
        // blanks. A longer one is left alone, since resize would cut it off.
        if (usage.size() < 22) usage.resize(22, ' ');
        text += usage + " " + command.help + "\n";
    }
    return text;
}

// Runs the commands of the input until a quit or the end of the input. The reader thread blocks on
// the input while the main thread runs the loop, so the application goes on living between
// commands.
void RunCommands(Terminal& terminal, std::istream& in) {
    auto& loop = RunLoop::Main();
    auto queue = std::make_shared<CommandQueue>(&Terminal::IsQuit, &Terminal::DoesNothing);
    // Both flags are used on the main thread alone, where the hand-offs run, so they need no lock.
    // Once stopped is set it stays set, and lines behind a quit are not run.
    bool busy = false;
    bool stopped = false;
    auto pump = [&] {
        if (busy || stopped) return;  // a command still running (a wait) takes the next line itself
        busy = true;
        std::optional<std::string> line;
        // Empties the queue instead of taking one line per hand-off. After three lines were read
        // during a wait, their hand-offs have already returned, and this loop is what runs all
        // three.
        while (queue->Pop(line)) {
            // The end of the input arrives as an entry without a line and stops the loop as a quit
            // does.
            if (!line || !terminal.Execute(*line)) {
                stopped = true;
                loop.Stop();
                break;
            }
        }
        busy = false;
    };
    // Hand-offs reach the pump, which lives on this stack, through a plain pointer, so none may
    // run after the return. Push posts under the queue's mutex and Close takes the same mutex:
    // after Close nothing more is posted, and the last RunUntilIdle runs what was posted before.
    auto* pumpPointer = &pump;
    // The reader may still wait for input when the loop ends: it is left behind then, and hands
    // nothing over any more.
    Thread reader(
        [queue, pumpPointer, &loop, &in] {
            // Push calls this with its mutex held, so it may only post: taking a line from here
            // would lock the same mutex twice.
            auto wake = [&] { loop.Post([pumpPointer] { (*pumpPointer)(); }); };
            std::string line;
            while (std::getline(in, line)) {
                if (!queue->Push(line, wake)) return;
            }
            // Queued behind the lines already read, so that they still run before the loop stops.
            queue->Push(std::nullopt, wake);
        },
        "terminal input", true);
    reader.Start();
    loop.Run();
    queue->Close();
    // A quit that no blocking work heard has been carried out now.
    QuitRequest::Withdraw();
    loop.RunUntilIdle();  // hand-offs still queued, while the terminal is there
}

// Gives the exit code: 1 when the application cannot be started, else 0. The options are applied
// and the folders made before the start, so that the application finds both in place.
int RunTerminal(int argc, char** argv, const std::string& delegateClassName) {
    Application::ApplyPlatformOptions(argc, argv);
    Folders::EnsureCreated();
    try {
        Application::Start(delegateClassName);
    } catch (const std::exception& error) {
        std::cerr << "cannot start the application: " << error.what() << "\n";
        return 1;
    }
    {
        // The work of the start is done before the terminal exists, so it is not announced as a
        // change. The block ends the terminal before Shutdown, as its handlers hold its address.
        RunLoop::Main().RunUntilIdle();
        // Echoes only when the input is no terminal: a terminal shows what is typed by itself,
        // while commands from a pipe or a file would be missing from the output.
        Terminal terminal(std::cout, isatty(STDIN_FILENO) == 0);
        terminal.PrintScreen();
        RunCommands(terminal, std::cin);
    }
    Application::Shutdown();
    return 0;
}

}  // namespace platform::console
