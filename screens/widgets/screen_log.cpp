#include "screens/widgets/screen_log.h"

#include <exception>

#include "uitoolkit/log.h"

namespace application::screen_log {

namespace {

template <class Writer>
void Guarded(Writer writer, std::string_view message) {
    try {
        writer(message);
    } catch (const std::exception&) {
        // The log writer puts the line on the console before it opens the file.
    }
}

}  // namespace

void Write(std::string_view message) {
    Guarded(&kavrin::pova::common::Log::Write, message);
}

void Error(std::string_view message) {
    Guarded(&kavrin::pova::common::Log::Error, message);
}

void Debug(std::string_view message) {
    Guarded(&kavrin::pova::common::Log::Debug, message);
}

}  // namespace application::screen_log
