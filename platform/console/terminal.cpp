#include "platform/console/terminal.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/base/console.h"
#include "platform/base/folders.h"
#include "platform/capture/screen_capture.h"
#include "platform/location/location.h"
#include "platform/map/map_view.h"
#include "platform/reachability/network_reachability.h"
#include "platform/runloop/run_loop.h"
#include "platform/runloop/thread.h"
#include "platform/sms/message_compose.h"
#include "platform/testing/inspection.h"
#include "platform/ui/application.h"
#include "platform/ui/user_input.h"

namespace platform::console {

namespace {

// A command that cannot be done as asked: printed as "! message".
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// The text after the first `count` words (with its own spaces kept).
std::string RestAfter(const std::string& line, int count) {
    std::size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        if (pos == std::string::npos) return {};
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos) return {};
    }
    if (pos < line.size()) ++pos;  // the one space that separates the text
    return line.substr(pos);
}

int Int(const std::string& text, const char* what) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw CommandError(std::string(what) + " must be a whole number, not '" + text + "'");
    }
    return value;
}

double Number(const std::string& text, const char* what) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value)) {
        throw CommandError(std::string(what) + " must be a number, not '" + text + "'");
    }
    return value;
}

void Arguments(const std::vector<std::string>& words, std::size_t least, std::size_t most,
               const char* usage) {
    if (words.size() - 1 < least || words.size() - 1 > most)
        throw CommandError(std::string("usage: ") + usage);
}

template <class T>
T& TargetOf(const inspect::ScreenText& screen, const std::string& number, const char* kind) {
    int n = Int(number, "the number");
    const auto* target = screen.Find(n);
    if (!target) throw CommandError("there is no " + std::to_string(n) + " on the screen");
    auto* typed = dynamic_cast<T*>(target->view);
    if (!typed) throw CommandError(std::to_string(n) + " is not " + kind);
    return *typed;
}

}  // namespace

struct Terminal::Impl {
    std::ostream& out;
    bool echo;
    bool inCommand = false;
    std::string lastScreen;
    ScopedConnection workDone;

    Impl(std::ostream& o, bool e) : out(o), echo(e) {}

    void Print(const std::string& text) {
        out << text << "---\n";
        out.flush();
        lastScreen = text;
    }

    // Runs the command; false for quit.
    bool Run(const std::string& line);
};

Terminal::Terminal(std::ostream& out, bool echo) : impl_(std::make_unique<Impl>(out, echo)) {
    impl_->workDone = RunLoop::Main().WorkDone().Connect([this] {
        if (!impl_->inCommand) PrintIfChanged();
    });
}

Terminal::~Terminal() = default;

void Terminal::PrintScreen() {
    impl_->Print(inspect::RenderScreen().text);
}

void Terminal::PrintIfChanged() {
    std::string text = inspect::RenderScreen().text;
    if (text == impl_->lastScreen) return;
    impl_->out << "(changed)\n";
    impl_->Print(text);
}

bool Terminal::Execute(const std::string& raw) {
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') return true;
    if (impl_->echo) impl_->out << "> " << line << "\n";
    impl_->inCommand = true;
    bool go = true;
    bool done = false;
    try {
        go = impl_->Run(line);
        done = true;
    } catch (const CommandError& error) {
        impl_->out << "! " << error.what() << "\n";
    } catch (const UserInputError& error) {
        impl_->out << "! " << error.what() << "\n";
    } catch (const std::exception& error) {
        impl_->out << "! " << error.what() << "\n";
    }
    impl_->out.flush();
    if (done && go) {
        RunLoop::Main().RunUntilIdle();
        PrintScreen();
    }
    impl_->inCommand = false;
    return go;
}

