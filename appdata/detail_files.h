#pragma once

#include <string>
#include <string_view>

// Long texts of one business, recommended service, notice or question, one small data file per
// key (a prefix, the key, the data suffix), read when the object is made. A file that cannot be
// read raises nothing: the text then names what was looked for, followed by FileNotReadMark.
namespace kavrin::pova::orlen {

// The detail text of a business (by its code).
class BusinessDetailFile {
public:
    explicit BusinessDetailFile(std::string key);
    const std::string& Key() const { return key_; }
    void SetKey(std::string value) { key_ = std::move(value); }
    const std::string& Text() const { return text_; }
    void SetText(std::string value) { text_ = std::move(value); }
    void Read(std::string_view fileName);

private:
    std::string key_;
    std::string text_;
};

// The detail text of a new business; the same field as BusinessDetailFile.
class NewBusinessDetailFile {
public:
    explicit NewBusinessDetailFile(std::string key);
    const std::string& Key() const { return key_; }
    void SetKey(std::string value) { key_ = std::move(value); }
    const std::string& Text() const { return text_; }
    void SetText(std::string value) { text_ = std::move(value); }
    void Read(std::string_view fileName);

private:
    std::string key_;
    std::string text_;
};

// A title and a text; the three kinds differ in their file prefix, field names and defaults.
class TitledDetailFile {
public:
    const std::string& Title() const { return title_; }
    void SetTitle(std::string value) { title_ = std::move(value); }
    const std::string& Text() const { return text_; }
    void SetText(std::string value) { text_ = std::move(value); }

protected:
    struct Layout {
        std::string_view titleField, textField, titleDefault, textDefault;
    };
    TitledDetailFile() = default;
    void ReadWith(std::string_view fileName, const Layout& layout);
    static std::string NameFor(std::string_view prefix, std::string_view key);

    std::string title_;
    std::string text_;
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
