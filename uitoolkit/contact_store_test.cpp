/*
 * Fills the platform address book, lets the process-wide ContactStore load it, and checks
 * sections, filters, phones and demonstration people. The store reads the book at the first
 * Instance call after a Reset, so a test has to save its people with Book before that call. People
 * added later stay unseen until the store is loaded again.
 */
#include "uitoolkit/contact_store.h"

#include <gtest/gtest.h>

#include "foundation/common/kavrin_random.h"
#include "platform/testing/harness.h"
#include "uitoolkit/device_kind_helper.h"

namespace kavrin::pova::common {
namespace {

using platform::AddressBookPerson;
using platform::LabeledValue;
using Keys = std::vector<std::string>;

class ContactStoreTest : public ::testing::Test {
protected:
    // Clears what an earlier test may have left in the shared store. harness_ is a member, built
    // before this body and destroyed after the destructor's, so both resets run while the harness
    // exists.
    ContactStoreTest() { ContactStore::Reset(); }
    ~ContactStoreTest() override {
        ContactStore::Reset();
        // Undoes the source set by the demonstration test, which could otherwise last into later
        // tests.
        DeviceKindHelper::SetIdentifierSource({});
    }

    // One person of the address book: first and last name, and numbers.
    struct Person {
        Person(std::string f, std::string l = {}, std::vector<std::string> p = {})
            : first(std::move(f)), last(std::move(l)), phones(std::move(p)) {}
        std::string first;
        std::string last;
        std::vector<std::string> phones;
    };
    // Adds to what is already saved and does not replace it: after a second call the people of the
    // first are still in the book.
    void Book(const std::vector<Person>& people) {
        auto book = platform::AddressBook::Open();
        for (const auto& person : people) {
            std::vector<LabeledValue> values;
            for (const auto& phone : person.phones) values.push_back({"mobile", phone});
            book->AddPerson(
                std::make_shared<AddressBookPerson>(person.first, "", person.last, std::move(values)));
        }
        ASSERT_TRUE(book->Save());
    }
    // The names of a section, in order.
    static Keys Names(const ContactStore& store, int section) {
        Keys names;
        for (int row = 0; row < store.SectionRowCount(section); ++row)
            names.push_back(store.RecordAt(section, row)->Name());
        return names;
    }

