/*
 * Drives a sample application through a Terminal that writes into a string, then checks both the
 * printed text and the state that the inspection and device calls report. The fixture starts the
 * application anew for each test; one command line goes in, and the text it printed comes back
 * alone. Target numbers are mostly read out of a screen printed just before, so a test has to use
 * them before another command renumbers the targets. Tests that need special views add them to the
 * visible screen and print it with "wait 0". One test feeds whole command streams through a pipe
 * and RunCommands, with a second thread as the typist.
 */
#include "platform/console/terminal.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <condition_variable>
#include <ext/stdio_filebuf.h>
#include <istream>
#include <mutex>
#include <sstream>
#include <string_view>
#include <thread>

#include "platform/base/temp_folder.h"
#include "platform/http/http_client.h"
#include "platform/location/location.h"
#include "platform/reachability/network_reachability.h"
#include "platform/runloop/thread.h"
#include "platform/sample/sample_app.h"
#include "platform/testing/harness.h"
#include "platform/testing/inspection.h"
#include "platform/ui/display.h"
#include "platform/ui/quit_request.h"

namespace platform::console {
namespace {

// The sample application under the harness, driven through a terminal that writes to a string.
class TerminalTest : public ::testing::Test {
protected:
    // The members, the terminal among them, are built before this body runs, so the terminal
    // exists before the application starts. The delegate is registered first because Start is
    // given only its class name.
    TerminalTest() : harness_(std::filesystem::path(HALVEX_SOURCE_DIR) / "platform/testing/testdata") {
        sample::SampleAppDelegate::Register();
        harness_.Start("SampleAppDelegate");
    }

    // Runs the line and returns what it printed.
    std::string Run(const std::string& line, bool* go = nullptr) {
        // Empties the stream first, so the result holds nothing from earlier commands or from run
        // loop passes between them.
        out_.str({});
        bool result = terminal_.Execute(line);
        if (go) *go = result;
        return out_.str();
    }
    // The number that starts the first line holding `text` (after the line holding `after`).
    static int NumberOf(const std::string& screen, const std::string& text, const std::string& after = {}) {
        // An `after` that is not found leaves `from` at npos, which the next line carries into
        // `at`, so a missing marker ends in the same failure as a missing text.
        std::size_t from = after.empty() ? 0 : screen.find(after);
        // The search starts right behind `after` itself, so a match further along the same line
        // counts too.
        std::size_t at = from == std::string::npos ? from : screen.find(text, from + after.size());
        if (at == std::string::npos) {
            // ADD_FAILURE records the failure and goes on, since a fatal assertion cannot be used
            // in a function that returns a value. The caller then works with -1, in a test that
            // has already failed.
            ADD_FAILURE() << "no " << text << " in\n" << screen;
            return -1;
        }
        // Steps back to the start of the line that holds the match; npos means it is the first
        // line. In "a\n  12: [Map]" the match for ": [Map]" is at 6, the line break at 1, so
        // `start` is 2.
        std::size_t start = screen.rfind('\n', at);
        start = start == std::string::npos ? 0 : start + 1;
        // Skips the indent and lets stoi stop at the first character that is no digit, so "12:
        // [Map]" gives 12. A line that does not begin with a number makes stoi throw, which fails
        // the test.
        return std::stoi(screen.substr(screen.find_first_not_of(' ', start)));
    }

