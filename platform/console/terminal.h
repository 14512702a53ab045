#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "platform/runtime/signal.h"

namespace platform::console {

// The terminal front end: a person (or a script on standard input) drives the application a
// line at a time, and sees the screen as text after each command and after any pass of the
// run loop (a timer tick, a hand-off) that changed it.
//
// Each screen is what inspect::RenderScreen draws (navigation bar, the screen's views with
// numbers on what can be acted on, table sections and numbered rows, maps with their pins, the
// tab bar, an alert or the SMS composer on top), followed by a line "---". A screen printed
// because the run loop changed it is preceded by "(changed)". With echo on (standard input is
// not a terminal) each command is printed first as "> command", a text typed into a secure
// field as asterisks. A command that cannot be done prints one line starting with "! " and
// changes nothing. While an alert is up, the screen under it takes no touch: a command that
// touches it is refused so ("! an alert is open: ..."), and the commands that touch nothing
// (alert, wait, shot, gps, net, active, memwarn, help, quit) act as ever. Control
// characters in the texts it prints show as escapes ("\x1B", "\r").
//
// Commands come from one table (name, usage, handler), from which help is printed. N names a
// target: the number the screen shows, or its visible text in double quotes ("确定", a row's
// main text, a field's placeholder); a text found more than once, or nowhere, is refused with
// the numbers to use; with an alert up, a quoted text names one of its buttons first. Indexes
// count from 0 and may also be given as their title in quotes. A tap on a map touches a bare part
// of it, which closes the callout that is up; one on a callout's button touches the part of it
// the map shows, and is refused, telling why, when the map shows none or other views cover it.
//   tap N  tab K  back  type N TEXT  done  search [N]  cancel [N]  index [N] K  link [N] K
//   alert I  pick N C R  seg N I  sw N  scroll N Y  pan N DX DY  hold N S [X Y]
//   sms send|cancel|fail  gps LAT LON|fail|off|on  net on|off  wait S  active  memwarn
//   shot FILE.png  help  quit
// Empty lines and lines starting with '#' are skipped. A flush of the display (the main thread
// about to block) prints the screen at once, marked "(changed)", even within a command.
class Terminal {
public:
    explicit Terminal(std::ostream& out, bool echo = false);
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Runs one line: the command, the run loop until idle, and the screen. Returns false for
    // quit.
    bool Execute(const std::string& line);
    void PrintScreen();
    // Prints the screen, marked "(changed)", when it is not the one printed last.
    void PrintIfChanged();

    static std::string HelpText();
    // Whether Execute would take the line for the quit command.
    static bool IsQuit(const std::string& line);
    // Whether Execute would skip the line (blank, or a comment).
    static bool DoesNothing(const std::string& line);

    // The terminal's state, which the command table's handlers reach.
    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// The commands read from `in` on a thread of their own and run one at a time on the main run
// loop, through the terminal, until quit or the end of the input. A quit raises the quit request
// as soon as the main thread has taken every command before it (the last of which may still
// block it; blank lines and comments are none): on the reading thread when it reads the quit
// after that, on the main thread when it takes that last command with the quit already read
// (CommandQueue); a request that nothing heard is withdrawn when the commands end. `in`
// outlives the reading thread, which may still wait for a line when this returns.
void RunCommands(Terminal& terminal, std::istream& in);

// What the application's main calls: the platform options (--home, --bundle), the application
// started with the registered delegate, then commands read from standard input and screens
// written to standard output until "quit" or the end of the input, on the real clock.
// Diagnostics go to standard error. Returns the exit status.
int RunTerminal(int argc, char** argv, const std::string& delegateClassName);

}  // namespace platform::console
