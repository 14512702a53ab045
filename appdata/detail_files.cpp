/*
 * Turns a key into a data file name, reads the file and keeps its texts, or a mark in their place
 * when the reading fails. The constructors build the name through DetailName and pass it to Read,
 * which can be called again with another file name to replace the texts. The two business kinds
 * read one field through ReadField and put the key into the failure text, while the titled kinds
 * hand a Layout to ReadWith, which puts the path there. A refused name travels as the empty text,
 * which both readers take as a failed read.
 */
#include "appdata/detail_files.h"

#include <exception>

#include "appdata/catalog_texts.h"
#include "appdata/data_file.h"
#include "foundation/net/net_xml_message.h"
#include "uitoolkit/file_path_helper.h"

namespace kavrin::pova::orlen {

namespace ct = catalog_texts;
namespace columns = catalog_texts::columns;
using common::FilePathHelper;

namespace {

// The file name of a key, or the empty text when the key cannot be part of one (it comes from a
// data file or a reply); the refusal is logged.
std::string DetailName(std::string_view prefix, std::string_view key) {
    // Only the part after the last slash is checked, as the prefix may carry a folder. Without a
    // slash, rfind gives npos and npos + 1 wraps to 0, so the whole prefix is kept. For a prefix
    // "a/b_" and a key "7" the checked text starts with "b_7".
    const std::string_view folderless = prefix.substr(prefix.rfind('/') + 1);
    std::string component(folderless);
    component += key;
    component += ct::kDataSuffix;
    if (!FilePathHelper::CheckComponent(component)) return {};
    std::string name(prefix);
    name += key;
    name += ct::kDataSuffix;
    return name;
}

// The detail field, or nothing when the file cannot be read.
bool ReadField(std::string_view fileName, std::string_view field, std::string_view fallback,
               std::string& text) {
    if (fileName.empty()) return false;
    try {
        const net::NetXmlMessage file = ReadDataFile(fileName);
        text = file.TryGetField(field, fallback);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

BusinessDetailFile::BusinessDetailFile(std::string key) : key_(std::move(key)) {
    // Uses key_, since the parameter has been moved from.
    Read(DetailName(ct::files::kBusinessDetailPrefix, key_));
}

void BusinessDetailFile::Read(std::string_view fileName) {
    if (!ReadField(fileName, columns::kBusinessDetailText, ct::kBusinessDetailDefault, text_)) {
        text_ = key_ + std::string(ct::kFileNotReadMark);
    }
}

NewBusinessDetailFile::NewBusinessDetailFile(std::string key) : key_(std::move(key)) {
    Read(DetailName(ct::files::kNewBusinessDetailPrefix, key_));
}

void NewBusinessDetailFile::Read(std::string_view fileName) {
    if (!ReadField(fileName, columns::kBusinessDetailText, ct::kBusinessDetailDefault, text_)) {
        text_ = key_ + std::string(ct::kFileNotReadMark);
    }
}

std::string TitledDetailFile::NameFor(std::string_view prefix, std::string_view key) {
    return DetailName(prefix, key);
}

void TitledDetailFile::ReadWith(std::string_view fileName, const Layout& layout) {
    // Resolved ahead of the try so that the catch can name the path; for a refused name the text
    // is the mark alone.
    const std::string path = fileName.empty() ? std::string() : FilePathHelper::PathFor(fileName);
    try {
        if (path.empty()) throw std::exception();
        const net::NetXmlMessage file = ReadDataFileAt(path);
        title_ = file.TryGetField(layout.titleField, layout.titleDefault);
        text_ = file.TryGetField(layout.textField, layout.textDefault);
    } catch (const std::exception&) {
        // A title may be left from an earlier Read, or already set when reading the text throws,
        // so it is cleared and does not stand beside the mark.
        title_.clear();
        text_ = path + std::string(ct::kFileNotReadMark);
    }
}

ZumoraDetailFile::ZumoraDetailFile(std::string_view key) {
    // This kind and the notices resolve the name before reading, which resolves it again.
    const std::string name = NameFor(ct::files::kRecommendedDetailPrefix, key);
    // A refused name is passed on empty and not resolved, because ReadWith knows a refusal only by
    // an empty file name.
    Read(name.empty() ? name : FilePathHelper::PathFor(name));
}

void ZumoraDetailFile::Read(std::string_view fileName) {
    ReadWith(fileName, {columns::kRecommendedName, columns::kRecommendedText, ct::kRecommendedNameDefault,
                        ct::kRecommendedTextDefault});
}

NoticeDetailFile::NoticeDetailFile(std::string_view key) {
    const std::string name = NameFor(ct::files::kNoticeDetailPrefix, key);
    Read(name.empty() ? name : FilePathHelper::PathFor(name));
}

void NoticeDetailFile::Read(std::string_view fileName) {
    ReadWith(fileName,
             {columns::kNoticeTitle, columns::kNoticeText, ct::kNoticeTitleDefault, ct::kNoticeTextDefault});
}

AskBarAnswerFile::AskBarAnswerFile(std::string_view key) {
    Read(NameFor(ct::files::kQuestionDetailPrefix, key));
}

void AskBarAnswerFile::Read(std::string_view fileName) {
    ReadWith(fileName, {columns::kQuestionTitle, columns::kQuestionText, ct::kQuestionTitleDefault,
                        ct::kQuestionTextDefault});
}

}  // namespace kavrin::pova::orlen
