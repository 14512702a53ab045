/*
 * Changes the data stamp in the shared AppSettings object and saves the settings, turning a failed
 * save into a false result instead of an exception.
 */
#include "appdata/data_stamp.h"

#include <exception>

#include "appdata/app_settings.h"
#include "appdata/texts.h"
#include "uitoolkit/log.h"

namespace kavrin::pova::orlen {

bool StampData(const std::string& stamp) {
    AppSettings& settings = AppSettings::Instance();
    settings.SetDataUpdateTime(stamp);
    try {
        settings.Save();
        return true;
    } catch (const std::exception& error) {
        // Writing the diary line can throw as well; the inner catch keeps that from replacing the
        // false result.
        try {
            common::Log::Write(std::string(texts::kStampNotSavedLine) + error.what());
        } catch (const std::exception&) {
            // Log::Write has put the line on the console before it failed.
        }
        return false;
    }
}

bool ResetDataStamp() {
    return StampData(std::string(texts::kDefaultDataUpdateTime));
}

}  // namespace kavrin::pova::orlen
