/*
 * Builds each log line completely before taking the lock, then appends it in one go, so lines of
 * parallel calls do not mix.
 */
#include "tools/demo-service/exchange_log.h"

#include <fstream>

#include "foundation/common/kavrin_format.h"

namespace halvex::demo {

namespace {
void AppendClean(std::string& line, std::string_view text) {
    // Without the cast, bytes of UTF-8 text would be negative where char is signed, and each would
    // become a space.
    for (char c : text) line += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
}
}  // namespace

void ExchangeLog::Write(std::string_view command, std::string_view result, std::string_view description,
                        std::string_view note) {
    if (file_.empty()) return;
    std::string line = kavrin::KavrinFormat::NowText();
    for (std::string_view part : {command, result, description, note}) {
        if (part.empty()) continue;
        line += "  ";
        AppendClean(line, part);
    }
    line += '\n';
    std::lock_guard lock(mutex_);
    // Destroyed before the lock, so the line is flushed while the mutex is still held.
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    out << line;
}

}  // namespace halvex::demo
