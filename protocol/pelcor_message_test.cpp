/*
 * Exercises the rules that requests and responses share: which replies can be decoded, when
 * properties and encoded text are exchanged, and how descriptions are put together. Plain
 * responses stand for the base behaviour, and a few operation classes show how their own fields
 * follow it. Properties cross over once in each direction, so tests that need another state start
 * with a new message or change only what Describe shows, which reads the properties directly.
 */
#include "protocol/pelcor_message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "protocol/pelcor_codec.h"
#include "protocol/pelcor_constants.h"
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"
#include "protocol/protocol_test_support.h"
#include "protocol/texts.h"

namespace kavrin::pova::pelcor {
namespace {

using namespace kavrin::pova::pelcor::testing;

// Each closed segment ends in one separator, so this counts segments as long as the values hold no
// separator themselves.
int Separators(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), labels::kSeparator));
}

TEST(PelcorMessageTest, NewResponseIsNotSetAndEncodesTheNotSetCode) {
    PelcorResponse response;
    EXPECT_EQ(response.Result(), PelcorResultCode::NotSet);
    EXPECT_EQ(response.CommandName(), "");
    // The state before any result is set has a wire code of its own, three dashes, so encoding an
    // untouched response does not fail.
    EXPECT_EQ(response.ToString(), "result=---\ncommand=\nmessage=\n");
}

TEST(PelcorMessageTest, GenericReplyReadsTheBaseFieldsInAnyOrder) {
    PelcorResponse reply;
    // The result stands last here and an unknown key stands in between; fields are found by key,
    // so neither matters.
    reply.FromText("message=稍后再试\nextra=ignored\ncommand=QueryFeeInfoReply\nresult=004\n");
    EXPECT_EQ(reply.Result(), PelcorResultCode::Error4);
    EXPECT_EQ(reply.CommandName(), "QueryFeeInfoReply");
    EXPECT_EQ(reply.MessageText(), "稍后再试");
}

TEST(PelcorMessageTest, ReplyWithoutAValidResultCannotBeDecodedAndKeepsItsValues) {
    // The cases are a missing result, an empty one, a code of two digits and a valid code with a
    // trailing space. Codes are matched as exact text, without trimming.
    for (std::string_view text :
         {"command=StartupCheckReply\nmessage=m\n", "result=\ncommand=X\n", "result=11\n", "result=000 \n"}) {
        SCOPED_TRACE(text);
        PelcorResponse reply;
        reply.SetCommandName("before");
        reply.SetMessageText("kept");
        // The result is the first entry of the field table, so the error comes before command and
        // message are read, even where the text supplies them.
        EXPECT_THROW(reply.FromText(text), std::runtime_error);
        EXPECT_EQ(reply.CommandName(), "before");
        EXPECT_EQ(reply.MessageText(), "kept");
        EXPECT_EQ(reply.Result(), PelcorResultCode::NotSet);
    }
}

TEST(PelcorMessageTest, ReplyWithoutCommandDecodesButHasNoTypedResponse) {
    const auto body = BytesOf("result=000\nmessage=ok\n");
    PelcorResponse reply;
    reply.FromBytes(body);
    EXPECT_EQ(reply.Result(), PelcorResultCode::Success);
    EXPECT_EQ(reply.CommandName(), "");
    // The typed class is chosen by command name, so a reply can be valid as a generic one and
    // still fail here.
    EXPECT_THROW(PelcorCodec::CreateResponse(reply, body), std::runtime_error);
}

TEST(PelcorMessageTest, ResultOutsideTheTableFailsTheEncoding) {
    PelcorResponse response;
    response.SetResult(static_cast<PelcorResultCode>(11));
    EXPECT_THROW(response.ToString(), std::runtime_error);
}

