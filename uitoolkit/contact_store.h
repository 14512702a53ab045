#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/addressbook/address_book.h"

namespace kavrin::pova::common {

// One person of the address book as the contact list shows them.
class ContactRecord {
public:
    // First, middle and last name joined with nothing between.
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // The spelling of the name; the order of the records.
    const std::string& SortKey() const { return sortKey_; }
    void SetSortKey(std::string key) { sortKey_ = std::move(key); }
    const std::string& Initials() const { return initials_; }
    void SetInitials(std::string initials) { initials_ = std::move(initials); }
    const std::shared_ptr<platform::AddressBookPerson>& Person() const { return person_; }
    void SetPerson(std::shared_ptr<platform::AddressBookPerson> person) { person_ = std::move(person); }
    // The first carrier mobile number of the person, else their first number.
    const std::string& Phone() const { return phone_; }
    void SetPhone(std::string phone) { phone_ = std::move(phone); }

private:
    std::string name_;
    std::string sortKey_;
    std::string initials_;
    std::shared_ptr<platform::AddressBookPerson> person_;
    std::string phone_;
};

// Orders records by their sort keys in pinyin order (the collation of the current regional
// settings); equal keys compare equal.
class ContactRecordComparer {
public:
    int Compare(const ContactRecord& x, const ContactRecord& y) const;
    bool operator()(const std::shared_ptr<ContactRecord>& x, const std::shared_ptr<ContactRecord>& y) const {
        return Compare(*x, *y) < 0;
    }
};

// The people of the device's address book, indexed for a sectioned contact list with a section
// index: each person's record is filed under the upper-case first letter of the spelling of
// their name (a Chinese character's spelling comes from the keyed lookup service); names that
// start with neither a letter nor a Chinese character are filed under a fallback key, which
// sorting keeps last. A typed filter of initials, or of Chinese characters matched against the
// name, narrows the list. One store for the process. Main thread only.
class ContactStore {
public:
    // The store; the first call (and the first after Reset) opens the address book and files
    // every person, unfiltered and unsorted.
    static ContactStore& Instance();
    // Empties the store and forgets it.
    static void Reset();

    ContactStore() = default;

    // Files the people again, keeping those who match the filter.
    void LoadFromAddressBook(std::string_view filter);
    // Orders each section and the section keys.
    void Sort();
    std::int32_t SectionCount() const;
    // 0 outside the keys.
    std::int32_t SectionRowCount(std::int32_t section) const;
    // Null outside the keys or the section's rows.
    std::shared_ptr<ContactRecord> RecordAt(std::int32_t section, std::int32_t row) const;
    std::shared_ptr<ContactRecord> RecordInSection(std::string_view key, std::int32_t row) const;
    std::int32_t RowCountForKey(std::string_view key) const;
    std::shared_ptr<ContactRecord> RecordForPerson(const platform::AddressBookPerson* person) const;
    void Clear();
    // Removes every person from the address book and saves it.
    void DeleteAllPeople();

    // The first letter of each Chinese character's spelling and of each run of letters and
    // digits; "张三" → "zs" with the lookup table's lower-case spellings, "Tom Lee" → "TL".
    static std::string NameInitials(std::string_view name);
    // The spellings of the Chinese characters, one after another, and the letters and digits,
    // a separator between each of those and before a following spelling.
    static std::string SpellName(std::string_view name);
    // One or two random carrier-like numbers: the prefix, one digit of 4 to 9 and two groups of
    // four digits of 1000 to 9999; a second with a chance of 29 in 100.
    static std::vector<platform::LabeledValue> RandomPhones();

    const std::shared_ptr<platform::AddressBook>& AddressBook() const { return addressBook_; }
    void SetAddressBook(std::shared_ptr<platform::AddressBook> book) { addressBook_ = std::move(book); }
    // In order of first appearance until Sort orders them.
    const std::vector<std::string>& Keys() const { return keys_; }
    void SetKeys(std::vector<std::string> keys) { keys_ = std::move(keys); }

private:
    void Initialize();
    // Makes the person's record and files it; with a filter (a filtered load: the initials
    // upper-cased), a person who does not match is skipped.
    void File(const std::shared_ptr<platform::AddressBookPerson>& person, const std::string* filter,
              bool wide);

    std::shared_ptr<platform::AddressBook> addressBook_;
    std::vector<std::string> keys_;
    std::unordered_map<const platform::AddressBookPerson*, std::shared_ptr<ContactRecord>> recordsByPerson_;
    std::unordered_map<std::string, std::vector<std::shared_ptr<ContactRecord>>> sections_;
};

}  // namespace kavrin::pova::common