bool Terminal::Impl::Run(const std::string& line) {
    auto words = Words(line);
    const std::string& command = words[0];
    auto screen = [] { return inspect::RenderScreen(); };

    if (command == "help") {
        Arguments(words, 0, 0, "help");
        out << HelpText();
        return true;
    }
    if (command == "quit") {
        Arguments(words, 0, 0, "quit");
        return false;
    }
    if (command == "tap") {
        Arguments(words, 1, 1, "tap N");
        auto text = screen();
        int n = Int(words[1], "the number");
        const auto* target = text.Find(n);
        if (!target) throw CommandError("there is no " + std::to_string(n) + " on the screen");
        if (target->isRow) {
            UserTapRow(*target->table, target->row);
        } else if (auto* pin = dynamic_cast<AnnotationView*>(target->view)) {
            UserTapPin(*pin);
        } else {
            UserTap(*target->view);
        }
        return true;
    }
    if (command == "tab") {
        Arguments(words, 1, 1, "tab K");
        auto* tabs = inspect::Tabs();
        if (!tabs) throw CommandError("the screen has no tabs");
        UserSelectTab(*tabs, Int(words[1], "the tab"));
        return true;
    }
    if (command == "back") {
        Arguments(words, 0, 0, "back");
        auto* visible = inspect::VisibleScreen();
        auto* stack = visible ? dynamic_cast<NavigationController*>(visible) : nullptr;
        if (!stack && visible) stack = visible->GetNavigationController();
        if (!stack) throw CommandError("the screen has no navigation bar");
        UserGoBack(*stack);
        return true;
    }
    if (command == "type") {
        if (words.size() < 2) throw CommandError("usage: type N TEXT");
        auto& view = TargetOf<View>(screen(), words[1], "a view");
        UserType(view, RestAfter(line, 2));
        return true;
    }
    if (command == "alert") {
        Arguments(words, 1, 1, "alert I");
        UserPressAlertButton(Int(words[1], "the button"));
        return true;
    }
    if (command == "pick") {
        Arguments(words, 3, 3, "pick N C R");
        auto& picker = TargetOf<PickerView>(screen(), words[1], "a picker");
        int component = Int(words[2], "the wheel");
        if (component < 0 || component >= picker.NumberOfComponents()) {
            throw CommandError("the picker has no wheel " + words[2]);
        }
        UserPickRow(picker, component, Int(words[3], "the row"));
        return true;
    }
    if (command == "seg") {
        Arguments(words, 2, 2, "seg N I");
        UserChooseSegment(TargetOf<SegmentedControl>(screen(), words[1], "a segmented control"),
                          Int(words[2], "the segment"));
        return true;
    }
    if (command == "sw") {
        Arguments(words, 1, 1, "sw N");
        UserToggleSwitch(TargetOf<Switch>(screen(), words[1], "a switch"));
        return true;
    }
    if (command == "scroll") {
        Arguments(words, 2, 2, "scroll N Y");
        UserScroll(TargetOf<ScrollView>(screen(), words[1], "a scroll view"), Number(words[2], "the offset"));
        return true;
    }
    if (command == "pan") {
        Arguments(words, 3, 3, "pan N DX DY");
        UserPanMap(TargetOf<MapView>(screen(), words[1], "a map"), Number(words[2], "DX"),
                   Number(words[3], "DY"));
        return true;
    }
    if (command == "hold") {
        if (words.size() != 3 && words.size() != 5) throw CommandError("usage: hold N S [X Y]");
        auto& view = TargetOf<View>(screen(), words[1], "a view");
        double seconds = Number(words[2], "the time");
        if (seconds < 0) throw CommandError("the time cannot be negative");
        Point at{view.Bounds().Width() / 2, view.Bounds().Height() / 2};
        if (words.size() == 5) at = {Number(words[3], "X"), Number(words[4], "Y")};
        if (!view.IsVisibleOnScreen()) throw CommandError(words[1] + " is not on the screen");
        inCommand = false;  // the screen may change while the finger is down
        UserLongPress(view, at, seconds);
        inCommand = true;
        return true;
    }
    if (command == "sms") {
        Arguments(words, 1, 1, "sms send|cancel|fail");
        MessageComposeResult result;
        if (words[1] == "send") {
            result = MessageComposeResult::Sent;
        } else if (words[1] == "cancel") {
            result = MessageComposeResult::Cancelled;
        } else if (words[1] == "fail") {
            result = MessageComposeResult::Failed;
        } else {
            throw CommandError("usage: sms send|cancel|fail");
        }
        UserFinishMessageCompose(result);
        return true;
    }
    if (command == "gps") {
        Arguments(words, 1, 2, "gps LAT LON | gps fail | gps off | gps on");
        if (words.size() == 3) {
            LocationCoordinate2D place{Number(words[1], "the latitude"), Number(words[2], "the longitude")};
            if (!IsValidCoordinate(place)) throw CommandError("not a place on the earth");
            if (!DeviceLocation::ServicesEnabled()) throw CommandError("location services are off (gps on)");
            DeviceLocation::Fix(place);
        } else if (words[1] == "fail") {
            DeviceLocation::Fail();
        } else if (words[1] == "off") {
            DeviceLocation::SetServicesEnabled(false);
        } else if (words[1] == "on") {
            DeviceLocation::SetServicesEnabled(true);
        } else {
            throw CommandError("usage: gps LAT LON | gps fail | gps off | gps on");
        }
        return true;
    }
    if (command == "net") {
        Arguments(words, 1, 1, "net on|off");
        if (words[1] == "on") {
            NetworkReachability::SetNetwork(true);
        } else if (words[1] == "off") {
            NetworkReachability::SetNetwork(false);
        } else {
            throw CommandError("usage: net on|off");
        }
        return true;
    }
    if (command == "wait") {
        Arguments(words, 1, 1, "wait S");
        double seconds = Number(words[1], "the time");
        if (seconds < 0) throw CommandError("the time cannot be negative");
        inCommand = false;  // ticks meanwhile show their screens
        RunLoop::Main().RunFor(seconds);
        inCommand = true;
        return true;
    }
    if (command == "active") {
        Arguments(words, 0, 0, "active");
        UserActivate();
        return true;
    }
    if (command == "memwarn") {
        Arguments(words, 0, 0, "memwarn");
        UserMemoryWarning();
        return true;
    }
    if (command == "shot") {
        if (words.size() < 2) throw CommandError("usage: shot FILE.png");
        std::string file = RestAfter(line, 1);
        RunLoop::Main().RunUntilIdle();
        auto picture = CaptureScreen();
        if (!picture->WritePng(file)) throw CommandError("cannot write " + file);
        out << "shot " << file << " " << picture->PixelWidth() << "x" << picture->PixelHeight() << "\n";
        return true;
    }
    throw CommandError("unknown command '" + command + "' (help lists the commands)");
}

