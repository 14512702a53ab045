// The sample data the client ships, the demo update the service offers and the service itself
// must tell a newcomer one story: what a description offers online the service takes online,
// what is done once is asked by text message and never held, each text-message command goes to
// one number, the one its explanation names, a business's operations menu is about that
// business, and a hall takes bookings when its file says it is open.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "appdata/catalog_texts.h"
#include "foundation/common/ascii.h"
#include "foundation/common/date_time.h"
#include "foundation/net/net_xml_message.h"
#include "protocol/pelcor_list_responses.h"
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"
#include "tools/demo-service/demo_service_test_support.h"
#include "tools/demo-service/texts.h"

namespace halvex::demo {
namespace {

namespace fs = std::filesystem;
namespace ct = kavrin::pova::orlen::catalog_texts;
namespace columns = ct::columns;
namespace views = ct::views;
namespace pelcor = kavrin::pova::pelcor;
using kavrin::ascii::IsDigit;
using kavrin::net::NetXmlMessage;
using testing::DemoServiceTest;
using testing::Form;
using testing::Subscriber;

// Where the client sends a command whose record names no number; its described pickers send
// nowhere else.
constexpr std::string_view kDefaultNumber = "10658000";
// What a business's texts say when they offer ordering in the client: the explanation's 在线办理,
// the channel choice's 在线办, or 网上办理.
constexpr std::array<std::string_view, 2> kOffersOnline = {"在线办", "网上办"};

const fs::path kSource = HALVEX_SOURCE_DIR;

// The bundle, then each group of the demo update: a tree holds data/ under the bundle's names.
std::vector<fs::path> DataTrees() {
    std::vector<fs::path> groups;
    for (const auto& entry : fs::directory_iterator(kSource / "tools/demo-service/update-files"))
        if (entry.is_directory()) groups.push_back(entry.path());
    std::sort(groups.begin(), groups.end());
    groups.insert(groups.begin(), kSource / "resources");
    return groups;
}

std::vector<fs::path> DataFiles(const fs::path& tree) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(tree / "data"))
        if (entry.is_regular_file() && entry.path().extension() == ct::kDataSuffix)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

NetXmlMessage Read(const fs::path& file) {
    NetXmlMessage message;
    message.FromFile(file.string());
    return message;
}

// A file of the tree, or the bundle's copy when the update does not replace it.
fs::path InTree(const fs::path& tree, std::string_view relative) {
    const fs::path own = tree / relative;
    return fs::exists(own) ? own : kSource / "resources" / relative;
}

std::string Place(const fs::path& file, int row = 0) {
    std::string place = fs::relative(file, kSource).string();
    return row > 0 ? place + " row " + std::to_string(row) : place;
}

bool HasColumns(const NetXmlMessage& message, std::initializer_list<std::string_view> names) {
    if (message.TableCount() < 2) return false;
    return std::all_of(names.begin(), names.end(),
                       [&](std::string_view name) { return message.GetListTable().FindColumn(name) >= 0; });
}

// The command word of a command or of a template ("HZZY{#1#}" is HZZY).
std::string CommandWord(std::string_view command) {
    return std::string(command.substr(0, command.find('{')));
}

bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

// Every "…编辑短信KTCL发送到10658201" (or "发送KTJY10到10658301") of a text: the first command
// word of the clause before 到, and the number after it.
std::vector<std::pair<std::string, std::string>> ExplainedCommands(std::string_view text) {
    constexpr std::string_view kTo = "到";
    std::vector<std::pair<std::string, std::string>> named;
    for (std::size_t to = text.find(kTo); to != std::string_view::npos; to = text.find(kTo, to + 1)) {
        std::size_t end = to + kTo.size();
        while (end < text.size() && IsDigit(text[end])) ++end;
        if (end == to + kTo.size()) continue;
        std::size_t start = 0;
        for (std::string_view mark : {"，", "。", "：", "\n", ">"}) {
            const std::size_t found = text.substr(0, to).rfind(mark);
            if (found != std::string_view::npos) start = std::max(start, found + mark.size());
        }
        std::size_t word = start;
        while (word < to && !IsUpper(text[word])) ++word;
        std::size_t wordEnd = word;
        while (wordEnd < to && (IsUpper(text[wordEnd]) || IsDigit(text[wordEnd]))) ++wordEnd;
        if (word == to) continue;
        named.emplace_back(std::string(text.substr(word, wordEnd - word)),
                           std::string(text.substr(to + kTo.size(), end - to - kTo.size())));
    }
    return named;
}

// One text message the data lets the subscriber compose: its command word and where it goes.
struct Sms {
    std::string command;
    std::string number;
    std::string place;
};

// The messages of a view-definition list (or of the catalogue's own SMS definitions), with the
// options files of their parameter operations; a business's list is keyed by its code.
std::vector<Sms> ViewMessages(const fs::path& tree, const fs::path& file) {
    std::vector<Sms> messages;
    const NetXmlMessage list = Read(file);
    for (int row = 1; row <= list.GetListRowCount(); ++row) {
        const std::string kind(list.GetListValue(row, columns::kViewKind));
        const std::string optionsKey(list.GetListValue(row, columns::kViewOptionsKey));
        if (kind == views::kSmsKind) {
            // The SMS screen sends to the number as given: none when the row names none.
            messages.push_back({std::string(list.GetListValue(row, columns::kViewParameters[1])),
                                std::string(list.GetListValue(row, columns::kViewParameters[2])),
                                Place(file, row)});
        } else if (!optionsKey.empty()) {
            const fs::path optionsFile = InTree(tree, std::string(ct::files::kOptionsPrefix) + kind +
                                                          std::string(ct::files::kOptionsSeparator) +
                                                          optionsKey + std::string(ct::files::kViewSuffix));
            const NetXmlMessage options = Read(optionsFile);
            std::string number = options.TryGetField(views::kOptionSmsNumber, "");
            if (number.empty() || kind == views::kDescribedPickerKind) number = kDefaultNumber;
            messages.push_back({CommandWord(options.TryGetField(views::kOptionTemplate, "")), number,
                                Place(optionsFile) + " (" + Place(file, row) + ")"});
        }
    }
    return messages;
}

// Every message of the sample data and of the demo update: catalogue rows (businesses,
// functions, rankings, directories), view definitions, and what the explanations name.
std::vector<Sms> AllMessages() {
    std::vector<Sms> messages;
    for (const fs::path& tree : DataTrees()) {
        for (const fs::path& file : DataFiles(tree)) {
            const std::string relative = fs::relative(file, tree).generic_string();
            const NetXmlMessage message = Read(file);
            if (HasColumns(message, {columns::kArea, columns::kSubArea})) {
                for (int row = 1; row <= message.GetListRowCount(); ++row) {
                    const std::string command(message.GetListValue(row, columns::kArea));
                    const std::string number(message.GetListValue(row, columns::kSubArea));
                    if (command.empty()) continue;
                    messages.push_back(
                        {command, number.empty() ? std::string(kDefaultNumber) : number, Place(file, row)});
                }
            }
            if (HasColumns(message, {columns::kViewKind, columns::kViewOptionsKey})) {
                for (Sms& sms : ViewMessages(tree, file)) messages.push_back(std::move(sms));
            }
            for (auto& [command, number] : ExplainedCommands(testing::ReadFile(file)))
                messages.push_back({command, number, Place(file) + " explains"});
        }
    }
    return messages;
}

std::string Places(const std::map<std::string, std::vector<std::string>>& byNumber) {
    std::string text;
    for (const auto& [number, places] : byNumber) {
        text += "\n  " + (number.empty() ? std::string("(no number)") : number) + ":";
        for (const std::string& place : places) text += "\n    " + place;
    }
    return text;
}

TEST(SampleDataAgreementTest, EachCommandGoesToTheOneNumberItsExplanationNames) {
    std::map<std::string, std::map<std::string, std::vector<std::string>>> numbers;
    int explained = 0;
    for (const Sms& sms : AllMessages()) {
        numbers[sms.command][sms.number].push_back(sms.place);
        explained += sms.place.ends_with(" explains");
    }
    EXPECT_GT(explained, 40)
        << "the business details, the recommended services and the answers explain commands";
    for (const auto& [command, byNumber] : numbers)
        EXPECT_EQ(byNumber.size(), 1u) << command << " goes to more than one number:" << Places(byNumber);
    ASSERT_TRUE(numbers.count("KTZD"));
    EXPECT_EQ(numbers["KTZD"].begin()->first, kDefaultNumber) << "the bill business names no number";
}

// A business's operations compose its own commands, for its own number; its menu's "open" row
// sends the command its catalogue row names (the one its detail explains and its SMS ordering
// sends); the screens an operation may open are the WLAN ones, which belong to the WLAN menu.
TEST(SampleDataAgreementTest, ABusinessMenuIsAboutItsBusiness) {
    std::map<std::string, std::set<std::string>> owners;  // command word -> business codes
    std::map<std::string, std::string> numberOf;          // business code -> its number
    std::map<std::string, std::string> commandOf;         // business code -> its catalogue command
    for (const fs::path& tree : DataTrees()) {
        for (const fs::path& file : DataFiles(tree)) {
            const NetXmlMessage message = Read(file);
            if (!HasColumns(message, {columns::kCode, columns::kArea, columns::kSubArea, columns::kFlag}))
                continue;
            for (int row = 1; row <= message.GetListRowCount(); ++row) {
                const std::string code(message.GetListValue(row, columns::kCode));
                const std::string number(message.GetListValue(row, columns::kSubArea));
                owners[std::string(message.GetListValue(row, columns::kArea))].insert(code);
                commandOf[code] = CommandWord(message.GetListValue(row, columns::kArea));
                numberOf[code] = number.empty() ? std::string(kDefaultNumber) : number;
            }
        }
    }
    const fs::path bundle = kSource / "resources";
    int menus = 0;
    int opened = 0;
    for (const auto& entry : fs::directory_iterator(bundle / "data/views")) {
        const std::string name = entry.path().filename().string();
        const std::string prefix = fs::path(ct::files::kDefinitionListPrefix).filename().string();
        if (!name.starts_with(prefix)) continue;
        const std::string key = entry.path().stem().string().substr(prefix.size());
        if (!numberOf.count(key)) continue;  // not a business's menu
        ++menus;
        SCOPED_TRACE(key);
        for (const Sms& sms : ViewMessages(bundle, entry.path())) {
            EXPECT_EQ(sms.number, numberOf[key]) << sms.command << " from " << sms.place;
            owners[sms.command].insert(key);
        }
        const NetXmlMessage list = Read(entry.path());
        for (int row = 1; row <= list.GetListRowCount(); ++row) {
            EXPECT_NE(list.GetListValue(row, columns::kViewKind), views::kScreenKind)
                << list.GetListValue(row, columns::kViewTitle) << " opens a screen of another service";
            if (list.GetListValue(row, columns::kViewKey) == "open" &&
                list.GetListValue(row, columns::kViewKind) == views::kSmsKind) {
                ++opened;
                EXPECT_EQ(CommandWord(list.GetListValue(row, columns::kViewParameters[1])), commandOf[key])
                    << list.GetListValue(row, columns::kViewTitle);
            }
        }
    }
    EXPECT_GE(menus, 5);
    EXPECT_GE(opened, 2);
    for (const auto& [command, codes] : owners) {
        EXPECT_EQ(codes.size(), 1u) << command << " belongs to "
                                    << ::testing::PrintToString(std::vector(codes.begin(), codes.end()));
    }
}

bool OffersOnline(std::string_view text) {
    return std::any_of(kOffersOnline.begin(), kOffersOnline.end(),
                       [&](std::string_view words) { return text.find(words) != std::string_view::npos; });
}

using SampleDataOrderTest = DemoServiceTest;

// Each business of every catalogue (the bundle's locations and the demo update's) is ordered
// online by a subscriber who holds nothing yet: one whose description offers online ordering is
// taken, and one the service refuses neither offers it there nor is marked for the channel
// choice's online button.
TEST_F(SampleDataOrderTest, OnlineOrderingIsOfferedOnlyWhereTheServiceTakesIt) {
    std::map<std::string, std::unique_ptr<pelcor::PelcorBusinessAcceptResponse>> answers;
    std::set<std::tuple<std::string, fs::path, bool>> checked;  // code, detail file, mark
    int refused = 0, offered = 0;
    for (const fs::path& tree : DataTrees()) {
        for (const fs::path& file : DataFiles(tree)) {
            const NetXmlMessage catalogue = Read(file);
            if (!HasColumns(catalogue, {columns::kCode, columns::kFlag})) continue;
            for (int row = 1; row <= catalogue.GetListRowCount(); ++row) {
                const std::string code(catalogue.GetListValue(row, columns::kCode));
                SCOPED_TRACE(Place(file, row) + " " + code);
                auto& answer = answers[code];
                if (!answer) {
                    pelcor::PelcorBusinessAcceptRequest order;
                    order.SetUserNumber(std::string(Subscriber(2).number));
                    order.SetBusinessCode(code);
                    answer = Ask<pelcor::PelcorBusinessAcceptResponse>(order, Form::Text);
                    ASSERT_NE(answer, nullptr);
                    ASSERT_EQ(answer->Result(), pelcor::PelcorResultCode::Success);
                }
                const bool taken = answer->AcceptState() != pelcor::PelcorAcceptState::Refused;
                const fs::path detail = InTree(tree, std::string(ct::files::kBusinessDetailPrefix) + code +
                                                         std::string(ct::kDataSuffix));
                const bool marked = catalogue.GetListValue(row, columns::kFlag) == ct::kFlagTrue;
                if (!checked.emplace(code, detail, marked).second) continue;  // the same in another location
                // The business's detail and its new-business detail: both screens order it.
                std::vector<fs::path> describing;
                for (std::string_view prefix :
                     {ct::files::kBusinessDetailPrefix, ct::files::kNewBusinessDetailPrefix}) {
                    const fs::path file =
                        InTree(tree, std::string(prefix) + code + std::string(ct::kDataSuffix));
                    if (fs::exists(file) &&
                        OffersOnline(Read(file).TryGetField(columns::kBusinessDetailText, "")))
                        describing.push_back(file);
                }
                if (!describing.empty()) {
                    ++offered;
                    EXPECT_TRUE(taken) << "described as ordered online, but: " << answer->OutcomeText();
                }
                if (!taken) {
                    ++refused;
                    for (const fs::path& file : describing)
                        ADD_FAILURE() << Place(file) << " offers online ordering";
                    EXPECT_FALSE(marked) << "the channel choice would send the order";
                }
            }
        }
    }
    EXPECT_GT(offered, 0);
    EXPECT_GT(refused, 0) << "some businesses are ordered by text message only";
}

// The entries of 短信速办 are of two kinds. What is done once (a query, an exchange of points,
// stopping the line) is asked by text message: neither marked nor described for online
// ordering, refused by the service as not taken online, and not held by the subscriber who
// tried. Every other entry is a subscription under the rule above: one offered online is taken,
// and then held.
TEST_F(SampleDataOrderTest, AOneOffQuickActionIsNeverHeldWhileAQuickSubscriptionIsHeldOnceOrdered) {
    constexpr std::string_view kQuick = "quick";
    // 话费余额查询, 积分兑换, 停开机办理, 套餐余量查询.
    const std::set<std::string> kOneOff = {"QK7001", "QK7002", "QK7003", "QK7004"};
    struct Entry {
        bool oneOff = false;
        std::set<std::string> marking;   // the catalogue rows that mark it for online ordering
        std::set<std::string> offering;  // the detail files that offer online ordering
        std::unique_ptr<pelcor::PelcorBusinessAcceptResponse> answer;
    };
    std::map<std::string, Entry> entries;
    for (const fs::path& tree : DataTrees()) {
        for (const fs::path& file : DataFiles(tree)) {
            const NetXmlMessage catalogue = Read(file);
            if (!HasColumns(catalogue, {columns::kCode, columns::kName, columns::kCategory, columns::kFlag}))
                continue;
            for (int row = 1; row <= catalogue.GetListRowCount(); ++row) {
                if (catalogue.GetListValue(row, columns::kCategory) != kQuick) continue;
                const std::string code(catalogue.GetListValue(row, columns::kCode));
                Entry& entry = entries[code];
                entry.oneOff = kOneOff.count(code) > 0;
                if (catalogue.GetListValue(row, columns::kFlag) == ct::kFlagTrue)
                    entry.marking.insert(Place(file, row));
                for (std::string_view prefix :
                     {ct::files::kBusinessDetailPrefix, ct::files::kNewBusinessDetailPrefix}) {
                    const fs::path detail =
                        InTree(tree, std::string(prefix) + code + std::string(ct::kDataSuffix));
                    if (fs::exists(detail) &&
                        OffersOnline(Read(detail).TryGetField(columns::kBusinessDetailText, "")))
                        entry.offering.insert(Place(detail));
                }
            }
        }
    }
    // Ordered by a subscriber who holds nothing yet, then the two lists of what is held.
    const std::string number(Subscriber(2).number);
    for (auto& [code, entry] : entries) {
        pelcor::PelcorBusinessAcceptRequest order;
        order.SetUserNumber(number);
        order.SetBusinessCode(code);
        entry.answer = Ask<pelcor::PelcorBusinessAcceptResponse>(order, Form::Text);
        ASSERT_NE(entry.answer, nullptr) << code;
        ASSERT_EQ(entry.answer->Result(), pelcor::PelcorResultCode::Success) << code;
    }
    std::set<std::string> held;
    pelcor::PelcorMyBusinessListRequest businesses;
    businesses.SetUserNumber(number);
    auto listed = Ask<pelcor::PelcorMyBusinessListResponse>(businesses, Form::Text);
    for (int i = 0; i < listed->ItemCount(); ++i) held.insert(listed->GetItem(i)->BusinessCode());
    pelcor::PelcorMySmsBusinessListRequest smsBusinesses;
    smsBusinesses.SetUserNumber(number);
    auto smsListed = Ask<pelcor::PelcorMySmsBusinessListResponse>(smsBusinesses, Form::Text);
    for (int i = 0; i < smsListed->ItemCount(); ++i) held.insert(smsListed->GetItem(i)->BusinessCode());

    int oneOff = 0, subscriptions = 0;
    for (const auto& [code, entry] : entries) {
        SCOPED_TRACE(code);
        const pelcor::PelcorBusinessAcceptResponse& answer = *entry.answer;
        if (entry.oneOff) {
            ++oneOff;
            EXPECT_TRUE(entry.marking.empty()) << entry.marking.size() << " catalogue rows mark it online, "
                                               << "the first " << *entry.marking.begin();
            EXPECT_TRUE(entry.offering.empty()) << *entry.offering.begin() << " offers online ordering";
            EXPECT_EQ(answer.AcceptState(), pelcor::PelcorAcceptState::Refused);
            EXPECT_EQ(answer.OutcomeText(), texts::kNotOnline);
            EXPECT_FALSE(held.count(code)) << "listed as subscribed";
        } else if (!entry.marking.empty() || !entry.offering.empty()) {
            ++subscriptions;
            EXPECT_EQ(answer.AcceptState(), pelcor::PelcorAcceptState::Granted) << answer.OutcomeText();
            EXPECT_TRUE(held.count(code)) << "taken, but not listed as subscribed";
        }
    }
    EXPECT_EQ(oneOff, static_cast<int>(kOneOff.size())) << "each is in 短信速办";
    EXPECT_GT(subscriptions, 0) << "账单短信 and the like";
}

// Opening hours as a hall file gives them ("周一至周五 9:00-18:00"): days 1 Monday to 7 Sunday,
// times in minutes of the day.
struct OpeningHours {
    int firstDay = 0;
    int lastDay = 0;
    int opens = 0;
    int closes = 0;
};

std::optional<OpeningHours> ParseHours(std::string_view text) {
    constexpr std::array<std::string_view, 7> kDays = {"一", "二", "三", "四", "五", "六", "日"};
    const auto day = [&](std::string_view& rest, std::string_view lead) -> int {
        if (!rest.starts_with(lead)) return 0;
        rest.remove_prefix(lead.size());
        for (std::size_t i = 0; i < kDays.size(); ++i) {
            if (rest.starts_with(kDays[i])) {
                rest.remove_prefix(kDays[i].size());
                return static_cast<int>(i) + 1;
            }
        }
        return 0;
    };
    const auto time = [](std::string_view& rest, std::string_view lead) -> int {
        if (!rest.starts_with(lead)) return -1;
        rest.remove_prefix(lead.size());
        int hours = 0, minutes = 0, used = 0;
        const std::string copy(rest);
        if (std::sscanf(copy.c_str(), "%2d:%2d%n", &hours, &minutes, &used) != 2) return -1;
        rest.remove_prefix(static_cast<std::size_t>(used));
        return hours * 60 + minutes;
    };
    OpeningHours hours;
    hours.firstDay = day(text, "周");
    hours.lastDay = day(text, "至周");
    hours.opens = time(text, " ");
    hours.closes = time(text, "-");
    if (hours.firstDay == 0 || hours.lastDay == 0 || hours.opens < 0 || hours.closes <= hours.opens ||
        !text.empty())
        return std::nullopt;
    return hours;
}

// Day 1 to 7 of the week of 2012-05-07, a Monday, at a minute of the day.
kavrin::DateTime OnDay(int day, int minute) {
    return kavrin::DateTime(2012, 5, 6 + day, minute / 60, minute % 60, 0);
}

class SampleDataBookingTest : public DemoServiceTest {
protected:
    pelcor::PelcorAppointmentCode Book(const std::string& hall, int subscriber, const kavrin::DateTime& at) {
        clock_->Set(at.ToTimePoint());
        pelcor::PelcorHallAppointmentRequest request;
        request.SetUserNumber(std::string(Subscriber(subscriber).number));
        request.SetHallId(hall);
        request.SetBusinessType(std::string(texts::kBusinessTypes[0].code));
        auto reply = Ask<pelcor::PelcorHallAppointmentResponse>(request, Form::Text);
        if (reply == nullptr || reply->Result() != pelcor::PelcorResultCode::Success) {
            ADD_FAILURE() << "no booking reply";
            return pelcor::PelcorAppointmentCode::HallUnavailable;
        }
        return reply->AppointmentCode();
    }
};

// Each hall the client lets a subscriber book (a code longer than four characters), in every hall
// file (the bundle's and the demo update's), is the service's and open when its file says: a
// booking is taken from the minute it opens to the minute before it closes (the full hall is full
// then), and refused the minute before, at closing time and on a day it is closed.
TEST_F(SampleDataBookingTest, EveryBookableHallTakesBookingsWhileItsFileSaysItIsOpen) {
    using pelcor::PelcorAppointmentCode;
    std::set<std::pair<std::string, std::string>> checked;  // code, hours
    std::set<std::string> bundled, updated;
    for (const fs::path& tree : DataTrees()) {
        const bool isBundle = tree == kSource / "resources";
        for (const fs::path& file : DataFiles(tree)) {
            const NetXmlMessage halls = Read(file);
            if (!HasColumns(halls, {columns::kHallCode, columns::kHallHours})) continue;
            for (int row = 1; row <= halls.GetListRowCount(); ++row) {
                const std::string code(halls.GetListValue(row, columns::kHallCode));
                const std::string text(halls.GetListValue(row, columns::kHallHours));
                SCOPED_TRACE(Place(file, row) + " " + code + " " + text);
                (isBundle ? bundled : updated).insert(code);
                if (code.size() <= 4 || !checked.emplace(code, text).second) continue;
                const std::optional<OpeningHours> hours = ParseHours(text);
                ASSERT_TRUE(hours.has_value()) << "hours the test cannot read";
                // Each hall in a world of its own, where nobody has booked yet.
                DemoServiceOptions options = Options();
                options.dataFolder = folder_.Path() / ("data-" + code);
                Restart(options);
                const int day = hours->firstDay;
                const auto refused = [&](const kavrin::DateTime& at, const char* when) {
                    EXPECT_EQ(Book(code, 0, at), PelcorAppointmentCode::HallUnavailable) << when;
                };
                if (hours->opens > 0) refused(OnDay(day, hours->opens - 1), "before it opens");
                if (hours->closes < 24 * 60) refused(OnDay(day, hours->closes), "at closing time");
                if (hours->lastDay < 7)
                    refused(OnDay(hours->lastDay + 1, hours->opens), "on a day it is closed");
                const PelcorAppointmentCode open = code == texts::kFullHall ? PelcorAppointmentCode::HallFull
                                                                            : PelcorAppointmentCode::Success;
                EXPECT_EQ(Book(code, 0, OnDay(day, hours->opens)), open) << "as it opens";
                EXPECT_EQ(Book(code, 1, OnDay(hours->lastDay, hours->closes - 1)), open)
                    << "the minute before it closes";
            }
        }
    }
    EXPECT_GT(checked.size(), 5u);
    EXPECT_TRUE(std::any_of(updated.begin(), updated.end(), [&](const std::string& code) {
        return !bundled.count(code);
    })) << "the demo update adds a hall";
}

}  // namespace
}  // namespace halvex::demo
