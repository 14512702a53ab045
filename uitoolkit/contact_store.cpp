/*
 * Turns the people of the address book into records and groups them into sections for a list. Both
 * the first load and the filtered one go through File, which spells the name, applies the filter,
 * picks a phone and appends the record under its section key. A section number is a position in
 * keys_, and sections_ holds the rows. Loading leaves both unsorted, so Sort has to follow each
 * load when order matters.
 */
#include "uitoolkit/contact_store.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "foundation/common/kavrin_random.h"
#include "foundation/common/kavrin_text.h"
#include "foundation/common/utf8.h"
#include "foundation/tablefile/kavrin_lookup_service.h"
#include "uitoolkit/device_kind_helper.h"
#include "uitoolkit/log.h"
#include "uitoolkit/text_checks.h"
#include "uitoolkit/texts.h"

namespace kavrin::pova::common {

namespace {

// The regional settings' collation (pinyin order), made once and only read afterwards.
const icu::Collator* Collator() {
    // If ICU cannot make the collator, the static stays null and CultureCompare uses byte order
    // for the rest of the process.
    static const std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(icu::Locale("zh"), status));
        if (U_FAILURE(status)) made.reset();
        return made;
    }();
    return collator.get();
}

int CultureCompare(std::string_view a, std::string_view b) {
    if (const icu::Collator* collator = Collator()) {
        UErrorCode status = U_ZERO_ERROR;
        UCollationResult result =
            collator->compareUTF8(icu::StringPiece(a.data(), static_cast<std::int32_t>(a.size())),
                                  icu::StringPiece(b.data(), static_cast<std::int32_t>(b.size())), status);
        if (U_SUCCESS(status)) return static_cast<int>(result);
    }
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

std::string CultureUpper(std::string_view text) {
    icu::UnicodeString wide =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    wide.toUpper(icu::Locale("zh"));
    std::string result;
    wide.toUTF8String(result);
    return result;
}

bool IsLetterOrDigit(char32_t c) {
    return KavrinText::IsAsciiLetter(c) || KavrinText::IsInteger(utf8::Encode(c));
}

std::string Lookup(char32_t c) {
    return data::KavrinLookupService::Instance().Find(c);
}

void RemoveAll(std::string& text, std::string_view part) {
    // An empty part would be found again and again at the same place, and the loop would never
    // end.
    if (part.empty()) return;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

std::string RandomNumber() {
    return std::string(texts::kContactPhonePrefix) + std::to_string(KavrinRandom::NextInRange(4, 9)) +
           std::to_string(KavrinRandom::NextInRange(1000, 9999)) +
           std::to_string(KavrinRandom::NextInRange(1000, 9999));
}

// Returned by reference so that Instance and Reset can replace the pointer. Reset releases the
// store, so a reference from Instance must not be kept across it.
std::shared_ptr<ContactStore>& SharedStore() {
    static std::shared_ptr<ContactStore> store;
    return store;
}

}  // namespace

int ContactRecordComparer::Compare(const ContactRecord& x, const ContactRecord& y) const {
    return CultureCompare(x.SortKey(), y.SortKey());
}

ContactStore& ContactStore::Instance() {
    auto& store = SharedStore();
    if (!store) {
        store = std::make_shared<ContactStore>();
        store->Initialize();
    }
    return *store;
}

void ContactStore::Reset() {
    if (auto& store = SharedStore()) store->Clear();
    SharedStore().reset();
}

void ContactStore::Initialize() {
    addressBook_ = platform::AddressBook::Open();
    int kind = DeviceKindHelper::DeviceKind();
    // Runs before the filing loop, so the added people are filed like any others; a book that
    // already has people is left as it is.
    if ((kind == 9 || kind == 10) && addressBook_ && addressBook_->PersonCount() == 0) {
        for (std::string_view name : texts::kDemonstrationNames) {
            addressBook_->AddPerson(
                std::make_shared<platform::AddressBookPerson>(std::string(name), "", "", RandomPhones()));
        }
        addressBook_->Save();
    }
    if (!addressBook_) return;
    for (const auto& person : addressBook_->People()) {
        try {
            // The null filter marks the first load: nobody is skipped and the initials keep their
            // computed case. The try is inside the loop so that one failing person does not end
            // the load.
            File(person, nullptr, false);
        } catch (const std::exception&) {
            std::string line = std::string(texts::kContactReadFailed) + person->FirstName();
            try {
                Log::Write(line);
            } catch (const std::exception&) {
                // The diary cannot be written either; the load goes on with the next person.
            }
        }
    }
}

void ContactStore::File(const std::shared_ptr<platform::AddressBookPerson>& person, const std::string* filter,
                        bool wide) {
    auto record = std::make_shared<ContactRecord>();
    record->SetName(person->FirstName() + person->MiddleName() + person->LastName());
    record->SetPerson(person);
    record->SetSortKey(SpellName(record->Name()));
    // The filter arrives upper-cased, so the initials have to be as well: "zs" becomes "ZS" before
    // the search.
    record->SetInitials(filter ? CultureUpper(NameInitials(record->Name())) : NameInitials(record->Name()));
    if (filter && !filter->empty()) {
        const std::string& searched = wide ? record->Name() : record->Initials();
        // A match anywhere counts, not just at the start. Returning before the indexes are written
        // means that RecordForPerson does not find a rejected person either.
        if (searched.find(*filter) == std::string::npos) return;
    }
    // The key is a bare address; it stays valid because the record holds a shared pointer to the
    // same person.
    recordsByPerson_[person.get()] = record;

    // A record without a name, or whose name should file it by a spelling it lacks, is kept by
    // its person only.
    if (record->Name().empty()) return;
    char32_t first = utf8::At(record->Name(), 0);
    bool spelled = KavrinText::IsWideChar(first) || KavrinText::IsAsciiLetter(first);
    if (spelled && record->SortKey().empty()) return;

    const auto& phones = person->Phones();
    for (const auto& phone : phones) {
        if (TextHelper::IsCarrierMobileNumber(phone.value)) {
            record->SetPhone(phone.value);
            break;
        }
    }
    if (record->Phone().empty() && !phones.empty()) record->SetPhone(phones.front().value);

    std::string key(texts::kContactFallbackKey);
    // The name's first character decides whether a spelling is used, and the spelling supplies the
    // letter: 张三, "zhangsan", "Z". "(无名" keeps the fallback key although its spelling starts with
    // w.
    if (spelled) key = utf8::Encode(utf8::At(record->SortKey(), 0));
    key = CultureUpper(key);
    // A key is added once, at its first appearance, and its section gets a record on the next
    // line.
    if (std::find(keys_.begin(), keys_.end(), key) == keys_.end()) keys_.push_back(key);
    sections_[key].push_back(record);
}

void ContactStore::LoadFromAddressBook(std::string_view filter) {
    std::string f = KavrinText::Trim(CultureUpper(filter));
    for (std::string_view drop : texts::kContactFilterDrops) RemoveAll(f, drop);
    // Cleared before the book is checked, so without a book the store ends up empty and not with
    // old rows.
    Clear();
    bool wide = false;
    // One Chinese character anywhere makes the whole filter search the names instead of the
    // initials.
    for (char32_t c : utf8::Decode(f)) wide = wide || KavrinText::IsWideChar(c);
    if (!addressBook_) return;
    // The filter is passed even when it is empty: nobody is dropped then, but the initials are
    // still upper-cased, unlike after the first load.
    for (const auto& person : addressBook_->People()) File(person, &f, wide);
}

void ContactStore::Sort() {
    ContactRecordComparer comparer;
    // std::sort is not stable, so records with equal sort keys may come out in any order.
    for (auto& [key, records] : sections_) std::sort(records.begin(), records.end(), comparer);
    std::sort(keys_.begin(), keys_.end(),
              [](const std::string& a, const std::string& b) { return CultureCompare(a, b) < 0; });
    // Looks at the front alone, which relies on the fallback key collating ahead of the other
    // keys.
    if (!keys_.empty() && keys_.front() == texts::kContactFallbackKey) {
        keys_.erase(keys_.begin());
        keys_.emplace_back(texts::kContactFallbackKey);
    }
}

std::int32_t ContactStore::SectionCount() const {
    return static_cast<std::int32_t>(sections_.size());
}

std::int32_t ContactStore::SectionRowCount(std::int32_t section) const {
    if (section < 0 || section >= static_cast<std::int32_t>(keys_.size())) return 0;
    auto it = sections_.find(keys_[section]);
    return it == sections_.end() ? 0 : static_cast<std::int32_t>(it->second.size());
}

std::shared_ptr<ContactRecord> ContactStore::RecordAt(std::int32_t section, std::int32_t row) const {
    if (section < 0 || section >= static_cast<std::int32_t>(keys_.size())) return nullptr;
    return RecordInSection(keys_[section], row);
}

std::shared_ptr<ContactRecord> ContactStore::RecordInSection(std::string_view key, std::int32_t row) const {
    // The key is looked up as given, without the upper-casing that RowCountForKey does: "z" finds
    // nothing where "Z" finds its section.
    auto it = sections_.find(std::string(key));
    if (it == sections_.end() || row < 0 || row >= static_cast<std::int32_t>(it->second.size()))
        return nullptr;
    return it->second[row];
}

std::int32_t ContactStore::RowCountForKey(std::string_view key) const {
    auto it = std::find(keys_.begin(), keys_.end(), CultureUpper(key));
    if (it == keys_.end()) return 0;
    return SectionRowCount(static_cast<std::int32_t>(it - keys_.begin()));
}

std::shared_ptr<ContactRecord> ContactStore::RecordForPerson(
    const platform::AddressBookPerson* person) const {
    // The pointer is compared and not dereferenced. People kept out of the sections for want of a
    // name or a spelling are still found here.
    auto it = recordsByPerson_.find(person);
    return it == recordsByPerson_.end() ? nullptr : it->second;
}

void ContactStore::Clear() {
    // addressBook_ stays in place, so LoadFromAddressBook can fill the store again afterwards.
    keys_.clear();
    recordsByPerson_.clear();
    sections_.clear();
}

void ContactStore::DeleteAllPeople() {
    if (!addressBook_) return;
    const auto people = addressBook_->People();  // a copy: removing changes the book's list
    // The store's own records are not touched: they still list the removed people until the next
    // load, Clear or Reset.
    for (const auto& person : people) addressBook_->RemovePerson(person.get());
    addressBook_->Save();
}

std::string ContactStore::NameInitials(std::string_view name) {
    std::string result;
    bool word = false;
    for (char32_t c : utf8::Decode(name)) {
        if (KavrinText::IsWideChar(c)) {
            word = false;
            std::string value = Lookup(c);
            if (!value.empty()) result += utf8::Encode(utf8::At(value, 0));
        } else if (IsLetterOrDigit(c)) {
            // A run gives its first character alone, and a Chinese character ends the run: "A李"
            // gives "Al" and "007号" gives "0h".
            if (!word) result += utf8::Encode(c);
            word = true;
        } else {
            word = false;
        }
    }
    return KavrinText::Trim(result);
}

std::string ContactStore::SpellName(std::string_view name) {
    std::string result;
    bool letter = false;
    for (char32_t c : utf8::Decode(name)) {
        if (KavrinText::IsWideChar(c)) {
            if (letter) {
                result += texts::kContactSpellingSeparator;
                letter = false;
            }
            result += Lookup(c);
        } else if (IsLetterOrDigit(c)) {
            // In "Tom Lee" a separator goes before o and m; the space clears the flag and adds
            // nothing, so L follows directly: "T o mL e e".
            if (letter) result += texts::kContactSpellingSeparator;
            result += utf8::Encode(c);
            letter = true;
        } else {
            letter = false;
        }
    }
    return KavrinText::Trim(result);
}

std::vector<platform::LabeledValue> ContactStore::RandomPhones() {
    std::vector<platform::LabeledValue> phones;
    phones.push_back({std::string(texts::kContactPhoneLabel), RandomNumber()});
    if (KavrinRandom::Next(100) > 70)
        phones.push_back({std::string(texts::kContactPhoneLabel), RandomNumber()});
    return phones;
}

}  // namespace kavrin::pova::common
