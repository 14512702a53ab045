/*
 * Checks the list-carrying replies in both directions: golden files and short inline texts are
 * decoded into typed rows, and replies filled through setters and Add calls are encoded and
 * compared with the expected text. Several tests do both for the same data, so reading and writing
 * must agree on columns, row order and markers. Decoding is lenient about single cells and strict
 * about what makes a row, and the inline texts probe that border. Replies built by hand are
 * completed before their first encoding, since later changes would not reach the text. The last
 * test leaves the wire forms and covers the list files saved to disk.
 */
#include "protocol/pelcor_list_responses.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "foundation/common/errors.h"
#include "foundation/net/net_xml_message.h"
#include "platform/base/temp_folder.h"
#include "protocol/pelcor_constants.h"
#include "protocol/protocol_test_support.h"
#include "protocol/texts.h"

namespace kavrin::pova::pelcor {
namespace {

using namespace kavrin::pova::pelcor::testing;

// The strings are taken by value and moved into the item, so callers can pass literals or
// temporaries. No kind marker is set here: whether the row is a notice or a zumora depends on the
// list it is added to.
PelcorNoticeItem Notice(std::string id, std::string text1, std::string text2, std::string text3,
                        std::string text4) {
    PelcorNoticeItem item;
    item.SetId(std::move(id));
    item.SetItemText1(std::move(text1));
    item.SetItemText2(std::move(text2));
    item.SetItemText3(std::move(text3));
    item.SetItemText4(std::move(text4));
    return item;
}

// The notice reply of replies/21_list_notices.txt.
PelcorNoticeListResponse GoldenNotices() {
    // The texts must match the golden file character for character, because the encoded reply is
    // compared with it as a whole.
    PelcorNoticeListResponse reply;
    reply.SetResult(PelcorResultCode::Success);
    reply.AddNotice(Notice("N2024001", "春节营业时间调整", "2024-02-01",
                           "营业厅春节期间营业时间调整为九点至十七点", "1"));
    reply.AddNotice(Notice("N2024002", "账单服务升级", "2024-02-20", "电子账单查询服务升级", "0"));
    // Adding to the zumora list is what gives this row its different marker in the type column;
    // the item is built just like the two notices.
    reply.AddZumora(Notice("Z88", "流量加油包", "推荐", "十元一GB", "hot"));
    return reply;
}

TEST(PelcorListResponsesTest, UpdateCheckGroupsFilesByNameInOrderOfFirstAppearance) {
    auto reply = DecodeGolden<PelcorUpdateCheckResponse>("replies/12_check_data_update.txt");
    // ASSERT ends the test at once, whereas EXPECT carries on, so the checks that guard a pointer
    // or a count come as ASSERT before anything is dereferenced.
    ASSERT_NE(reply, nullptr);
    ASSERT_EQ(reply->GroupCount(), 2);
    const PelcorUpdateGroup* halls = reply->GetGroup(0);
    EXPECT_EQ(halls->Name(), "halls");
    ASSERT_EQ(halls->Count(), 2);
    EXPECT_EQ(halls->GetItem(0)->Path(), "data/halls.xml");
    EXPECT_EQ(halls->GetItem(0)->Size(), 2048);
    EXPECT_EQ(halls->GetItem(1)->Path(), "images/hall_17.png");
    EXPECT_EQ(halls->GetItem(1)->GroupName(), "halls");
    // The group sums the sizes of its own files, 2048 + 5120 = 7168, without the 1024 of the other
    // group.
    EXPECT_EQ(halls->TotalSize(), 2048 + 5120);
    // One past the last item gives null, while a negative index throws, as the checks on GetGroup
    // below show for groups too.
    EXPECT_EQ(halls->GetItem(2), nullptr);
    // Comparing pointers shows that the lookup by name returns the very group held in the list,
    // not a copy.
    EXPECT_EQ(reply->FindGroup("hotspots"), reply->GetGroup(1));
    EXPECT_EQ(reply->GetGroup(1)->TotalSize(), 1024);
    // Group names are matched with their case, so a caller has to pass the name exactly as the
    // reply spells it.
    EXPECT_EQ(reply->FindGroup("Halls"), nullptr);
    EXPECT_EQ(reply->GetGroup(2), nullptr);
    EXPECT_THROW(reply->GetGroup(-1), IndexOutOfRangeException);
    EXPECT_EQ(reply->Describe(),
              "Command=CheckDataUpdateReply;Result=Success;Group=halls Count=2;Group=hotspots Count=1;");

    PelcorUpdateCheckResponse built;
    built.SetResult(PelcorResultCode::Success);
    // The two halls files are added with a hotspots file between them, so that insertion order and
    // group order differ in the encoded rows.
    built.AddFile("data/halls.xml", 2048, "halls");
    built.AddFile("data/hotspots.xml", 1024, "hotspots");
    built.AddFile("images/hall_17.png", 5120, "halls");
    // Rows follow the groups, not the order the files were added in.
    EXPECT_EQ(
        built.ToString(),
        "result=000\ncommand=CheckDataUpdateReply\nmessage=\n|path|size|group\n|data/halls.xml|2048|halls\n"
        "|images/hall_17.png|5120|halls\n|data/hotspots.xml|1024|hotspots\n");
}

TEST(PelcorListResponsesTest, UpdateRowsWithoutPathOrGroupAreSkipped) {
    // Of the five rows, the second has no path and the third no group, so both are dropped. The
    // rest give group x with a.xml and d.xml, and group y with c.xml. A bad or empty size does not
    // cost a row its place; it counts as zero.
    auto reply = DecodeText<PelcorUpdateCheckResponse>(
        "result=000\n|path|size|group\n|a.xml|10|x\n||20|y\n|b.xml|30|\n|c.xml|abc|y\n|d.xml||x\n");
    ASSERT_EQ(reply.GroupCount(), 2);
    EXPECT_EQ(reply.GetGroup(0)->Name(), "x");
    EXPECT_EQ(reply.GetGroup(0)->Count(), 2);
    EXPECT_EQ(reply.GetGroup(0)->TotalSize(), 10);  // the empty size of d.xml reads as zero
    EXPECT_EQ(reply.GetGroup(1)->Name(), "y");
    EXPECT_EQ(reply.GetGroup(1)->Count(), 1);
    EXPECT_EQ(reply.GetGroup(1)->GetItem(0)->Size(), 0);  // malformed size

    // A list table without the size column still gives the files.
    auto noSize = DecodeText<PelcorUpdateCheckResponse>("result=000\n|group|path\n|x|a.xml\n");
    // The columns stand in the other order here, group before path, so cells are found by their
    // header name and not by position.
    ASSERT_EQ(noSize.GroupCount(), 1);
    EXPECT_EQ(noSize.GetGroup(0)->GetItem(0)->Size(), 0);

    // A group whose files all lack a path does not survive the trip.
    PelcorUpdateCheckResponse built;
    built.SetResult(PelcorResultCode::Success);
    // Adding does not check the path: both groups exist in the built reply, and the one without a
    // usable file is lost only on the way through text and back.
    built.AddFile("", 5, "empty");
    built.AddFile("a.xml", 7, "kept");
    ASSERT_EQ(built.GroupCount(), 2);
    auto back = DecodeText<PelcorUpdateCheckResponse>(built.ToString());
    ASSERT_EQ(back.GroupCount(), 1);
    EXPECT_EQ(back.GetGroup(0)->Name(), "kept");
}

TEST(PelcorListResponsesTest, BillDetailKeepsTheStatedTotalAndReadsItsItems) {
    auto reply = DecodeGolden<PelcorBillDetailResponse>("replies/13_query_bill_detail.txt");
    ASSERT_NE(reply, nullptr);
    // This is the value of the total field in the text. It equals 58 + 20.5 + 8, so the item of
    // kind 2 with its -5 is not part of it.
    EXPECT_DOUBLE_EQ(reply->Total(), 86.5);
    ASSERT_EQ(reply->ItemCount(), 4);
    const PelcorBillDetailItem* first = reply->GetItem(0);
    EXPECT_EQ(first->ItemText1(), "月租");
    EXPECT_EQ(first->ItemText2(), "套餐月费");
    EXPECT_EQ(first->ItemText3(), "58元套餐");
    EXPECT_DOUBLE_EQ(first->Amount(), 58.0);
    EXPECT_EQ(first->Kind(), 1);
    EXPECT_EQ(reply->GetItem(3)->Kind(), 2);
    EXPECT_DOUBLE_EQ(reply->GetItem(3)->Amount(), -5.0);
    EXPECT_EQ(reply->GetItem(4), nullptr);
    EXPECT_THROW(reply->GetItem(-1), IndexOutOfRangeException);
    EXPECT_EQ(reply->Describe(), "Command=QueryBillDetailReply;Result=Success;Total=86.5 Count=4;");

    // The stated total stands even when the items add up differently.
    auto stated = DecodeText<PelcorBillDetailResponse>("result=000\ntotal=1.00\n|amount|billKind\n|5.00|1\n");
    // The single item is of kind 1 with 5.00, yet the total stays at 1.00: items read from a reply
    // must not raise the total as items added by hand do.
    EXPECT_DOUBLE_EQ(stated.Total(), 1.0);
    // Missing kind, amount and total read as their defaults; a malformed amount as zero.
    auto sparse = DecodeText<PelcorBillDetailResponse>("result=000\n|billText1|amount\n|a|x1\n|b|\n");
    // Neither row is dropped for its gaps. The amount x1 and the empty one both become zero, and
    // columns absent from the header leave the item's defaults.
    EXPECT_DOUBLE_EQ(sparse.Total(), 0);
    ASSERT_EQ(sparse.ItemCount(), 2);
    EXPECT_EQ(sparse.GetItem(0)->Kind(), 0);
    EXPECT_DOUBLE_EQ(sparse.GetItem(0)->Amount(), 0);
    EXPECT_EQ(sparse.GetItem(1)->ItemText2(), "");
}

TEST(PelcorListResponsesTest, BillItemsAddedByHandRaiseTheTotalForKindOneOnly) {
    PelcorBillDetailResponse reply;
    reply.SetResult(PelcorResultCode::Success);
    struct Line {
        const char* text1;
        const char* text2;
        const char* text3;
        double amount;
        int kind;
    };
    // The braced list lives until the loop ends, so the references to its elements stay valid in
    // every pass.
    for (const Line& line :
         {Line{"月租", "套餐月费", "58元套餐", 58, 1}, Line{"语音", "通话费", "国内通话", 20.5, 1},
          Line{"短信", "短信费", "点对点短信", 8, 1}, Line{"优惠", "优惠", "套餐减免", -5, 2}}) {
        PelcorBillDetailItem item;
        item.SetItemText1(line.text1);
        item.SetItemText2(line.text2);
        item.SetItemText3(line.text3);
        item.SetAmount(line.amount);
        item.SetKind(line.kind);
        reply.AddItem(item);
    }
    // The three items of kind 1 give 58 + 20.5 + 8 = 86.5. Counting the discount of kind 2 as well
    // would give 81.5.
    EXPECT_DOUBLE_EQ(reply.Total(), 86.5);
    // The total is not set anywhere in this test, so the total line of the encoded text has to
    // come from the sum kept while adding.
    EXPECT_EQ(reply.ToString(), Golden("13_query_bill_detail"));
}

TEST(PelcorListResponsesTest, BusinessListsDecodeAndEncodeTheirGoldenTexts) {
    auto businesses = DecodeGolden<PelcorMyBusinessListResponse>("replies/14_list_my_businesses.txt");
    ASSERT_NE(businesses, nullptr);
    EXPECT_EQ(businesses->ReplyNote(), "共2项业务");
    ASSERT_EQ(businesses->ItemCount(), 2);
    const PelcorMyBusinessItem* data = businesses->GetItem(0);
    EXPECT_EQ(data->BusinessCode(), "GPRS10");
    EXPECT_EQ(data->ItemText2(), "手机上网10元包");
    EXPECT_EQ(data->ItemText3(), "每月100MB");
    EXPECT_EQ(data->FeeText(), "10元/月");
    EXPECT_EQ(data->ItemText4(), "2023-11-02");
    EXPECT_TRUE(data->Flag());
    EXPECT_FALSE(businesses->GetItem(1)->Flag());
    EXPECT_EQ(businesses->GetItem(2), nullptr);
    EXPECT_EQ(businesses->Describe(),
              "Command=ListMyBusinessesReply;Result=Success;ReplyNote=共2项业务 Count=2;");
    // Encoding the decoded reply must give back the golden text; the reply built by hand at the
    // end of the test has to reach the same text from its properties alone.
    EXPECT_EQ(businesses->ToString(), Golden("14_list_my_businesses"));

    auto sms = DecodeGolden<PelcorMySmsBusinessListResponse>("replies/15_list_my_sms_businesses.txt");
    ASSERT_NE(sms, nullptr);
    // An empty note is a normal value and does not stop the rows from being read.
    EXPECT_EQ(sms->ReplyNote(), "");
    ASSERT_EQ(sms->ItemCount(), 2);
    const PelcorMySmsBusinessItem* weather = sms->GetItem(0);
    EXPECT_EQ(weather->ItemId(), "S1");
    EXPECT_EQ(weather->BusinessCode(), "WEATHER");
    EXPECT_EQ(weather->ItemType(), "2");
    EXPECT_EQ(weather->SmsText1(), "TD");
    EXPECT_EQ(weather->SmsText2(), "0000");
    EXPECT_EQ(weather->ItemText2(), "天气预报");
    EXPECT_EQ(weather->ItemText3(), "每日早间天气");
    EXPECT_EQ(weather->FeeText(), "3元/月");
    EXPECT_EQ(weather->ItemText4(), "2023-01-10");
    EXPECT_TRUE(weather->Flag());
    EXPECT_FALSE(sms->GetItem(1)->Flag());
    EXPECT_EQ(sms->ToString(), Golden("15_list_my_sms_businesses"));

    // Built by hand.
    PelcorMyBusinessListResponse built;
    built.SetResult(PelcorResultCode::Success);
    built.SetReplyNote("共2项业务");
    // The items are borrowed from the decoded reply, which stays alive through the loop, so all
    // cells including the flag take part in the comparison below.
    for (const PelcorMyBusinessItem* item : {businesses->GetItem(0), businesses->GetItem(1)})
        built.AddItem(*item);
    EXPECT_EQ(built.ToString(), Golden("14_list_my_businesses"));
}

// The flag text is compared without regard to case but otherwise exactly: TRUE counts, while 1,
// yes and True with a trailing space do not. An empty or absent flag is false rather than an
// error.
TEST(PelcorListResponsesTest, BusinessFlagsAreTrueOnlyForTheTrueText) {
    struct Case {
        const char* text;
        bool flag;
    };
    // One body serves both reply types, because they share the names of the code and flag columns.
    std::string body = "result=000\n|bizCode|bizFlag\n";
    const Case cases[] = {{"True", true}, {"true", true}, {"TRUE", true},  {"yes", false},
                          {"1", false},   {"", false},    {"True ", false}};
    // Each case becomes one row, in order, so row i of either reply belongs to cases[i].
    for (const Case& c : cases) body += "|c|" + std::string(c.text) + "\n";
    auto businesses = DecodeText<PelcorMyBusinessListResponse>(body);
    auto sms = DecodeText<PelcorMySmsBusinessListResponse>(body);
    // The counts are checked first because a dropped row, such as the one with the empty flag,
    // would shift the later rows against their cases.
    ASSERT_EQ(businesses.ItemCount(), static_cast<int>(std::size(cases)));
    ASSERT_EQ(sms.ItemCount(), static_cast<int>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Adds the flag text to any failure reported in this pass, which would otherwise show just
        // the two truth values.
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(businesses.GetItem(static_cast<int>(i))->Flag(), cases[i].flag);
        EXPECT_EQ(sms.GetItem(static_cast<int>(i))->Flag(), cases[i].flag);
    }
    // No flag column at all.
    EXPECT_FALSE(DecodeText<PelcorMySmsBusinessListResponse>("result=000\n|id\n|S1\n").GetItem(0)->Flag());
}

TEST(PelcorListResponsesTest, FeeUsageDecodesAndEncodesItsGoldenText) {
    auto usage = DecodeGolden<PelcorFeeUseListResponse>("replies/20_list_fee_usage.txt");
    ASSERT_NE(usage, nullptr);
    EXPECT_EQ(usage->ReplyNote(), "近三个月");
    ASSERT_EQ(usage->ItemCount(), 3);
    EXPECT_EQ(usage->GetItem(0)->Period(), "202401");
    EXPECT_DOUBLE_EQ(usage->GetItem(0)->Amount(), 92.3);
    EXPECT_DOUBLE_EQ(usage->GetItem(2)->Amount(), 75.0);
    EXPECT_EQ(usage->ToString(), Golden("20_list_fee_usage"));

    auto odd = DecodeText<PelcorFeeUseListResponse>(
        "result=000\n|period|amount\n|202401|\n|202402|八十\n|202403|1e2\n");
    // An empty amount and one written in Chinese characters read as zero without losing the row,
    // while exponent notation is accepted, so 1e2 gives 100.
    EXPECT_DOUBLE_EQ(odd.GetItem(0)->Amount(), 0);
    EXPECT_DOUBLE_EQ(odd.GetItem(1)->Amount(), 0);
    EXPECT_DOUBLE_EQ(odd.GetItem(2)->Amount(), 100);
}

TEST(PelcorListResponsesTest, EmptyListsEncodeTheirColumnsAndDecodeEmpty) {
    PelcorFeeUseListResponse usage;
    usage.SetResult(PelcorResultCode::Success);
    // The column header is written even without rows, and so are the empty message and note lines.
    EXPECT_EQ(usage.ToString(), "result=000\ncommand=ListFeeUsageReply\nmessage=\nnote=\n|period|amount\n");
    EXPECT_EQ(DecodeText<PelcorFeeUseListResponse>(usage.ToString()).ItemCount(), 0);

    PelcorNoticeListResponse notices;
    notices.SetResult(PelcorResultCode::Success);
    const std::string text = notices.ToString();
    // Both lists share this one table, which is why a type column tells their rows apart.
    EXPECT_EQ(text,
              "result=000\ncommand=ListNoticesReply\nmessage=\n|id|noticeText1|outcomeText|noticeText3|"
              "noticeText4|type\n");
    auto back = DecodeText<PelcorNoticeListResponse>(text);
    EXPECT_EQ(back.NoticeCount(), 0);
    EXPECT_EQ(back.ZumoraCount(), 0);
    // No list table columns at all.
    EXPECT_EQ(DecodeText<PelcorBillDetailResponse>("result=000\n").ItemCount(), 0);
    EXPECT_EQ(DecodeText<PelcorUpdateCheckResponse>("result=000\n").GroupCount(), 0);
}

// The marker n puts a row into the notices and z into the zumoras. The match is exact, so neither
// a capital N nor an empty marker is taken for a notice.
TEST(PelcorListResponsesTest, NoticeListSplitsRowsByTheirKindMarker) {
    auto reply = DecodeGolden<PelcorNoticeListResponse>("replies/21_list_notices.txt");
    ASSERT_NE(reply, nullptr);
    ASSERT_EQ(reply->NoticeCount(), 2);
    ASSERT_EQ(reply->ZumoraCount(), 1);
    const PelcorNoticeItem& first = reply->GetNotice(0);
    EXPECT_EQ(first.Id(), "N2024001");
    EXPECT_EQ(first.ItemText1(), "春节营业时间调整");
    EXPECT_EQ(first.ItemText2(), "2024-02-01");
    EXPECT_EQ(first.ItemText3(), "营业厅春节期间营业时间调整为九点至十七点");
    EXPECT_EQ(first.ItemText4(), "1");
    EXPECT_EQ(reply->GetZumora(0).Id(), "Z88");
    EXPECT_EQ(reply->GetZumora(0).ItemText4(), "hot");
    EXPECT_EQ(reply->Describe(), "Command=ListNoticesReply;Result=Success;Notices=2 Zumoras=1;");
    EXPECT_EQ(GoldenNotices().ToString(), Golden("21_list_notices"));

    // Unknown markers are dropped; duplicates in a reply are all kept.
    auto mixed = DecodeText<PelcorNoticeListResponse>(
        "result=000\n|id|type|noticeText1\n|A|n|one\n|A|n|again\n|B|x|dropped\n|C||dropped\n|D|N|dropped\n|E|"
        "z|\n");
    // Both rows named A stay, B, C and D fall out because of their markers, and E remains as a
    // zumora although its text is empty.
    ASSERT_EQ(mixed.NoticeCount(), 2);
    EXPECT_EQ(mixed.GetNotice(1).ItemText1(), "again");
    ASSERT_EQ(mixed.ZumoraCount(), 1);
    EXPECT_EQ(mixed.GetZumora(0).Id(), "E");
}

// Adding by hand is stricter than decoding: a second notice with the same identifier is ignored
// without an error and the first one stays. Identifiers differ by case, so A and a are two
// notices.
TEST(PelcorListResponsesTest, NoticeListRefusesDuplicatesAndIndexesOutsideItsLists) {
    PelcorNoticeListResponse reply;
    reply.AddNotice(Notice("A", "first", "", "", ""));
    reply.AddNotice(Notice("A", "second", "", "", ""));
    reply.AddNotice(Notice("a", "other", "", "", ""));
    reply.AddZumora(Notice("A", "zumora", "", "", ""));  // each list has its own identifiers
    ASSERT_EQ(reply.NoticeCount(), 2);
    EXPECT_EQ(reply.GetNotice(0).ItemText1(), "first");
    EXPECT_EQ(reply.ZumoraCount(), 1);

    // With two notices the valid indexes are 0 and 1. Here one past the end throws just like a
    // negative index, unlike GetItem of the other lists, which returns null there.
    for (int index : {2, -1}) {
        try {
            reply.GetNotice(index);
            // Reached only when GetNotice returns instead of throwing, and then names the index
            // that was accepted.
            ADD_FAILURE() << index;
        } catch (const std::runtime_error& error) {
            // The prefix is made a std::string so that contents are compared and not pointers; the
            // index follows it, as 2 or -1.
            EXPECT_EQ(error.what(), std::string(texts::kNoticeIndex) + std::to_string(index));
        }
    }
    EXPECT_THROW(reply.GetZumora(1), std::runtime_error);
}

TEST(PelcorListResponsesTest, XmlNoticeReplyDecodesAndEncodesLikeItsGolden) {
    const auto golden = ReadBytes(TestData("xml/21_list_notices_reply.xml"));
    auto reply = DecodeReply(golden);
    // The cast gives null both for a null reply and for one of another type, so the single ASSERT
    // below covers both.
    auto* notices = dynamic_cast<PelcorNoticeListResponse*>(reply.get());
    ASSERT_NE(notices, nullptr);
    ASSERT_EQ(notices->NoticeCount(), 1);
    // The value holds a vertical bar, the character that separates cells in the compact text, and
    // has to arrive in one piece.
    EXPECT_EQ(notices->GetNotice(0).ItemText1(), "话费|流量双重优惠");
    EXPECT_EQ(notices->GetNotice(0).ItemText3(), "充值满100元赠送1GB流量 & 10元话费");
    ASSERT_EQ(notices->ZumoraCount(), 1);
    EXPECT_EQ(notices->GetZumora(0).ItemText3(), "");

    PelcorNoticeListResponse built;
    built.SetResult(PelcorResultCode::Success);
    built.AddNotice(notices->GetNotice(0));
    built.AddZumora(notices->GetZumora(0));
    // With a bar inside a cell the compact text is ruled out, so ToBytes produces XML, which must
    // equal the golden bytes.
    EXPECT_FALSE(built.CanUseTextForm());
    EXPECT_EQ(AsString(built.ToBytes()), AsString(golden));
}

TEST(PelcorListResponsesTest, NoticeListsExportAsListFiles) {
    platform::TempFolder folder;
    const std::string noticePath = (folder.Path() / "notices.xml").string();
    const std::string zumoraPath = (folder.Path() / "zumoras.xml").string();
    // An existing file at the target makes the save replace old content and an old file mode, not
    // just create a new file.
    WriteFile(noticePath, "an older list");
    auto reply = DecodeGolden<PelcorNoticeListResponse>("replies/21_list_notices.txt");
    ASSERT_NE(reply, nullptr);
    reply->SaveNoticeList(noticePath);
    reply->SaveZumoraList(zumoraPath);
    EXPECT_EQ(ReadFile(noticePath), ReadFile(TestData("xml/notice_list_export.xml")));
    EXPECT_EQ(ReadFile(zumoraPath), ReadFile(TestData("xml/zumora_list_export.xml")));
    // Mode 0600 lets the owner read and write and gives group and others nothing.
    EXPECT_EQ(testsupport::FileMode(noticePath), 0600u) << "also over an older file that others could read";
    EXPECT_EQ(testsupport::FileMode(zumoraPath), 0600u);
    // Written through a temporary file that is gone afterwards.
    int files = 0;
    // Counts whatever is in the folder, so a leftover temporary file would raise the count above
    // the two lists.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) ++files;
    EXPECT_EQ(files, 2);

    // Readers of the list files get the list name and the rows.
    net::NetXmlMessage file;
    file.FromFile(noticePath);
    EXPECT_EQ(file.GetField(keys::kId), codes::kNoticeListName);
    ASSERT_EQ(file.GetListRowCount(), 2);
    // Rows are numbered from 1 in this call: row 2 is the second and last notice.
    EXPECT_EQ(file.GetListValue(2, columns::kExportId), "N2024002");

    // An empty list exports a list file without rows; a folder that does not exist fails.
    PelcorNoticeListResponse empty;
    // The target still holds the one zumora saved earlier, so reading no rows back also shows that
    // the old list was replaced.
    empty.SaveZumoraList(zumoraPath);
    // Starting from a fresh message keeps the fields and rows of the notice file out of the second
    // read.
    file = net::NetXmlMessage();
    file.FromFile(zumoraPath);
    EXPECT_EQ(file.GetField(keys::kId), codes::kZumoraListName);
    EXPECT_EQ(file.GetListRowCount(), 0);
    EXPECT_EQ(file.GetListColumnCount(), 5);
    // Saving does not create the parent folder, so the caller has to provide it.
    EXPECT_THROW(reply->SaveNoticeList((folder.Path() / "missing" / "notices.xml").string()), IOException);
}

}  // namespace
}  // namespace kavrin::pova::pelcor
