/*
 * Turns each diagnostic line into printable text and hands it to one sink shared by the process,
 * standard error unless another is installed. One mutex guards both the sink's replacement and its
 * calls; a capture swaps its own sink in and puts the former one back.
 */
#include "platform/base/console.h"

#include <cstdio>
#include <memory>
#include <mutex>

#include "platform/base/printable_text.h"

namespace platform {

namespace {

void WriteToStandardError(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

ConsoleSink& InstalledSink() {
    static ConsoleSink sink = WriteToStandardError;
    return sink;
}

}  // namespace

void ConsoleWriteLine(std::string_view line) {
    // Lines carry texts of the service: they must not steer the terminal or start lines.
    const std::string printable = PrintableText(line);
    // Held while writing so lines from several threads never interleave.
    std::lock_guard lock(SinkMutex());
    // Runs under the lock, so a sink must not call ConsoleWriteLine or SetConsoleSink: the mutex
    // is not recursive.
    InstalledSink()(printable);
}

ConsoleSink SetConsoleSink(ConsoleSink sink) {
    if (!sink) sink = WriteToStandardError;
    std::lock_guard lock(SinkMutex());
    std::swap(InstalledSink(), sink);
    // After the swap the parameter holds the former sink.
    return sink;
}

struct ConsoleCapture::State {
    mutable std::mutex mutex;
    std::string text;
};

ConsoleCapture::ConsoleCapture() : state_(std::make_shared<State>()) {
    // The sink shares ownership of the state, so the buffer lives as long as any copy of the sink
    // does.
    previous_ = SetConsoleSink([state = state_](std::string_view line) {
        std::lock_guard lock(state->mutex);
        state->text.append(line);
        state->text.push_back('\n');
    });
}

ConsoleCapture::~ConsoleCapture() {
    SetConsoleSink(std::move(previous_));
}

std::string ConsoleCapture::Text() const {
    std::lock_guard lock(state_->mutex);
    return state_->text;
}

}  // namespace platform
