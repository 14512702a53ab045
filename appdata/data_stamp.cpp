#include "appdata/data_stamp.h"

#include <exception>

#include "appdata/app_settings.h"
#include "appdata/texts.h"
#include "uitoolkit/log.h"

namespace kavrin::pova::orlen {

void StampData(const std::string& stamp) {
    AppSettings& settings = AppSettings::Instance();
    settings.SetDataUpdateTime(stamp);
    try {
        settings.Save();
    } catch (const std::exception& error) {
        try {
            common::Log::Write(std::string(texts::kStampNotSavedLine) + error.what());
        } catch (const std::exception&) {
            // Log::Write has put the line on the console before it failed.
        }
    }
}

void ResetDataStamp() {
    StampData(std::string(texts::kDefaultDataUpdateTime));
}

}  // namespace kavrin::pova::orlen
