#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/object.h"

namespace platform {

// One entry of a person's list of phone numbers: a label ("mobile", "home", ...) and the number.
struct LabeledValue {
    std::string label;
    std::string value;
    friend bool operator==(const LabeledValue&, const LabeledValue&) = default;
};

// A person of the address book: the parts of the name and the phone numbers, in order.
class AddressBookPerson : public Object {
public:
    AddressBookPerson() = default;
    AddressBookPerson(std::string firstName, std::string middleName, std::string lastName,
                      std::vector<LabeledValue> phones = {});

    const std::string& FirstName() const { return firstName_; }
    void SetFirstName(std::string name) { firstName_ = std::move(name); }
    const std::string& MiddleName() const { return middleName_; }
    void SetMiddleName(std::string name) { middleName_ = std::move(name); }
    const std::string& LastName() const { return lastName_; }
    void SetLastName(std::string name) { lastName_ = std::move(name); }
    const std::vector<LabeledValue>& Phones() const { return phones_; }
    void SetPhones(std::vector<LabeledValue> phones) { phones_ = std::move(phones); }

private:
    std::string firstName_;
    std::string middleName_;
    std::string lastName_;
    std::vector<LabeledValue> phones_;
};

// The device's address book, read from the file AddressBook.txt in Documents when it is opened
// (no people when the file is absent) and written back by Save.
//
// The file (UTF-8) holds one person a line, with tab-separated fields:
//
//   first name <TAB> middle name <TAB> last name [<TAB> label=number]...
//
// for example "三<TAB><TAB>张<TAB>mobile=13800000000<TAB>home=020-81230000". Missing fields are
// empty; a phone field without '=' is a number with no label. Empty lines and lines starting
// with '#' are skipped (so a first name cannot start with '#'). A person's fields cannot hold
// tabs or line breaks: Save writes them as spaces.
class AddressBook {
public:
    static constexpr const char* kFileName = "AddressBook.txt";
    static std::filesystem::path FilePath();

    // Opens the book: reads the file (a file that cannot be read gives an empty book, with a
    // console line).
    static std::shared_ptr<AddressBook> Open();

    const std::vector<std::shared_ptr<AddressBookPerson>>& People() const { return people_; }
    std::size_t PersonCount() const { return people_.size(); }
    void AddPerson(std::shared_ptr<AddressBookPerson> person);
    void RemovePerson(const AddressBookPerson* person);
    bool HasUnsavedChanges() const { return changed_; }
    // Writes the book to its file, its owner's alone (through a temporary file renamed into
    // place; Documents made when missing). Returns false, with a console line, when it cannot.
    bool Save();

    // The file's text form and back (tests, and the file itself).
    static std::vector<std::shared_ptr<AddressBookPerson>> Parse(const std::string& text);
    static std::string Format(const std::vector<std::shared_ptr<AddressBookPerson>>& people);

private:
    std::vector<std::shared_ptr<AddressBookPerson>> people_;
    bool changed_ = false;
};

}  // namespace platform
