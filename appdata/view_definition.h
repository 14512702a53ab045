#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/net/net_xml_message.h"

// The view definitions of the SMS-command screens: which businesses have an SMS command, the
// operations each offers, the parameter templates and the value lists to pick from, and the
// condition language that checks what the user types.
namespace kavrin::pova::orlen {

class ViewDefinition {
public:
    const std::string& Key() const { return key_; }
    void SetKey(std::string value) { key_ = std::move(value); }
    // The row title of the operations menu.
    const std::string& Title() const { return title_; }
    void SetTitle(std::string value) { title_ = std::move(value); }
    // Loaded equal to Title.
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string value) { caption_ = std::move(value); }
    // The screens choose the parameter screen by it.
    const std::string& Kind() const { return kind_; }
    void SetKind(std::string value) { kind_ = std::move(value); }
    // Names the options file when not empty.
    const std::string& OptionsKey() const { return optionsKey_; }
    void SetOptionsKey(std::string value) { optionsKey_ = std::move(value); }
    const std::array<std::string, 5>& Parameters() const { return parameters_; }
    std::array<std::string, 5>& Parameters() { return parameters_; }
    void SetParameters(std::array<std::string, 5> value) { parameters_ = std::move(value); }
    // Set by no operation.
    const std::shared_ptr<void>& Extra() const { return extra_; }
    void SetExtra(std::shared_ptr<void> value) { extra_ = std::move(value); }
    // The options file's message; null when the options key is empty.
    const std::shared_ptr<net::NetXmlMessage>& Options() const { return options_; }
    void SetOptions(std::shared_ptr<net::NetXmlMessage> value) { options_ = std::move(value); }

private:
    std::string key_, title_, caption_, kind_, optionsKey_;
    std::array<std::string, 5> parameters_;
    std::shared_ptr<void> extra_;
    std::shared_ptr<net::NetXmlMessage> options_;
};

// The operations of one business, from its definition list file.
class ViewDefinitionList {
public:
    const std::vector<std::shared_ptr<ViewDefinition>>& Items() const { return items_; }
    const std::string& Header1() const { return header1_; }
    void SetHeader1(std::string value) { header1_ = std::move(value); }
    // The title of the operations menu.
    const std::string& Header2() const { return header2_; }
    void SetHeader2(std::string value) { header2_ = std::move(value); }
    const std::string& Header3() const { return header3_; }
    void SetHeader3(std::string value) { header3_ = std::move(value); }

    // IndexOutOfRangeException outside 0 to Count() - 1.
    const std::shared_ptr<ViewDefinition>& GetItem(int index) const;
    int Count() const { return static_cast<int>(items_.size()); }
    void Add(std::shared_ptr<ViewDefinition> definition) { items_.push_back(std::move(definition)); }
    // Empties the list and reads the file. A missing header value, a definition of the list kind
    // and an unreadable options file raise; the definitions read so far stay.
    void Load(std::string_view fileName);
    std::string ToString() const;

private:
    std::vector<std::shared_ptr<ViewDefinition>> items_;
    std::string header1_, header2_, header3_;
};

// One business of the catalogue.
class ViewItem {
public:
    const std::string& Key() const { return key_; }
    void SetKey(std::string value) { key_ = std::move(value); }
    const std::string& Text() const { return text_; }
    void SetText(std::string value) { text_ = std::move(value); }
    const std::string& Kind() const { return kind_; }
    void SetKind(std::string value) { kind_ = std::move(value); }
    const std::string& OptionsKey() const { return optionsKey_; }
    void SetOptionsKey(std::string value) { optionsKey_ = std::move(value); }
    const std::array<std::string, 5>& Parameters() const { return parameters_; }
    std::array<std::string, 5>& Parameters() { return parameters_; }
    void SetParameters(std::array<std::string, 5> value) { parameters_ = std::move(value); }
    // Present when the kind is the list kind.
    const std::shared_ptr<ViewDefinitionList>& Definitions() const { return definitions_; }
    void SetDefinitions(std::shared_ptr<ViewDefinitionList> value) { definitions_ = std::move(value); }

private:
    std::string key_, text_, kind_, optionsKey_;
    std::array<std::string, 5> parameters_;
    std::shared_ptr<ViewDefinitionList> definitions_;
};

class ViewDefinitionCatalog {
public:
    // Created and loaded on the first call and kept for the process. The instance is stored
    // before it loads, so a failing load leaves the items read so far.
    static ViewDefinitionCatalog& Instance();

    const std::vector<std::shared_ptr<ViewItem>>& Items() const { return items_; }
    const std::unordered_map<std::string, std::shared_ptr<ViewItem>>& ByKey() const { return byKey_; }

    // Null when no item has the key.
    std::shared_ptr<ViewItem> GetItem(std::string_view key) const;
    // IndexOutOfRangeException outside 0 to Count() - 1.
    const std::shared_ptr<ViewItem>& GetItemAt(int index) const;
    int Count() const { return static_cast<int>(items_.size()); }
    void Add(std::shared_ptr<ViewItem> item);
    void Load(std::string_view fileName);
    std::string ToString() const;

    ViewDefinitionCatalog() = default;

private:
    std::vector<std::shared_ptr<ViewItem>> items_;
    std::unordered_map<std::string, std::shared_ptr<ViewItem>> byKey_;
};

// A check of what the user typed into a parameter field.
class ViewCondition {
public:
    virtual ~ViewCondition() = default;
    // Reads the condition text's arguments; the base accepts every text.
    virtual bool Init(std::string_view conditionText);
    virtual bool IsSatisfied(std::string_view value) const = 0;

    // The condition of a text: a keyword (mobile number, length bounds, identity number) and,
    // for the length, its bounds. The general error for an unknown keyword or bad bounds.
    static std::unique_ptr<ViewCondition> Parse(std::string_view conditionText);
    static bool Evaluate(std::string_view value, std::string_view conditionText);
};

// A carrier mobile number.
class ViewConditionA : public ViewCondition {
public:
    bool IsSatisfied(std::string_view value) const override;
};

// A resident identity number that passes its checks.
class ViewConditionB : public ViewCondition {
public:
    bool IsSatisfied(std::string_view value) const override;
};

// A length in characters between Min and Max, both included. The bounds follow the keyword,
// split at '|' with empty pieces dropped: one piece is the minimum (no maximum), two are the
// minimum and the maximum; each piece must be an integer (white space and a sign allowed).
class ViewConditionC : public ViewCondition {
public:
    bool Init(std::string_view conditionText) override;
    bool IsSatisfied(std::string_view value) const override;
    std::int32_t Min() const { return min_; }
    void SetMin(std::int32_t value) { min_ = value; }
    std::int32_t Max() const { return max_; }
    void SetMax(std::int32_t value) { max_ = value; }

private:
    std::int32_t min_ = 0;
    std::int32_t max_ = 0;
};

}  // namespace kavrin::pova::orlen
