#include "transfer/update/unreadable_data_file.h"

#include "appdata/catalog_texts.h"
#include "appdata/data_file.h"
#include "foundation/net/net_exceptions.h"

namespace kavrin::pova::orlen {

std::optional<std::string> UnreadableDataFile(const std::filesystem::path& staged,
                                              const std::filesystem::path& installed) {
    if (!installed.filename().string().ends_with(catalog_texts::kDataSuffix)) return std::nullopt;
    try {
        RequireDataFileWithinBounds(staged.string());
    } catch (const DataFileTooLargeException& tooLarge) {
        return tooLarge.what();
    } catch (const net::NetReadBoundException& pastTheBound) {
        return pastTheBound.what();
    } catch (const std::exception&) {
        // Not for its bounds: what the reader says of it is the reader's to say.
    }
    return std::nullopt;
}

}  // namespace kavrin::pova::orlen
