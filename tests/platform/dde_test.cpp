/*
 * Runs a DDE client against servers registered in the same process. setLink finds a server by
 * service and topic, executeMacro hands it the text as code page 1250 bytes, and the handler's
 * bool comes back as the result. The link attempts and the texts sent are then compared with the
 * transcript of the test's scope.
 */
#include "platform/codepage.h"
#include "platform/dde.h"
#include "platform/seamtestscope.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Received
{
    QByteArray text;
    bool wait = false;
};

} // namespace

TEST(Dde, ARegisteredServerGetsTheTextInCp1250)
{
    SeamTestScope seam;
    std::vector<Received> received;
    // Declared after the vector its handler fills by reference, so at the end of the test the
    // registration is destroyed first.
    const Registration server = DdeServers::instance().registerServer(
        "Ustn", "keyin", [&](const QByteArray& text, bool wait) {
            received.push_back({text, wait});
            return true;
        });

    DdeClientConversation conversation;
    ASSERT_TRUE(conversation.setLink("USTN", "KEYIN")) << "names in any case";
    EXPECT_TRUE(conversation.executeMacro(QStringLiteral("lv=Żółw_ęś;place line"), true));
    EXPECT_TRUE(conversation.executeMacro(QStringLiteral("co=€ я"), false));

    ASSERT_EQ(received.size(), 2u);
    // AF F3 B3 are the letters Żół and EA 9C are ęś; the ASCII between them is unchanged.
    EXPECT_EQ(received[0].text, QByteArray("lv=\xAF\xF3\xB3w_\xEA\x9C;place line"));
    EXPECT_TRUE(received[0].wait);
    EXPECT_EQ(received[1].text, QByteArray("co=\x80 ?")) << "outside the code page: ?";
    EXPECT_FALSE(received[1].wait);
    EXPECT_EQ(seam.transcript().texts(SeamChannel::Dde),
              QStringList({QStringLiteral("lv=Żółw_ęś;place line"), QStringLiteral("co=€ ?")}))
        << "the transcript shows what the server got";
}

TEST(Dde, LinksOnlyToServersThatAnswer)
{
    SeamTestScope seam;
    DdeClientConversation conversation;
    EXPECT_FALSE(conversation.setLink("AutoCAD.R14.DDE", "SYSTEM"));
    EXPECT_FALSE(conversation.isLinked());
    EXPECT_FALSE(conversation.executeMacro("(princ)", false)) << "nothing to send to";

    // The handler reads this flag by reference, so one registered server can first refuse and then
    // accept.
    bool accept = false;
    Registration server = DdeServers::instance().registerServer(
        "AutoCAD.R14.DDE", "SYSTEM", [&](const QByteArray&, bool) { return accept; });
    ASSERT_TRUE(conversation.setLink("AutoCAD.R14.DDE", "SYSTEM"));
    EXPECT_FALSE(conversation.executeMacro("(princ)", false)) << "the server refused";
    accept = true;
    EXPECT_TRUE(conversation.executeMacro("(princ)", false));

    // Revoking must reach a conversation that is already open: it loses its link without calling
    // close().
    server.revoke();
    EXPECT_FALSE(conversation.isLinked()) << "the server went away";
    EXPECT_FALSE(conversation.executeMacro("(princ)", false));

    // An exception from a handler has to end inside executeMacro and reach the client as a plain
    // false.
    const Registration throwing =
        DdeServers::instance().registerServer("Ustn", "keyin", [](const QByteArray&, bool) -> bool {
            throw std::runtime_error("awaria");
        });
    ASSERT_TRUE(conversation.setLink("Ustn", "keyin"));
    EXPECT_FALSE(conversation.executeMacro("x", false)) << "a failing server took nothing";
    conversation.close();
    EXPECT_FALSE(conversation.isLinked());

    // Three setLink calls, three entries: the first attempt is recorded too, although no server
    // answered it.
    EXPECT_EQ(seam.transcript().texts(SeamChannel::DdeLink),
              QStringList({"AutoCAD.R14.DDE|SYSTEM", "AutoCAD.R14.DDE|SYSTEM", "Ustn|keyin"}));
}
