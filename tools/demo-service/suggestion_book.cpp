/*
 * Keeps suggestions as rows of a three-column list file. Record loads the whole file, appends one
 * row and writes everything back, while Read turns the rows into Suggestion values in file order.
 * Both go through PathIn and Load, so they agree on the file.
 */
#include "tools/demo-service/suggestion_book.h"

#include <string_view>

#include "foundation/net/net_xml_message.h"

namespace halvex::demo {

namespace {
constexpr std::string_view kFileName = "suggestions.xml";
constexpr std::string_view kTimeColumn = "time";
constexpr std::string_view kContactColumn = "contact";
constexpr std::string_view kTextColumn = "text";

kavrin::net::NetXmlMessage Load(const std::filesystem::path& path) {
    kavrin::net::NetXmlMessage book;
    if (std::filesystem::exists(path)) {
        book.FromFile(path.string());
    } else {
        // Only a new book needs its columns declared; an existing file is expected to bring its
        // own.
        for (std::string_view column : {kTimeColumn, kContactColumn, kTextColumn}) book.AddListColumn(column);
    }
    return book;
}
}  // namespace

std::filesystem::path SuggestionBook::PathIn(const std::filesystem::path& folder) {
    return folder / kFileName;
}

void SuggestionBook::Record(const Suggestion& suggestion) {
    std::filesystem::create_directories(folder_);
    kavrin::net::NetXmlMessage book = Load(PathIn(folder_));
    // Rows count from 1, so an empty book gets row 1 and a book with three rows gets row 4. Two
    // overlapping calls would pick the same row, hence the need for the caller's lock.
    const int row = book.GetListRowCount() + 1;
    book.SetListValue(row, kTimeColumn, suggestion.time);
    book.SetListValue(row, kContactColumn, suggestion.contact);
    book.SetListValue(row, kTextColumn, suggestion.text);
    book.SaveToFile(PathIn(folder_).string());
}

std::vector<Suggestion> SuggestionBook::Read(const std::filesystem::path& folder) {
    std::vector<Suggestion> suggestions;
    if (!std::filesystem::exists(PathIn(folder))) return suggestions;
    kavrin::net::NetXmlMessage book = Load(PathIn(folder));
    for (int row = 1; row <= book.GetListRowCount(); ++row) {
        suggestions.push_back({book.TryGetListValue(row, kTimeColumn, ""),
                               book.TryGetListValue(row, kContactColumn, ""),
                               book.TryGetListValue(row, kTextColumn, "")});
    }
    return suggestions;
}

}  // namespace halvex::demo
