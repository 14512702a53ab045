#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Every diagnostic line of the program goes through here, so tests can capture it and the
// terminal front end can keep it apart from the screen it draws. Control characters in the
// line (line breaks too) are written as visible escapes (PrintableText): one call, one line.
void ConsoleWriteLine(std::string_view line);

// Leads a line that the user should read at the start, not only whoever reads the diagnostics (a
// home others may open, a setting that cannot be used): scripts/run, which keeps the console
// off the terminal, copies the lines holding it there as well.
inline constexpr std::string_view kWarningMark = "warning: ";

using ConsoleSink = std::function<void(std::string_view line)>;
// Replaces the sink (standard error by default); an empty sink restores the default.
// Returns the previous sink.
ConsoleSink SetConsoleSink(ConsoleSink sink);

// Collects console lines for the lifetime of this object (tests).
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    // All lines so far, each followed by '\n'.
    std::string Text() const;

private:
    struct State;
    std::shared_ptr<State> state_;
    ConsoleSink previous_;
};

}  // namespace platform
