/*
 * Checks how typed text is cut into answers and how each answer is read against the prompt that
 * waits for it. TypedInput gives the text back piece by piece as words, Lisp expressions and
 * cancels; keywords and angles are read from single words, and readTyped and readToken turn a word
 * or a token into a reply. The drawing goes along with the angles and prompts because its settings
 * and entities change what the same text means.
 */
#include "cadhost/acad/prompt.h"
#include "cadhost/acad/typedinput.h"
#include "cadhost/drawing/drawing.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace cadhost;

namespace {

// Everything the text gives, as "W:word", "L:lisp" and "C" (cancel); what stays behind last.
QStringList pieces(const QString& text, bool allowSpaces = false)
{
    TypedInput input;
    input.append(text);
    QStringList out;
    // take gives nothing both when the text is used up and when the rest is unfinished, so what
    // stays behind is looked at after the loop.
    while (const auto piece = input.take(allowSpaces, true)) {
        switch (piece->kind) {
        case TypedInput::Piece::Kind::Word: out << "W:" + piece->text; break;
        case TypedInput::Piece::Kind::Lisp: out << "L:" + piece->text; break;
        case TypedInput::Piece::Kind::Cancel: out << "C"; break;
        }
    }
    if (!input.isEmpty()) {
        out << "rest:" + input.pending();
    }
    return out;
}

} // namespace

TEST(TypedInput, SplitsWordsLispAndCancelsAsTheCommandLineReadsThem)
{
    struct Case
    {
        QString text;
        bool allowSpaces;
        QStringList expected;
    };
    // In the first row one Enter ends "1,1" and the second is an empty word of its own, while \r\n
    // in the next row counts as one end. The Enter or space after a closed expression adds no
    // empty word, and a cancel drops the word begun before it.
    const Case cases[] = {
        {"_LINE 0,0 1,1\r\r", false, {"W:_LINE", "W:0,0", "W:1,1", "W:"}},
        {"a\r\nb\n", false, {"W:a", "W:b"}},
        {"\"Drogi 1\"\r_s\r", false, {"W:\"Drogi 1\"", "W:_s"}},
        {"Ala ma kota\r", true, {"W:Ala ma kota"}},
        {"(command)\r_-layer\r", false, {"L:(command)", "W:_-layer"}},
        {"(setq s \"a ) b\" ; komentarz )\n x)\r",
         false,
         {"L:(setq s \"a ) b\" ; komentarz )\n x)"}},
        {"(setq s \"\\\"(\")\r", false, {"L:(setq s \"\\\"(\")"}},
        {"(a)(b) ", false, {"L:(a)", "L:(b)"}},
        {"\x1b_POINT\r", false, {"C", "W:_POINT"}},
        {"^C^C_LINE ", false, {"C", "C", "W:_LINE"}},
        {"_PLI\x1bNE ", false, {"C", "W:NE"}},
        {"_POINT 1,", false, {"W:_POINT", "rest:1,"}},
        {"(load\"x\")", false, {"rest:(load\"x\")"}}, // waits for Enter
        {"(setq a (", false, {"rest:(setq a ("}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pieces(c.text, c.allowSpaces), c.expected) << c.text.toStdString();
    }
}

TEST(TypedInput, AnUnclosedExpressionIsTakenOutWhole)
{
    TypedInput input;
    input.append("(setq a \"x)\r_LINE\r");
    EXPECT_FALSE(input.take(false, true)) << "the string swallows the rest";
    EXPECT_EQ(input.takeUnfinishedLisp(), "(setq a \"x)\r_LINE\r");
    EXPECT_TRUE(input.isEmpty());
}

TEST(PromptKeywords, GlobalNamesAfterUnderscoreLocalNamesOtherwise)
{
    // The capitals set the shortest form: "_s" is Scale, since STyle needs at least "st". An
    // underscore shuts out local names, so "_skala" finds nothing, while a plain word may be
    // either name, as "c" for Center shows.
    const std::vector<Keyword> mline = {
        {"Justification", "Justowanie"}, {"Scale", "Skala"}, {"STyle", "STyl"}};
    const std::vector<Keyword> pedit = {{"Edit", "Edycja"}, {"eXit", "wyjdź"}};
    const std::vector<Keyword> zoom = {{"Center", "Środek"}, {"Previous", "Poprzedni"}};
    struct Case
    {
        const std::vector<Keyword>& keywords;
        const char* token;
        const char* expected;
    };
    const Case cases[] = {
        {mline, "_s", "Scale"},         {mline, "_st", "STyle"}, {mline, "_sty", "STyle"},
        {mline, "_j", "Justification"}, {mline, "ST", "STyle"},  {mline, "_skala", ""},
        {mline, "skala", "Scale"},      {pedit, "_X", "eXit"},   {pedit, "exit", "eXit"},
        {pedit, "_e", "Edit"},          {pedit, "_ex", "eXit"},  {zoom, "c", "Center"},
        {zoom, "p", "Previous"},        {zoom, "_q", ""},        {zoom, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchKeyword(c.keywords, QString::fromUtf8(c.token)),
                  QString::fromUtf8(c.expected))
            << c.token;
    }
}

