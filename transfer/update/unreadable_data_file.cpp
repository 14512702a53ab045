#include "transfer/update/unreadable_data_file.h"

#include <exception>
#include <new>

#include "appdata/catalog_texts.h"
#include "appdata/data_file.h"
#include "foundation/common/errors.h"

namespace kavrin::pova::orlen {

std::optional<std::string> UnreadableDataFile(const std::filesystem::path& staged,
                                              const std::filesystem::path& installed) {
    if (!installed.filename().string().ends_with(catalog_texts::kDataSuffix)) return std::nullopt;
    try {
        ReadDataFileAt(staged.string());
    } catch (const DataFileTooLargeException& tooLarge) {
        return tooLarge.what();
    } catch (const IOException&) {
        // The file, not its bytes: another attempt may read it.
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& refused) {
        // Every other error of the read is the reader's of the document.
        return refused.what();
    }
    return std::nullopt;
}

}  // namespace kavrin::pova::orlen