std::string Terminal::HelpText() {
    return "commands (N is a number on the screen; indexes count from 0):\n"
           "  tap N             tap the button, row, tab, field or pin numbered N\n"
           "  tab K             select tab K\n"
           "  back              the back button of the navigation bar\n"
           "  type N TEXT       type TEXT into field N\n"
           "  alert I           press button I of the alert\n"
           "  pick N C R        turn wheel C of picker N to row R\n"
           "  seg N I           choose segment I\n"
           "  sw N              flip switch N\n"
           "  scroll N Y        scroll N to offset Y\n"
           "  pan N DX DY       drag map N by DX, DY points\n"
           "  hold N S [X Y]    hold a finger on N for S seconds (at X, Y of it)\n"
           "  sms send|cancel|fail   finish the SMS composer\n"
           "  gps LAT LON | gps fail | gps off | gps on\n"
           "  net on|off        the network\n"
           "  wait S            let S seconds pass\n"
           "  active            the application comes to the front\n"
           "  memwarn           a memory warning\n"
           "  shot FILE.png     a picture of the screen\n"
           "  help, quit\n";
}

namespace {

// Lines read from standard input on a thread of their own, taken on the main thread.
struct InputQueue {
    std::mutex mutex;
    std::deque<std::optional<std::string>> lines;  // nullopt: the end of the input
    bool closed = false;

    // Queues the line and asks the main thread to take it; false once the terminal has closed.
    bool Push(std::optional<std::string> line, const std::function<void()>& wake) {
        std::lock_guard lock(mutex);
        if (closed) return false;
        lines.push_back(std::move(line));
        wake();
        return true;
    }
    void Close() {
        std::lock_guard lock(mutex);
        closed = true;
    }
    bool Pop(std::optional<std::string>& line) {
        std::lock_guard lock(mutex);
        if (lines.empty()) return false;
        line = std::move(lines.front());
        lines.pop_front();
        return true;
    }
};

}  // namespace

int RunTerminal(int argc, char** argv, const std::string& delegateClassName) {
    Application::ApplyPlatformOptions(argc, argv);
    Folders::EnsureCreated();
    try {
        Application::Start(delegateClassName);
    } catch (const std::exception& error) {
        std::cerr << "cannot start the application: " << error.what() << "\n";
        return 1;
    }
    auto& loop = RunLoop::Main();
    {
        loop.RunUntilIdle();
        Terminal terminal(std::cout, isatty(STDIN_FILENO) == 0);
        terminal.PrintScreen();

        auto queue = std::make_shared<InputQueue>();
        bool busy = false;
        bool stopped = false;
        auto pump = [&] {
            if (busy || stopped) return;  // a command still running (a wait) takes the next line itself
            busy = true;
            std::optional<std::string> line;
            while (queue->Pop(line)) {
                if (!line || !terminal.Execute(*line)) {
                    stopped = true;
                    loop.Stop();
                    break;
                }
            }
            busy = false;
        };
        auto* pumpPointer = &pump;
        // The reader may still wait for input when the loop ends: it is left behind then, and
        // hands nothing over any more.
        Thread reader(
            [queue, pumpPointer, &loop] {
                auto wake = [&] { loop.Post([pumpPointer] { (*pumpPointer)(); }); };
                std::string line;
                while (std::getline(std::cin, line)) {
                    if (!queue->Push(line, wake)) return;
                }
                queue->Push(std::nullopt, wake);
            },
            "terminal input", true);
        reader.Start();
        loop.Run();
        queue->Close();
        loop.RunUntilIdle();  // hand-offs still queued, while the terminal is there
    }
    Application::Shutdown();
    return 0;
}

}  // namespace platform::console
