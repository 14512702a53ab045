#pragma once

#include <string>
#include <string_view>

#include "foundation/common/property.h"

// Long texts of one business, recommended service, notice or question, one small data file per
// key (a prefix, the key, the data suffix), read when the object is made. A file that cannot be
// read raises nothing: the text then names what was looked for, followed by FileNotReadMark.
namespace kavrin::pova::orlen {

// The detail text of a business (by its code).
class BusinessDetailFile {
public:
    explicit BusinessDetailFile(std::string key);
    void Read(std::string_view fileName);

    HALVEX_PROPERTY(std::string, Key, key_);
    HALVEX_PROPERTY(std::string, Text, text_);
};

// The detail text of a new business; the same field as BusinessDetailFile.
class NewBusinessDetailFile {
public:
    explicit NewBusinessDetailFile(std::string key);
    void Read(std::string_view fileName);

    HALVEX_PROPERTY(std::string, Key, key_);
    HALVEX_PROPERTY(std::string, Text, text_);
};

// A title and a text; the three kinds differ in their file prefix, field names and defaults.
class TitledDetailFile {
public:
    HALVEX_PROPERTY(std::string, Title, title_);
    HALVEX_PROPERTY(std::string, Text, text_);

protected:
    struct Layout {
        std::string_view titleField, textField, titleDefault, textDefault;
    };
    TitledDetailFile() = default;
    void ReadWith(std::string_view fileName, const Layout& layout);
    static std::string NameFor(std::string_view prefix, std::string_view key);
};

// A recommended service (by its key).
class ZumoraDetailFile : public TitledDetailFile {
public:
    explicit ZumoraDetailFile(std::string_view key);
    void Read(std::string_view fileName);
};

// A notice (by its id).
class NoticeDetailFile : public TitledDetailFile {
public:
    explicit NoticeDetailFile(std::string_view key);
    void Read(std::string_view fileName);
};

// A question and its answer (by the question key).
class AskBarAnswerFile : public TitledDetailFile {
public:
    explicit AskBarAnswerFile(std::string_view key);
    void Read(std::string_view fileName);
};

}  // namespace kavrin::pova::orlen