TEST(PelcorMessageTest, PropertiesReachTheTablesOnlyAtTheFirstEncoding) {
    PelcorFeeInfoRequest request;
    request.SetUserNumber("13800000000");
    const std::string first = request.ToString();
    EXPECT_EQ(first, "command=QueryFeeInfo\ndevice=\nuserNumber=13800000000\n");
    // The device was written as empty by the first encoding; this change alters the property but
    // not the text.
    request.SetDeviceId("late");
    EXPECT_EQ(request.ToString(), first);
    EXPECT_EQ(AsString(request.ToBytes()), first);
}

TEST(PelcorMessageTest, PropertiesComeFromTheFirstDecodingOnly) {
    PelcorStartupCheckResponse reply;
    reply.FromText("result=000\ncommand=StartupCheckReply\nlatestVersion=1.0\n");
    // The second text is accepted without an error, yet result and version stay those of the
    // first. A new object is needed for each reply.
    reply.FromText("result=003\ncommand=Other\nlatestVersion=9.9\n");
    EXPECT_EQ(reply.Result(), PelcorResultCode::Success);
    EXPECT_EQ(reply.LatestVersion(), "1.0");
}

TEST(PelcorMessageTest, DescriptionsHaveOneSegmentPerClassLevel) {
    PelcorResponse bare;
    bare.SetCommandName("QueryPointsReply");
    bare.SetResult(PelcorResultCode::Success);
    EXPECT_EQ(bare.Describe(), "Command=QueryPointsReply;Result=Success;");
    EXPECT_EQ(Separators(bare.Describe()), 2);
    bare.SetMessageText("欢迎");
    EXPECT_EQ(bare.Describe(), "Command=QueryPointsReply;Result=Success;Message=欢迎;");
    EXPECT_EQ(Separators(bare.Describe()), 3);
    // Describing tolerates a value outside the table and prints its number, whereas encoding such
    // a value throws.
    bare.SetResult(static_cast<PelcorResultCode>(42));
    EXPECT_EQ(bare.Describe(), "Command=QueryPointsReply;Result=42;Message=欢迎;");

    PelcorHallQueueRequest request;
    request.SetDeviceId("DEV-0001");
    request.SetUserNumber("13800000000");
    request.SetHallId("H017");
    EXPECT_EQ(request.Describe(),
              "Command=QueryHallQueue Device=DEV-0001;UserNumber=13800000000 HallId=H017;");

    PelcorPackageInfoResponse package;
    package.SetResult(PelcorResultCode::Success);
    package.SetPackageCount1(1);
    package.SetPackageCount2(2);
    package.SetPackageAmount1(1.5);
    package.SetPackageAmount2(0.25);
    // The pairs follow the class's own display order and not the numbers in their names. Unset
    // texts and counts are still listed, as empty and 0.
    EXPECT_EQ(package.Describe(),
              "Command=QueryPackageInfoReply;Result=Success;PackageText1= PackageCount2=2 PackageCount1=1 "
              "PackageText2= PackageCount3=0 PackageCount4=0 PackageText3= PackageAmount2=0.25 "
              "PackageAmount1=1.5;");
}

TEST(PelcorMessageTest, PasswordsNeverReachADescription) {
    PelcorClientLoginRequest login;
    login.SetUserNumber("13800000000");
    login.SetPassword("s3cret");
    login.SetLoginOption(true);
    const std::string text = login.Describe();
    // The login mode was not set, so its default appears as Primary; the password is replaced by
    // the mask while the other values are shown as they are.
    EXPECT_EQ(text, "Command=ClientLogin Device=;UserNumber=13800000000 Password=" +
                        std::string(labels::kPasswordMask) + " LoginMode=Primary LoginOption=True;");
    EXPECT_EQ(text.find("s3cret"), std::string::npos);

    PelcorPopedomConfirmRequest confirm;
    confirm.SetPassword("246810");
    // Looks just for the secret, so it does not depend on how the rest of this description is laid
    // out.
    EXPECT_EQ(confirm.Describe().find("246810"), std::string::npos);
}

}  // namespace
}  // namespace kavrin::pova::pelcor
