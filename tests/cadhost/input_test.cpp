#include "cadhost/drawing/drawing.h"
#include "cadhost/input/scripteduser.h"

#include <gtest/gtest.h>

using namespace cadhost;

// Queues eight answers and makes eight requests, so each request below has to stay in step with
// its place in the chain; one left out would shift all later answers.
TEST(ScriptedUser, AnswersInOrderAndRecordsEveryPrompt)
{
    Drawing d;
    const Handle line = d.add(Entity::line({0, 0, 0}, {10, 0, 0}));
    ScriptedUser user;
    user.point({1, 2, 0})
        .type("@10,0")
        .type("Zamknij")
        .pick(line, {5, 0, 0})
        .point({5, 0.01, 0})
        .type("  ulica Długa  ")
        .enter()
        .escape();

    EXPECT_EQ(user.getPoint("Od punktu:").point, (Point3{1, 2, 0}));
    // With the base point (1,2,0), the typed @10,0 gives 1+10 and 2+0, that is (11,2,0).
    const InputAnswer relative = user.getPoint("Do punktu:", Point3{1, 2, 0});
    EXPECT_EQ(relative.status, InputStatus::Point);
    EXPECT_EQ(relative.point, (Point3{11, 2, 0})) << "@ is relative to the base point";
    // The typed word is among the keywords passed, so it comes back as text although the prompt
    // asks for a point.
    const InputAnswer keyword = user.getPoint("Do punktu [Zamknij]:", Point3{}, {"Zamknij"});
    EXPECT_EQ(keyword.status, InputStatus::Text);
    EXPECT_EQ(keyword.text, "Zamknij");
    const InputAnswer picked = user.getEntity("Wskaż obiekt:", d);
    EXPECT_EQ(picked.status, InputStatus::Entity);
    EXPECT_EQ(picked.entity, line);
    EXPECT_EQ(picked.point, (Point3{5, 0, 0}));
    // The queued point (5, 0.01, 0) lies 0.01 off the line, so picking has to allow a small
    // distance.
    EXPECT_EQ(user.getEntity("Wskaż obiekt:", d).entity, line) << "a point answer picks there";
    EXPECT_EQ(user.getText("Tekst:", true).text, "  ulica Długa  ") << "blanks kept when allowed";
    EXPECT_EQ(user.getText("Tekst:").status, InputStatus::Enter);
    EXPECT_EQ(user.getCorner("Drugi narożnik:", {}).status, InputStatus::Cancel);
    EXPECT_EQ(user.pending(), 0);

    EXPECT_EQ(user.prompts().size(), 8);
    EXPECT_EQ(user.prompts().front(), "Od punktu:");
    // Index 7 is the last request, the one answered by Esc: cancelled requests are recorded too.
    EXPECT_EQ(user.asked()[7].request.kind, InputKind::Corner);
    EXPECT_TRUE(user.failures().isEmpty());
    user.message("Polecenie anulowane");
    EXPECT_EQ(user.messages(), QStringList{"Polecenie anulowane"});
}

// Every mismatch must give Cancel to the caller and the same text to both the failure handler and
// failures().
TEST(ScriptedUser, StrictModeFailsNamingTheUnexpectedPrompt)
{
    Drawing d;
    struct Case
    {
        const char* what;
        // script fills the queue before request asks its single question.
        std::function<void(ScriptedUser&)> script;
        std::function<InputAnswer(ScriptedUser&)> request;
        const char* failure;
    };
    const Case cases[] = {
        {"nothing queued", [](ScriptedUser&) {},
         [](ScriptedUser& u) { return u.getPoint("Określ punkt:"); },
         "unexpected prompt: \"Określ punkt:\""},
        {"a point for a text", [](ScriptedUser& u) { u.point({}); },
         [](ScriptedUser& u) { return u.getText("Wpisz tekst:"); },
         "a point for a text prompt: \"Wpisz tekst:\""},
        {"a pick for a point", [](ScriptedUser& u) { u.pick(1, {}); },
         [](ScriptedUser& u) { return u.getPoint("Określ punkt:"); },
         "an entity for a prompt that wants none: \"Określ punkt:\""},
        {"another prompt than expected", [](ScriptedUser& u) { u.expecting("narożnik").point({}); },
         [](ScriptedUser& u) { return u.getPoint("Określ punkt:"); },
         "prompt without \"narożnik\": \"Określ punkt:\""},
    };
    for (const Case& c : cases) {
        ScriptedUser user;
        user.setStrict(true);
        QStringList reported;
        user.setFailureHandler([&](const QString& m) { reported << m; });
        c.script(user);
        EXPECT_EQ(c.request(user).status, InputStatus::Cancel) << c.what;
        EXPECT_EQ(reported, QStringList{QString::fromUtf8(c.failure)}) << c.what;
        EXPECT_EQ(user.failures(), reported) << c.what;
    }

    ScriptedUser lenient;
    EXPECT_EQ(lenient.getPoint("Określ punkt:").status, InputStatus::Cancel);
    EXPECT_TRUE(lenient.failures().isEmpty()) << "outside strict mode an empty queue is Esc";
    // expecting compares by substring: the word occurs within the longer corner prompt, so the
    // point is handed out.
    lenient.expecting("narożnik").point({3, 3, 0});
    EXPECT_EQ(lenient.getCorner("Przeciwległy narożnik:", {}).point, (Point3{3, 3, 0}));
}