    platform::AppHarness harness_{HALVEX_SOURCE_DIR "/resources"};
};

TEST_F(ContactStoreTest, SpellingsAndInitialsComeFromTheLookupTable) {
    struct Case {
        const char* name;
        const char* spelling;
        const char* initials;
    };
    // Digits are separated like letters in the spelling but form one run for the initials, so
    // "007号" has four spelled parts and two initials.
    const Case cases[] = {
        {"张三", "zhangsan", "zs"},   {"Tom Lee", "T o mL e e", "TL"},  // a space only ends the word
        {"李A1", "liA 1", "lA"},      {"A李", "A li", "Al"},
        {"007号", "0 0 7 hao", "0h"}, {"  ", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ContactStore::SpellName(c.name), c.spelling) << c.name;
        EXPECT_EQ(ContactStore::NameInitials(c.name), c.initials) << c.name;
    }
}

TEST_F(ContactStoreTest, PeopleAreFiledByTheirSpellingsFirstLetterInPinyinOrder) {
    // Covers the branches of File: Chinese and Latin names, both cases of a letter, a digit and a
    // bracket for the fallback key, and an empty name that gets no key. Z leads the unsorted keys
    // because 赵 is added first.
    Book({Person("赵", "六"), Person("张", "三"), Person("alice"), Person("Adam"), Person("007"),
          Person("王五"), Person("(", "无名"), Person("")});
    auto& store = ContactStore::Instance();
    EXPECT_EQ(store.Keys(), (Keys{"Z", "A", "#", "W"})) << "in order of first appearance until sorted";
    store.Sort();
    EXPECT_EQ(store.Keys(), (Keys{"A", "W", "Z", "#"})) << "the fallback key last";
    EXPECT_EQ(store.SectionCount(), 4);
    EXPECT_EQ(Names(store, 0), (Keys{"Adam", "alice"})) << "lower and upper case under one key";
    EXPECT_EQ(Names(store, 2), (Keys{"张三", "赵六"})) << "zhang before zhao";
    EXPECT_EQ(Names(store, 3), (Keys{"007", "(无名"})) << "by their spellings: 0 0 7, wuming";
    EXPECT_EQ(store.RecordAt(0, 1)->SortKey(), "a l i c e");
    EXPECT_EQ(store.RecordAt(2, 0)->Initials(), "zs") << "kept as computed by the first load";

    EXPECT_EQ(store.RecordAt(4, 0), nullptr) << "a section index equal to the number of keys";
    EXPECT_EQ(store.RecordAt(0, 2), nullptr);
    EXPECT_EQ(store.SectionRowCount(-1), 0);
    EXPECT_EQ(store.RowCountForKey("z"), 2);
    EXPECT_EQ(store.RowCountForKey("Q"), 0);
    EXPECT_EQ(store.RecordInSection("#", 1)->Name(), "(无名");
    auto unnamed = store.AddressBook()->People().back();
    ASSERT_NE(store.RecordForPerson(unnamed.get()), nullptr)
        << "a person without a name is kept by person only";
    EXPECT_EQ(store.RecordForPerson(unnamed.get())->Name(), "");
}

TEST_F(ContactStoreTest, AFilterOfLettersMatchesTheInitialsAndOneOfChineseTheName) {
    // The space in " Lee" is needed, as the store joins the parts of a name with nothing between.
    Book({Person("Tom", " Lee"), Person("Tina"), Person("张", "三"), Person("张", "小明"), Person("李四")});
    auto& store = ContactStore::Instance();
    struct Case {
        const char* filter;
        Keys names;  // of every section, keys in order of appearance
    };
    // The initials are TL, T, ZS, ZXM and LS, so "t" keeps two people and "zx" one. "三" finds 张三
    // by its second character, since a match may start anywhere.
    const Case cases[] = {
        {"tl", {"Tom Lee"}},
        {" T#L ", {"Tom Lee"}},  // trimmed, the fixed characters removed, upper-cased
        {"t", {"Tom Lee", "Tina"}},
        {"zx", {"张小明"}},
        {"张", {"张三", "张小明"}},
        {"三", {"张三"}},
        {"", {"Tom Lee", "Tina", "张三", "张小明", "李四"}},
        {"q", {}},
    };
    for (const auto& c : cases) {
        // Each load clears the store first, so no case depends on the one before it.
        store.LoadFromAddressBook(c.filter);
        Keys names;
        for (int s = 0; s < static_cast<int>(store.Keys().size()); ++s) {
            for (const auto& name : Names(store, s)) names.push_back(name);
        }
        EXPECT_EQ(names, c.names) << c.filter;
    }
    store.LoadFromAddressBook("zs");
    EXPECT_EQ(store.RecordAt(0, 0)->Initials(), "ZS") << "a filtered load upper-cases the initials";
}

TEST_F(ContactStoreTest, ThePhoneIsTheFirstCarrierMobileNumberElseTheFirstNumber) {
    // 甲 has a number that is no carrier mobile number in front, then two that are, and the earlier
    // of those wins. 乙 has none of that kind and 丙 no number at all.
    Book({Person("甲", "", {"020-81230000", "13912345678", "13812345678"}),
          Person("乙", "", {"020-1", "021-2"}), Person("丙")});
    auto& store = ContactStore::Instance();
    EXPECT_EQ(store.RecordInSection("J", 0)->Phone(), "13912345678");
    EXPECT_EQ(store.RecordInSection("Y", 0)->Phone(), "020-1");
    EXPECT_EQ(store.RecordInSection("B", 0)->Phone(), "");
}

TEST_F(ContactStoreTest, ResetDropsTheStoreAndTheNextUseLoadsTheBookAgain) {
    Book({Person("张", "三")});
    // Not to be used after the Reset below, which destroys the store it points to.
    auto* first = &ContactStore::Instance();
    EXPECT_EQ(first->SectionCount(), 1);
    // Files under L beside the existing Z, so the section count tells whether the book was read
    // again.
    Book({Person("李四")});
    EXPECT_EQ(ContactStore::Instance().SectionCount(), 1) << "the store keeps what it loaded";
    ContactStore::Reset();
    EXPECT_EQ(ContactStore::Instance().SectionCount(), 2) << "loaded again";
    ContactStore::Instance().DeleteAllPeople();
    EXPECT_EQ(platform::AddressBook::Open()->PersonCount(), 0u);
}

TEST_F(ContactStoreTest, AnEmptyBookOnTheSimulatorGetsSixteenDemonstrationPeople) {
    auto device = platform::Device::Current();
    // Has to be in place before Instance, where the choice to add demonstration people is made;
    // the real device is put back as soon as that load is over.
    platform::Device::Set({"id", "name", "4.3", "Mobile Simulator"});
    DeviceKindHelper::SetIdentifierSource([] { return std::optional<std::string>("i386"); });
    auto& store = ContactStore::Instance();
    platform::Device::Set(device);
    EXPECT_EQ(store.AddressBook()->PersonCount(), 16u);
    EXPECT_EQ(platform::AddressBook::Open()->PersonCount(), 16u) << "and saved";
    int filed = 0;
    // The rows are added up over the sections, so 16 means that no demonstration name was left out
    // of them.
    for (int s = 0; s < store.SectionCount(); ++s) filed += store.SectionRowCount(s);
    EXPECT_EQ(filed, 16);
}

TEST_F(ContactStoreTest, RandomPhonesAreCarrierLikeNumbersWithASecondOneAboutAThirdOfTheTime) {
    // A fixed seed keeps the counts below the same from run to run.
    KavrinRandom::Reseed(20);
    // The prefix, a digit of 4 to 9, and two groups of 1000 to 9999.
    auto carrierLike = [](const std::string& number) {
        // The length is tested first so that the indexes after it are in range. Index 2 is the
        // single digit; 3 and 7 open the two groups, which cannot start with 0 because they are at
        // least 1000.
        if (number.size() != 11 || number.rfind("13", 0) != 0 || number[2] < '4' || number[7] == '0' ||
            number[3] == '0')
            return false;
        return number.find_first_not_of("0123456789") == std::string::npos;
    };
    int twos = 0;
    for (int i = 0; i < 1000; ++i) {
        auto phones = ContactStore::RandomPhones();
        ASSERT_TRUE(phones.size() == 1 || phones.size() == 2);
        twos += phones.size() == 2;
        for (const auto& phone : phones) {
            EXPECT_TRUE(carrierLike(phone.value)) << phone.value;
            EXPECT_EQ(phone.label, "mobile phone");
        }
    }
    // 290 of the 1000 rounds are expected to give two numbers; the bounds leave 60 either way,
    // about four standard deviations.
    EXPECT_GT(twos, 230) << "29 of the 100 values of the second draw";
    EXPECT_LT(twos, 350);
}

}  // namespace
}  // namespace kavrin::pova::common
