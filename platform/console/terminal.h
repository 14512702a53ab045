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
// not a terminal) each command is printed first as "> command". A command that cannot be done
// prints one line starting with "! " and changes nothing.
//
// Commands (N is a number the screen shows; indexes count from 0):
//   tap N             tap the button, row, tab, field or pin numbered N
//   tab K             select tab K
//   back              the back button of the screen's navigation bar
//   type N TEXT       type TEXT into field N (its whole text becomes TEXT)
//   alert I           press button I of the alert on top
//   pick N C R        turn wheel C of picker N to row R
//   seg N I           choose segment I of segmented control N
//   sw N              flip switch N
//   scroll N Y        scroll view N to offset Y
//   pan N DX DY       drag map N by DX, DY points
//   hold N S [X Y]    hold a finger on N (at X, Y of it; its centre by default) for S seconds
//   sms send|cancel|fail   finish the SMS composer with that result
//   gps LAT LON | gps fail | gps off | gps on   the device's position
//   net on|off        the network
//   wait S            let S seconds pass
//   active            the application comes back to the front
//   memwarn           a memory warning
//   shot FILE.png     a picture of the screen
//   help, quit
// Empty lines and lines starting with '#' are skipped.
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

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// What the application's main calls: the platform options (--home, --bundle), the application
// started with the registered delegate, then commands read from standard input and screens
// written to standard output until "quit" or the end of the input, on the real clock.
// Diagnostics go to standard error. Returns the exit status.
int RunTerminal(int argc, char** argv, const std::string& delegateClassName);

}  // namespace platform::console
