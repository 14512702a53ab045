/*
 * Converts between a tab-separated text file and a list of shared person objects. Open reads the
 * whole file and passes it to Parse, while Save passes the list to Format and writes the result as
 * one text. Adding or removing a person changes the list in memory and raises a flag, which a
 * successful Save lowers again.
 */
#include "platform/addressbook/address_book.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/base/console.h"
#include "platform/base/folders.h"
#include "platform/base/private_file.h"

namespace platform {

AddressBookPerson::AddressBookPerson(std::string firstName, std::string middleName, std::string lastName,
                                     std::vector<LabeledValue> phones)
    : firstName_(std::move(firstName)),
      middleName_(std::move(middleName)),
      lastName_(std::move(lastName)),
      phones_(std::move(phones)) {}

std::filesystem::path AddressBook::FilePath() {
    return Folders::Documents() / kFileName;
}

namespace {

// Empty fields are kept, because a field's meaning comes from its position: "a\t\tb" gives "a", ""
// and "b". A trailing tab adds a last empty field.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        auto tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return fields;
}

// Replaces one character by one space, so a value cannot start a new field or line in the file.
std::string Clean(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text;
}

}  // namespace

std::vector<std::shared_ptr<AddressBookPerson>> AddressBook::Parse(const std::string& text) {
    std::vector<std::shared_ptr<AddressBookPerson>> people;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Open reads in binary mode, so CRLF files still carry the '\r'. It has to go before the
        // empty test, or a blank "\r\n" line would become a person.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        auto fields = SplitTabs(line);
        // Guarantees that indexes 0 to 2 exist; the max keeps the phone fields of longer lines
        // from being cut off.
        fields.resize(std::max<std::size_t>(fields.size(), 3));
        std::vector<LabeledValue> phones;
        for (std::size_t i = 3; i < fields.size(); ++i) {
            const auto& field = fields[i];
            if (field.empty()) continue;
            // The first '=' ends the label, so "work=1=2" gives the label "work" and the number
            // "1=2".
            auto equals = field.find('=');
            if (equals == std::string::npos) {
                phones.push_back({"", field});
            } else {
                phones.push_back({field.substr(0, equals), field.substr(equals + 1)});
            }
        }
        people.push_back(
            std::make_shared<AddressBookPerson>(fields[0], fields[1], fields[2], std::move(phones)));
    }
    return people;
}

std::string AddressBook::Format(const std::vector<std::shared_ptr<AddressBookPerson>>& people) {
    std::string text = "# first name\tmiddle name\tlast name\tlabel=number...\n";
    for (const auto& person : people) {
        text += Clean(person->FirstName()) + '\t' + Clean(person->MiddleName()) + '\t' +
                Clean(person->LastName());
        for (const auto& phone : person->Phones()) {
            text += '\t';
            // A number with an '=' of its own keeps it only behind a label.
            if (!phone.label.empty() || phone.value.find('=') != std::string::npos) {
                // An unlabelled "a=b" is written as "=a=b", which Parse splits back into an empty
                // label and "a=b".
                text += Clean(phone.label) + '=';
            }
            text += Clean(phone.value);
        }
        text += '\n';
    }
    return text;
}

std::shared_ptr<AddressBook> AddressBook::Open() {
    auto book = std::make_shared<AddressBook>();
    auto path = FilePath();
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return book;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ConsoleWriteLine("address book: cannot read " + path.string());
        return book;
    }
    std::ostringstream text;
    text << in.rdbuf();
    book->people_ = Parse(text.str());
    return book;
}

void AddressBook::AddPerson(std::shared_ptr<AddressBookPerson> person) {
    if (!person) return;
    people_.push_back(std::move(person));
    changed_ = true;
}

void AddressBook::RemovePerson(const AddressBookPerson* person) {
    // Compares object identity, not names, so someone else with equal fields stays. An unknown
    // pointer leaves both list and flag alone.
    auto it = std::find_if(people_.begin(), people_.end(), [&](const auto& p) { return p.get() == person; });
    if (it == people_.end()) return;
    people_.erase(it);
    changed_ = true;
}

bool AddressBook::Save() {
    const auto path = FilePath();
    try {
        Folders::MakePrivateFolders(path.parent_path());
        WritePrivateFile(path, Format(people_));
    } catch (const std::exception& error) {
        ConsoleWriteLine(std::string("address book: ") + error.what());
        return false;
    }
    // Reached when nothing threw; after a failure the flag stays up and Save can be tried again.
    changed_ = false;
    return true;
}

}  // namespace platform
