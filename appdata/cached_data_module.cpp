/*
 * Saves and loads one cache file per module and ties it to the logged-in subscriber. Derived
 * classes supply Write, Parse and Clear; this code adds the owner field on saving and compares it
 * on loading. Both directions get their path from FilePath, which checks the name first.
 */
#include "appdata/cached_data_module.h"

#include <filesystem>

#include "appdata/private_file.h"
#include "appdata/session_hub.h"
#include "appdata/texts.h"
#include "foundation/common/errors.h"
#include "foundation/common/kavrin_file.h"
#include "platform/base/console.h"
#include "platform/base/folders.h"

namespace kavrin::pova::orlen {

bool CachedDataModule::IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The length 3 is given so that the zero character counts as forbidden too; a plain literal
    // would end before it.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string CachedDataModule::FilePath() const {
    if (!IsPlainFileName(fileName_)) throw IOException("cache file name refused: " + fileName_);
    return (platform::Folders::Documents() / fileName_).string();
}

void CachedDataModule::Save() {
    const std::string path = FilePath();
    if (owner_ != SessionHub::Instance().UserNumber()) {
        // A file that does not exist sets no error here, so repeated saves are harmless.
        std::error_code error;
        std::filesystem::remove(path, error);
        if (error) throw IOException("cannot delete " + path + ": " + error.message());
        return;
    }
    net::NetXmlMessage message;
    Write(message);
    message.AddField(kOwnerKey, owner_);
    SavePrivateFile(message, path);
}

void CachedDataModule::Load() {
    std::string path;
    try {
        path = FilePath();
        if (!std::filesystem::exists(path)) return;
        platform::ConsoleWriteLine(fileName_ + std::string(texts::kCacheLoadingLine));
        std::string text = KavrinFileUtil::ReadAllText(path);
        // When Parse returns nothing, the owner set earlier stays and is the one compared below.
        if (auto message = Parse(text)) {
            if (message->TableCount() == 0 || message->GetTable(0).FindColumn(kOwnerKey) < 0)
                throw IOException("cache file without owner: " + fileName_);
            owner_ = std::string(message->GetField(kOwnerKey));
        }
        if (owner_ != SessionHub::Instance().UserNumber()) Clear();
    } catch (const std::exception& error) {
        platform::ConsoleWriteLine(std::string(texts::kCacheLoadFailedLine) + error.what());
    }
}

}  // namespace kavrin::pova::orlen