TEST(PromptReading, AnglesFollowTheDrawingsUnitsBaseAndDirection)
{
    Drawing d;
    const double degree = std::numbers::pi / 180.0;
    EXPECT_NEAR(*readAngle("30", d), 30 * degree, 1e-12);
    EXPECT_NEAR(*readAngle("330.000000d", d), 330 * degree, 1e-12);
    EXPECT_NEAR(*readAngle("30d30'", d), 30.5 * degree, 1e-12);
    // A suffix overrides the drawing's unit: 100 grads are 90 degrees.
    EXPECT_NEAR(*readAngle("100g", d), std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(*readAngle("1.5r", d), 1.5, 1e-12);
    EXPECT_FALSE(readAngle("trzydzieści", d));

    // Zero now points north and angles grow clockwise, so 100 grads turn from north to east, which
    // is 0. The suffix in "-90d" changes only the unit: minus 90 clockwise goes from north to
    // west, which is pi.
    d.setVariable("AUNITS", qint64(2));
    d.setVariable("ANGBASE", std::numbers::pi / 2);
    d.setVariable("ANGDIR", qint64(1));
    EXPECT_NEAR(*readAngle("100", d), 0.0, 1e-12) << "grads, from north, clockwise";
    EXPECT_NEAR(*readAngle("-90d", d), std::numbers::pi, 1e-12);
}

TEST(PromptReading, AnswersAreCheckedAgainstWhatThePromptExpects)
{
    Drawing d;
    const Handle line = d.add(Entity::line({0, 0, 0}, {10, 0, 0}));
    QString error;
    const Prompt distance = Prompt::distance("Promień:", Point3{1, 1, 0});
    // From the base point 1,1 to 4,5 is 3 across and 4 up, so 5.
    EXPECT_EQ(readTyped(distance, "4,5", d, &error)->number, 5.0) << "a point at that distance";
    EXPECT_EQ(readTyped(distance, "2.5", d, &error)->number, 2.5);
    EXPECT_FALSE(readTyped(distance, "2,5x", d, &error));
    EXPECT_FALSE(error.isEmpty());

    const Prompt pick = Prompt::entity("Wybierz obiekt:");
    // The point 5,0 lies on the line from 0,0 to 10,0.
    EXPECT_EQ(readTyped(pick, "5,0", d, &error)->entity, line) << "a typed point picks there";
    EXPECT_EQ(readToken(pick, CommandToken::entityName(line), d, &error)->entity, line);
    EXPECT_FALSE(readToken(pick, CommandToken::entityName(line + 100), d, &error));
    EXPECT_EQ(readToken(pick, CommandToken::selectionSet({line}), d, &error)->type,
              Reply::Type::Selection);

    const Prompt point = Prompt::point("Punkt:", {}, Point3{1, 1, 0});
    // The @ counts from the prompt's base point: 1,1 plus 2,3 is 3,4.
    EXPECT_EQ(readTyped(point, "@2,3", d, &error)->point, (Point3{3, 4, 0}));
    EXPECT_FALSE(readToken(point, CommandToken::entityName(line), d, &error));
    // A name loses its surrounding quotes; a whole line of text keeps them.
    EXPECT_EQ(readTyped(Prompt::name("Nazwa:"), "\"a b\"", d, &error)->text, "a b");
    EXPECT_EQ(readTyped(Prompt::line("Tekst:"), "\"a b\"", d, &error)->text, "\"a b\"");
    EXPECT_EQ(readTyped(Prompt::integer("Ile:"), "", d, &error)->type, Reply::Type::Enter);
    EXPECT_FALSE(readTyped(Prompt::integer("Ile:"), "1.5", d, &error));
}