    // The order of these members matters: the terminal is built over `out_`, so the stream has to
    // come before it, and destruction in reverse order takes the terminal down first.
    AppHarness harness_;
    std::ostringstream out_;
    Terminal terminal_{out_, true};
};

TEST_F(TerminalTest, EachCommandIsEchoedAndFollowedByTheScreen) {
    // A tab by the number the tab bar shows beside it.
    const std::string first = Run("wait 0");
    const std::size_t named = first.find(":Settings");
    ASSERT_NE(named, std::string::npos) << first;
    // Walks back over the digits in front of the colon. In "x 12:Settings" `named` is 4, the last
    // character that is no digit is at 1, so `digits` is 2 and the two characters from there give
    // "12".
    const std::size_t digits = first.find_last_not_of("0123456789", named - 1) + 1;
    const std::string tab = "tab " + first.substr(digits, named - digits);
    std::string settings = Run(tab);
    // rfind with position 0 tries the very start only, so this asserts that the output begins with
    // the echo.
    EXPECT_EQ(settings.rfind("> " + tab + "\n", 0), 0u) << settings;
    EXPECT_NE(settings.find("== Settings ==\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find(":Settings*"), std::string::npos) << "the selected tab is starred";
    EXPECT_EQ(settings.substr(settings.size() - 4), "---\n");
    EXPECT_LT(settings.find("== Settings =="), settings.find("search ")) << "the bar comes first";

    std::string map = Run("tap " + std::to_string(NumberOf(settings, ": [Map]")));
    EXPECT_NE(map.find(": map 23.13000,113.35000 span 0.05000x0.05000 (standard)"), std::string::npos) << map;
    EXPECT_NE(map.find(": pin (red) 23.13500,113.34000 青桐营业厅 | 青桐路100号 (selected)"),
              std::string::npos)
        << map;
    EXPECT_NE(map.find("callout: 青桐营业厅 | 青桐路100号"), std::string::npos);

    // The callout's button is numbered like any button; tapping it opens the place.
    std::string place = Run("tap " + std::to_string(NumberOf(map, ": [>]", "callout:")));
    EXPECT_NE(place.find("== 1:<Map Place =="), std::string::npos) << place;
    EXPECT_NE(place.find("picture 100x100"), std::string::npos) << place;

    // Another pin by its number: a tap selects it.
    Run("back");
    // "wait 0" lets no time pass and serves to print the screen again: after "back" the numbers
    // have to be read from the map as it stands now.
    std::string again = Run("tap " + std::to_string(NumberOf(Run("wait 0"), "白鹭营业厅")));
    EXPECT_NE(again.find("白鹭营业厅 | 白鹭东路8号 (selected)"), std::string::npos) << again;
}

// Where the first fix centres the sample's map, the device's dot is its centre and the dot's
// callout covers 青桐营业厅's pin whole, as the callout of the WLAN map's own dot covers the
// hotspots nearest to it.
TEST_F(TerminalTest, ATapOnTheMapLandsOnItsBarePartAndClosesTheCallout) {
    // The position is set before the map opens, so that this fix is the one the map centres on.
    Run("gps 23.1329 113.34");
    Run("tab \"Settings\"");
    Run("tap \"Map\"");
    std::string dot = Run("tap \"我的位置\"");
    ASSERT_NE(dot.find("callout: 我的位置"), std::string::npos) << dot;
    EXPECT_NE(Run("tap \"青桐营业厅\"").find("! the pin is covered by other views"), std::string::npos);

    // The refused tap in between changed nothing, so the map's number from the `dot` screen still
    // holds.
    std::string bare = Run("tap " + std::to_string(NumberOf(dot, ": map ")));
    EXPECT_EQ(bare.find("callout:"), std::string::npos) << bare;
    EXPECT_EQ(bare.find("(selected)"), std::string::npos) << bare;
    // The same tap that was refused above now selects the pin, which shows that the callout was
    // what covered it.
    EXPECT_NE(Run("tap \"青桐营业厅\"").find("青桐营业厅 | 青桐路100号 (selected)"), std::string::npos);
}

// 青桐营业厅's callout (open by itself) stands 50 to 94 points down the map, its button 56 to 87.
TEST_F(TerminalTest, ACalloutButtonADragCutsOffIsListedOnlyWhileItShowsAndTappedWhereItShows) {
    Run("tab \"Settings\"");
    std::string map = Run("tap \"Map\"");
    // The prefix already holds DX as 0, so each use below adds only DY.
    const std::string pan = "pan " + std::to_string(NumberOf(map, ": map ")) + " 0 ";
    ASSERT_NE(map.find(": [>]"), std::string::npos) << map;

    // Moved up by 90, the callout ends at 94 - 90 = 4 and is still listed, while its button ends
    // at 87 - 90 = -3, wholly past the edge.
    std::string cut = Run(pan + "-90");
    EXPECT_NE(cut.find("callout: 青桐营业厅 | 青桐路100号"), std::string::npos) << cut;
    EXPECT_EQ(cut.find("[>]"), std::string::npos) << "its button is past the map's edge:\n" << cut;

    // Its lowest 7 points show, its centre does not: the tap lands where it shows.
    std::string partly = Run(pan + "10");
    // The two drags add up to -80, so the button spans -24 to 7 and its centre is at -8.5. A tap
    // aimed at the centre would miss the map; the number has to lead to the visible strip.
    std::string place = Run("tap " + std::to_string(NumberOf(partly, ": [>]", "callout:")));
    EXPECT_NE(place.find("== 1:<Map Place =="), std::string::npos) << place;
}

TEST_F(TerminalTest, AMistakeIsToldInOneLineAndChangesNothing) {
    struct Case {
        const char* line;
        const char* message;
    };
    // The cases cover an unknown command, missing or malformed arguments, targets of the wrong
    // kind, values out of range, and commands whose alert, composer or back button is not up.
    const Case cases[] = {
        {"fly away", "! unknown command 'fly' (help lists the commands)"},
        {"tap 99", "! there is no 99 on the screen"},
        {"tap two", "! the number must be a whole number, not 'two'"},
        {"tap", "! usage: tap N"},
        {"sw 1", "! 1 is not a switch"},
        {"type 2", "! TableViewCell takes no typing"},
        {"tab 7", "! there is no tab 7"},
        {"tab 1", "! there is no tab 1"},  // a number of the screen, not of its tab bar
        {"alert 0", "! no alert is on the screen"},
        {"sms send", "! no SMS composer is on the screen"},
        {"sms maybe", "! usage: sms send|cancel|fail"},
        {"gps 91 10", "! not a place on the earth"},
        {"gps north", "! usage: gps LAT LON | gps fail | gps off | gps on"},
        {"net wobbly", "! usage: net on|off"},
        {"wait -1", "! the time cannot be negative"},
        {"pan 1 5 5", "! 1 is not a map"},
        {"back", "! the navigation bar shows no back button"},
    };
    // Rendered directly and not through the terminal, so the comparison in the loop sees the
    // application's own screen even though a mistake prints none.
    std::string before = inspect::RenderScreen().text;
    for (const auto& c : cases) {
        // Starts as false, so the check below passes only if Execute itself returned true: a
        // mistake does not end the session.
        bool go = false;
        std::string printed = Run(c.line, &go);
        EXPECT_TRUE(go) << c.line;
        EXPECT_NE(printed.find(c.message), std::string::npos) << c.line << " printed:\n" << printed;
        EXPECT_EQ(printed.find("---"), std::string::npos) << c.line << ": no screen after a mistake";
        EXPECT_EQ(inspect::RenderScreen().text, before) << c.line;
    }
    EXPECT_FALSE(Run("type 2 abc").empty());
}

TEST_F(TerminalTest, DeviceCommandsSetThePositionAndTheNetwork) {
    Run("gps 23.1 113.3");
    ASSERT_NE(DeviceLocation::Current(), nullptr);
    EXPECT_EQ(DeviceLocation::Current()->Coordinate(), (LocationCoordinate2D{23.1, 113.3}));
    Run("gps off");
    EXPECT_FALSE(DeviceLocation::ServicesEnabled());
    // With the services off, a position is refused and not stored for later; "gps on" has to come
    // first.
    EXPECT_NE(Run("gps 23.1 113.3").find("! location services are off"), std::string::npos);
    Run("gps on");
    EXPECT_TRUE(DeviceLocation::ServicesEnabled());

    auto host = NetworkReachability::WithName("service.example.com");
    // An address of the link-local range, which needs no router. That is why it is expected to be
    // direct as well as reachable once the network is on.
    auto link = NetworkReachability::WithAddress({169, 254, 0, 0});
    // Starts at a value that none of the checks expects, so the 0 read below must have been
    // written by GetFlags. The call itself succeeds with the network off; only the flags tell that
    // the host is out of reach.
    std::uint32_t flags = 99;
    Run("net off");
    ASSERT_TRUE(host->GetFlags(flags));
    EXPECT_EQ(flags, 0u);
    EXPECT_FALSE(HttpClient::NetworkAvailable()) << "HTTP exchanges fail";
    Run("net on");
    EXPECT_TRUE(HttpClient::NetworkAvailable());
    ASSERT_TRUE(host->GetFlags(flags));
    EXPECT_EQ(flags, reachability_flags::kReachable);
    ASSERT_TRUE(link->GetFlags(flags));
    EXPECT_EQ(flags, reachability_flags::kReachable | reachability_flags::kIsDirect)
        << "Wi-Fi: the local network is direct";
}

TEST_F(TerminalTest, WaitLetsTimersRunAndPrintsTheScreensTheyChanged) {
    // Declared outside the timer's callback so that the alert outlives the call that shows it.
    std::shared_ptr<AlertView> alert;
    auto timer = Timer::Schedule(1.0, false, [&](Timer&) {
        alert = std::make_shared<AlertView>("Timer", "rang", "OK");
        alert->Show();
    });
    // The timer is due after one second, inside the two that are waited for, so its alert has to
    // appear while the command is still running.
    std::string printed = Run("wait 2");
    auto changed = printed.find("(changed)\n");
    ASSERT_NE(changed, std::string::npos) << printed;
    // Searching from `changed` on makes sure the alert belongs to the marked screen or a later
    // one, not to something printed before it.
    EXPECT_NE(printed.find("!! Timer: rang", changed), std::string::npos) << printed;
    EXPECT_EQ(Now(), AppHarness::StartTime() + std::chrono::seconds(2)) << "the virtual clock moved";
    // Nothing changed since: a pass of the loop prints nothing more.
    out_.str({});
    harness_.RunUntilIdle();
    // The last screen printed already shows the alert, so the comparison finds no difference and
    // even the "(changed)" mark is left out.
    terminal_.PrintIfChanged();
    EXPECT_TRUE(out_.str().empty());
    Run("alert 0");
}

TEST_F(TerminalTest, TheComposerCoversTheScreenUntilFinished) {
    std::string settings = Run("tab \"Settings\"");
    std::string composer = Run("tap " + std::to_string(NumberOf(settings, ": [Message]")));
    EXPECT_NE(composer.find("== 1:[取消] 新信息 2:[发送] =="), std::string::npos) << composer;
    EXPECT_NE(composer.find("收件人: 106900001"), std::string::npos);
    EXPECT_EQ(composer.find("tabs:"), std::string::npos) << "the screens under it are hidden";

    int body = NumberOf(composer, ": text \"");
    // The text holds a space: everything behind the target is typed, not just the next word, as
    // the recorded body confirms below.
    Run("type " + std::to_string(body) + " 改过的 内容");
    std::string after = Run("sms fail");
    // Ending the composer reports the result to the application, which answers with an alert of
    // its own.
    EXPECT_NE(after.find("!! Message: Message failed"), std::string::npos) << after;
    ASSERT_EQ(inspect::SmsComposed().size(), 1u);
    EXPECT_EQ(inspect::SmsComposed()[0].recipients, std::vector<std::string>{"106900001"});
    EXPECT_EQ(inspect::SmsComposed()[0].body, "改过的 内容") << "as the person left it";
    EXPECT_EQ(inspect::SmsComposed()[0].result, static_cast<int>(MessageComposeResult::Failed));
    EXPECT_EQ(inspect::VisibleComposer(), nullptr);

    // The composer's own send button does what "sms send" does.
    Run("alert 0");
    // The failure alert had to be answered first, because under it this tap would be refused.
    composer = Run("tap " + std::to_string(NumberOf(Run("wait 0"), ": [Message]")));
    // 2 is the number that the composer's bar gives its send button, as in the title line checked
    // above.
    Run("tap 2");
    EXPECT_EQ(inspect::SmsComposed().back().result, static_cast<int>(MessageComposeResult::Sent));
}

TEST_F(TerminalTest, TargetsMayBeNamedByTheirVisibleTextInQuotes) {
    std::string detail = Run("tap \"Item 2\"");
    EXPECT_NE(detail.find("== 1:<List Detail =="), std::string::npos) << detail;
    // Goes back to the list, whose rows the "Item" case below counts.
    EXPECT_NE(Run("tap \"List\"").find("== List =="), std::string::npos) << "the back button by its title";

    struct Case {
        const char* line;
        const char* message;
    };
    // "Item" is a part of eight row texts, so the refusal lists the number of each row and taps
    // none of them.
    const Case cases[] = {
        {"tap \"Nowhere\"", "! there is no \"Nowhere\" on the screen"},
        {"tap \"Item\"", "! \"Item\" is on the screen 8 times (2, 3, 4, 5, 6, 7, 8, 9): use the number"},
        {"tap \"Item 2", "! a quoted text has no closing quote"},
        {"tab \"Elsewhere\"", "! there is no tab \"Elsewhere\""},
    };
    for (const auto& c : cases) {
        std::string printed = Run(c.line);
        EXPECT_NE(printed.find(c.message), std::string::npos) << c.line << " printed:\n" << printed;
    }
    EXPECT_NE(Run("tab \"Settings\"").find("== Settings =="), std::string::npos) << "a tab by its title";
    // A part of a name is enough when only one target holds it.
    EXPECT_NE(Run("tap \"Webs\"").find("== Settings =="), std::string::npos);
    EXPECT_EQ(inspect::UrlsOpened().back(), "http://www.example.com/client");
}

TEST_F(TerminalTest, TheKeyboardTheSectionIndexAndLinksHaveTheirCommands) {
    std::string more = Run("index \"M\"");
    EXPECT_NE(more.find("index: I M"), std::string::npos) << more;
    EXPECT_NE(more.find("-- More --"), std::string::npos) << "the section came into view\n" << more;
    EXPECT_NE(more.find("more rows above"), std::string::npos) << more;

    Run("tap \"Form\"");
    std::string typed = Run("type \"Number\" 13800000000");
    // The " |" behind the closing quote marks the field that has the keyboard; after "done" the
    // line ends right at the quote.
    EXPECT_NE(typed.find("field \"13800000000\" |"), std::string::npos) << typed;
    std::string done = Run("done");
    EXPECT_NE(done.find("field \"13800000000\"\n"), std::string::npos) << "the keyboard went\n" << done;
    EXPECT_NE(Run("done").find("! nothing has the keyboard"), std::string::npos);

    std::string saved = Run("tap \"Save\"");
    EXPECT_NE(saved.find(":Home(1)*"), std::string::npos) << "the tab's badge\n" << saved;
    EXPECT_NE(saved.find("(icon badge 1)"), std::string::npos) << saved;

    Run("back");
    // The list was left scrolled to its last section, so the first one is brought back before a
    // row in it is tapped.
    Run("index 0");
    std::string detail = Run("tap \"Item 1\"");
    EXPECT_NE(detail.find("links: 0:[020-81230000] 1:[www.pova.test/help]"), std::string::npos) << detail;
    Run("link \"020-81230000\"");
    Run("link 1");
    EXPECT_EQ(inspect::UrlsOpened(),
              (std::vector<std::string>{"tel:02081230000", "http://www.pova.test/help"}));
    // Link indexes count from 0, so with two links 2 is the first one out of range.
    EXPECT_NE(Run("link 2").find("! the text has no link 2"), std::string::npos);
}

TEST_F(TerminalTest, AFlushPrintsTheScreenAtOnceWithinACommand) {
    auto* screen = inspect::VisibleScreen();
    ASSERT_NE(screen, nullptr);
    auto label = std::make_shared<Label>(Rect{0, 300, 320, 20});
    auto button = Button::Create(ButtonKind::RoundedRect, {0, 330, 100, 30});
    button->SetTitle("Slow");
    // The label changes twice within one tap. Without the flush in between, the screen after the
    // command would show only "done".
    button->AddTarget(ControlEvent::TouchUpInside, [&](Object*) {
        label->SetText("busy");
        Display::Flush();  // as a request does before the main thread waits for its reply
        label->SetText("done");
    });
    screen->GetView()->AddSubview(label);
    screen->GetView()->AddSubview(button);
    // Shows the new views once before the tap, so what is printed later comes from the tap alone.
    Run("wait 0");
    int flushes = Display::FlushCount();
    std::string printed = Run("tap \"Slow\"");
    EXPECT_EQ(Display::FlushCount(), flushes + 1);
    auto busy = printed.find("(changed)\n");
    ASSERT_NE(busy, std::string::npos) << printed;
    // Checks the order within the output: "busy" stands before the separator that ends the marked
    // screen, and "done" is looked for only behind that separator.
    EXPECT_LT(printed.find("busy\n", busy), printed.find("---\n", busy)) << printed;
    EXPECT_NE(printed.find("done\n", printed.find("---\n", busy)), std::string::npos)
        << "then the screen after the command\n"
        << printed;
}

// A command that blocks the main thread (the data update's login does) meets a quit typed
// meanwhile at once: the reader raises the quit request as it reads the quit, on its own thread,
// and the quit then ends the commands. Blank lines and comments typed before the quit are no
// commands that it would wait for. So does a quit pasted with the command, read before the main
// thread took the command.
TEST_F(TerminalTest, AQuitTypedWhileACommandBlocksTheMainThreadReachesItAtOnce) {
    auto* screen = inspect::VisibleScreen();
    ASSERT_NE(screen, nullptr);
    std::mutex mutex;
    std::condition_variable changed;
    bool blocking = false;
    bool quit = false;
    std::thread::id hookThread;
    auto button = Button::Create(ButtonKind::RoundedRect, {0, 330, 100, 30});
    button->SetTitle("Block");
    button->AddTarget(ControlEvent::TouchUpInside, [&](Object*) {
        // Made before the mutex is locked. When the quit is already raised, the hook runs on this
        // thread while it is being made, and locking the same mutex twice would hang.
        const QuitRequest::Hook hook([&] {
            {
                std::lock_guard lock(mutex);
                quit = true;
                hookThread = std::this_thread::get_id();
            }
            changed.notify_all();
        });
        // The lock is held from before `blocking` is set until wait_for releases it. The typist,
        // who needs the mutex to see the flag, therefore goes on only once this thread is really
        // waiting.
        std::unique_lock lock(mutex);
        blocking = true;
        changed.notify_all();
        // Far longer than a quit that reaches it takes.
        changed.wait_for(lock, std::chrono::seconds(20), [&] { return quit; });
    });
    screen->GetView()->AddSubview(button);

    struct Case {
        const char* name;
        std::string_view before;  // typed after the tap, before the quit
        bool pasted;              // the tap, `before` and the quit in one write
    };
    const Case cases[] = {
        {"the quit alone", "", false},
        {"behind an empty line", "\n", false},
        {"behind blanks and a CR", " \t\r\n", false},
        {"behind a comment", "# the update is slow\n", false},
        {"behind a comment and an empty line", "  # one\n\n", false},
        {"pasted with the tap", "", true},
        {"pasted with the tap and an empty line", "\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The button and these variables serve all the cases, so the flags are reset here, while
        // no typist or reader is running.
        blocking = false;
        quit = false;
        hookThread = {};
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        __gnu_cxx::stdio_filebuf<char> input(ends[0], std::ios::in);  // closes the read end
        std::istream in(&input);
        const auto type = [&](std::string_view line) {
            ASSERT_EQ(::write(ends[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
        };
        std::thread person([&] {
            if (c.pasted) {
                // One write puts the tap and the quit into the pipe together, so the reader need
                // not wait for a later write to find the quit.
                type("tap \"Block\"\n" + std::string(c.before) + "quit\n");
                return;
            }
            type("tap \"Block\"\n");
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return blocking; });
            // The hook takes this mutex too, so it is let go before the quit is typed.
            lock.unlock();
            if (!c.before.empty()) type(c.before);
            type("quit\n");
        });
        out_.str({});
        RunCommands(terminal_, in);
        person.join();
        ::close(ends[1]);  // the reader, left waiting for a line, reads the end and goes
        // Has to follow the close: while the write end is open, a reader waiting for a line would
        // never return and this would not end. It also has to come before `in` and `input` go out
        // of scope, since the reader uses them.
        Thread::JoinAll();

        EXPECT_TRUE(quit) << "the blocked command never heard of the quit";
        // Pasted, the quit is raised as the main thread takes the command, and heard as the command
        // makes its hook; typed later, the reader raises it.
        if (!c.pasted) {
            // This test runs on the main thread, so a different id proves that the reader raised
            // the quit while the command was still blocking. A pasted quit is not checked for its
            // thread.
            EXPECT_NE(hookThread, std::this_thread::get_id())
                << "raised on the main thread, once it was free";
        }
        // Raising the request does not replace the command: the quit is still taken and echoed in
        // its turn.
        EXPECT_NE(out_.str().find("> quit\n"), std::string::npos) << out_.str();
    }
}

TEST_F(TerminalTest, TextsOnTheScreenNeverReachTheTerminalAsControlCharacters) {
    auto* screen = inspect::VisibleScreen();
    ASSERT_NE(screen, nullptr);
    auto label = std::make_shared<Label>(Rect{0, 300, 320, 20});
    label->SetText(
        "\x1B[2J\x1B]0;owned\x07话费\b\b\rforged\xC2\x9B"
        "31m");
    screen->GetView()->AddSubview(label);

    std::string printed = Run("wait 0");
    EXPECT_NE(printed.find("\\x1B[2J\\x1B]0;owned\\x07话费\\x08\\x08\\rforged\\u009B31m\n"),
              std::string::npos)
        << printed;
    // Appended to the first output, so the loop below searches the label's text, the echoed
    // command and the refusal alike.
    printed += Run("tap \"\x1B[2J\"");
    EXPECT_NE(printed.find("! there is no \"\\x1B[2J\" on the screen"), std::string::npos) << printed;
    // The line feed is not in the list, since it ends each printed line.
    for (char control : {'\x1B', '\x07', '\b', '\r'})
        EXPECT_EQ(printed.find(control), std::string::npos) << static_cast<int>(control);
    // The escapes are made while printing; the label itself is left as it was set.
    EXPECT_EQ(label->Text().front(), '\x1B') << "the screen keeps its text";
}

TEST_F(TerminalTest, ACrLfOnTheScreenIsOneLineBreakAndALoneCrStaysVisible) {
    auto* screen = inspect::VisibleScreen();
    ASSERT_NE(screen, nullptr);
    auto label = std::make_shared<Label>(Rect{0, 300, 320, 40});
    label->SetText("第一行\r\n第二行\r第三行");
    screen->GetView()->AddSubview(label);

    const std::string printed = Run("wait 0");
    // The CR goes only where an LF follows it. The one between the second and third lines stays on
    // its line as the visible escape.
    EXPECT_NE(printed.find("第一行\n第二行\\r第三行\n"), std::string::npos) << printed;
    EXPECT_EQ(printed.find('\r'), std::string::npos) << printed;
}

TEST_F(TerminalTest, TheEchoShowsATextTypedIntoASecureFieldAsAsterisks) {
    Run("index \"M\"");
    Run("tap \"Form\"");
    std::string secret = Run("type \"Password\" 12 3456");
    // "12 3456" has seven characters with its space, hence seven asterisks; the target in front of
    // the text is echoed as typed.
    EXPECT_EQ(secret.rfind("> type \"Password\" *******\n", 0), 0u) << secret;
    EXPECT_EQ(secret.find("3456"), std::string::npos) << secret;
    int number = NumberOf(secret, ": field \"*******\"");
    // Two characters that take six bytes in UTF-8 give two asterisks, so the mask counts
    // characters and not bytes.
    EXPECT_EQ(Run("type " + std::to_string(number) + " 密码")
                  .rfind("> type " + std::to_string(number) + " **\n", 0),
              0u);
    EXPECT_EQ(Run("type \"Number\" 138").rfind("> type \"Number\" 138\n", 0), 0u) << "other fields as typed";
}

TEST_F(TerminalTest, UnderAnAlertTouchesAreRefusedInWordsAndTheOtherCommandsAct) {
    Run("index \"M\"");
    Run("tap \"Form\"");
    ASSERT_NE(Run("type \"Number\" 138").find("field \"138\" |"), std::string::npos);
    // The cancel title takes index 0 and the other titles follow, so "OK" is button 1, the index
    // expected in `clicked` below.
    auto alert = std::make_shared<AlertView>("Busy", "Please wait", "Later", std::vector<std::string>{"OK"});
    int clicked = -1;
    alert->Clicked().Connect([&](int index) { clicked = index; });
    alert->Show();
    const std::string covered = Run("wait 0");
    ASSERT_NE(covered.find("!! Busy: Please wait"), std::string::npos) << covered;

    const std::string before = inspect::RenderScreen().text;
    // `type "138" 139` names the field by the text typed into it above, as the field shows that
    // text.
    for (const char* touch : {"back", "tap \"Save\"", "tap \"Submit\"", "tap 3", "type \"138\" 139",
                              "tab \"Settings\"", "hold \"Submit\" 1", "seg \"Online\" 1"}) {
        SCOPED_TRACE(touch);
        std::string printed = Run(touch);
        // The line break in front of the "!" is the end of the echo, so the refusal has to be the
        // next line in full.
        EXPECT_NE(printed.find("\n! an alert is open: answer it with alert N\n"), std::string::npos)
            << printed;
        EXPECT_EQ(printed.find("---"), std::string::npos) << "no screen after a refused command";
        EXPECT_EQ(inspect::RenderScreen().text, before);
    }
    // The one-second hold is among the refused touches, so an unmoved clock shows that the refusal
    // comes before any waiting.
    EXPECT_EQ(Now(), AppHarness::StartTime()) << "nothing waited";

    // The commands that touch nothing act as ever.
    EXPECT_NE(Run("wait 1").find("!! Busy: Please wait"), std::string::npos);
    EXPECT_EQ(Now(), AppHarness::StartTime() + std::chrono::seconds(1));
    Run("net off");
    EXPECT_FALSE(HttpClient::NetworkAvailable());
    Run("net on");
    Run("gps 23.1 113.3");
    ASSERT_NE(DeviceLocation::Current(), nullptr);
    EXPECT_NE(Run("help").find("quit"), std::string::npos);
    TempFolder pictures;
    EXPECT_NE(Run("shot " + (pictures.Path() / "alert.png").string()).find(" 320x480\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(pictures.Path() / "alert.png"));

    // A button of the alert by its caption, as by its index.
    std::string answered = Run("tap \"OK\"");
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(answered.find("!! Busy"), std::string::npos) << answered;
    bool go = true;
    alert->Show();
    Run("wait 0");
    Run("quit", &go);
    EXPECT_FALSE(go) << "quit ends with an alert up too";
}

TEST_F(TerminalTest, TheSearchBarsCancelIsTappedByItsCaptionAsTheCancelCommandDoes) {
    std::string settings = Run("tab \"Settings\"");
    const int bar = NumberOf(settings, ": search (Search)");
    // The cancel button takes the number right behind its bar's, on the same line.
    EXPECT_NE(settings.find(": search (Search) " + std::to_string(bar + 1) + ":[取消]\n"), std::string::npos)
        << "numbered as a target of its own\n"
        << settings;
    for (const char* line : {"tap \"取消\"", "cancel"}) {
        SCOPED_TRACE(line);
        // Typed again for each way of cancelling, because a cancel empties the bar. Being empty,
        // it can be named by its placeholder on the second pass as well.
        Run("type \"Search\" 营业厅");
        harness_.RunUntilIdle();
        // Cleared after the typing has settled, so the log then holds what the cancel alone
        // caused, and exactly one entry is expected.
        sample::SampleLog().clear();
        std::string printed = Run(line);
        EXPECT_EQ(printed.find("\n! "), std::string::npos) << printed;
        EXPECT_EQ(sample::SampleLog(), std::vector<std::string>{"search cancel"});
        EXPECT_NE(printed.find(": search (Search) "), std::string::npos) << "emptied\n" << printed;
    }
}

TEST_F(TerminalTest, AUrlTheApplicationOpensIsNamedUnderTheScreenUntilTheNextTouch) {
    Run("tab \"Settings\"");
    std::string opened = Run("tap \"Website\"");
    // The address line stands directly in front of "---", which makes it a part of the printed
    // screen.
    EXPECT_NE(opened.find("(系统将打开：http://www.example.com/client)\n---\n"), std::string::npos) << opened;
    TempFolder pictures;
    EXPECT_NE(Run("shot " + (pictures.Path() / "url.png").string()).find("(系统将打开："), std::string::npos)
        << "a picture leaves it";
    EXPECT_EQ(Run("tab \"Home\"").find("系统将打开"), std::string::npos);
}

TEST_F(TerminalTest, CommentsAndEmptyLinesAreSkippedHelpListsAndQuitEnds) {
    // With echo on, an empty output also means that a skipped line is not echoed.
    EXPECT_TRUE(Run("# a comment").empty());
    EXPECT_TRUE(Run("   ").empty());
    std::string help = Run("help");
    for (const char* command : {"tap N", "tab K", "type N TEXT", "sms send|cancel|fail", "gps LAT LON",
                                "shot FILE.png", "done", "search [N]", "index [N] K", "link [N] K"}) {
        EXPECT_NE(help.find(command), std::string::npos) << command;
    }
    bool go = true;
    std::string quit = Run("quit", &go);
    EXPECT_FALSE(go);
    // Compared as a whole, so the echo is all that a quit prints.
    EXPECT_EQ(quit, "> quit\n") << "no screen after quit";
}

}  // namespace
}  // namespace platform::console
