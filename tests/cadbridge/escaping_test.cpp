/*
 * Checks how text is escaped or refused before it goes into LISP, Basic, a key-in or a command
 * line. The first tests compare exact spellings. The later ones send difficult names through the
 * simulated CAD's own LISP and Basic and expect each name back unchanged, with the drawing intact.
 * Both halves are needed: a spelling can look right and still be read differently by the CAD.
 */
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/commands/answermacro.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/commands/lisp.h"
#include "cadhost/acad/acadlisp.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/lisp/interpreter.h"
#include "cadhost/lisp/reader.h"
#include "cadhost/lisp/symbols.h"
#include "tests/cadbridge/cadfixture.h"
#include "tests/support/hostilenames.h"

#include <QRegularExpression>

#include <optional>

namespace {

// Three tests below go through this list: the LISP reader, the LISP interpreter and Basic. A name
// added to it is therefore tried in all of them.
const QStringList& kHostileNames = HostileNames();

// In the table of cases an absent value means that the function refuses the text.
std::optional<QString> none()
{
    return std::nullopt;
}

} // namespace

TEST(Escaping, LispStringsEscapeBackslashesQuotesAndControlCharacters)
{
    EXPECT_EQ(vkLispString("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(vkLispString("C:\\temp\\x.lsp"), "\"C:\\\\temp\\\\x.lsp\"");
    EXPECT_EQ(vkLispString("a\rb\nc\td"), "\"a\\rb\\nc\\td\"");
    // Character 27 has the short form \e, while character 1 has none and is written as three octal
    // digits.
    EXPECT_EQ(vkLispString(QString("e") + QChar(27) + QChar(1)), "\"e\\e\\001\"");
    EXPECT_EQ(vkLispString(""), "\"\"");
}

TEST(Escaping, TheCadsLispReaderReadsEveryEscapedNameBackAsItWas)
{
    cadhost::lisp::SymbolTable symbols;
    for (const QString& name : kHostileNames) {
        const cadhost::lisp::ReadResult read =
            cadhost::lisp::readExpressions(vkLispString(name), symbols);
        ASSERT_TRUE(read.ok()) << name.toStdString() << ": " << read.error.toStdString();
        // A quote that ended the string too early would leave the rest as further forms or as a
        // reading error.
        ASSERT_EQ(read.forms.size(), 1u) << "one string, nothing after it";
        ASSERT_TRUE(read.forms[0].isString());
        EXPECT_EQ(read.forms[0].stringValue(), name);
    }
}

TEST(Escaping, BasicStringsDoubleTheirQuotesAndJoinControlCharactersIn)
{
    // Basic has no backslash escapes, so the path stays as it is and only quotes are doubled.
    EXPECT_EQ(vkBasicString("C:\\temp\\a.tmp"), "\"C:\\temp\\a.tmp\"");
    EXPECT_EQ(vkBasicString("say \"hi\""), "\"say \"\"hi\"\"\"");
    // Control characters cannot stand inside a Basic literal, so it is closed and Chr$ joined in.
    // Two in a row leave an empty literal between them.
    EXPECT_EQ(vkBasicString("a\r\nb"), "\"a\" & Chr$(13) & \"\" & Chr$(10) & \"b\"");
}

TEST(Escaping, KeyinsAndCommandLinesRefuseWhatWouldEndThemOrQuoteNamesWithBlanks)
{
    struct Case
    {
        const char* text;
        std::optional<QString> keyinArgument;
        std::optional<QString> keyinPath;
        std::optional<QString> commandLineName;
    };
    // A semicolon separates key-ins, so only the command line accepts it. Paired quotes pass in a
    // key-in argument, but a path is itself wrapped in quotes and refuses any inside. The command
    // line adds quotes only where a name has a blank.
    const std::vector<Case> cases = {
        {"Drogi", "Drogi", "\"Drogi\"", "Drogi"},
        {"Drogi gminne", "Drogi gminne", "\"Drogi gminne\"", "\"Drogi gminne\""},
        {"a;co=3", none(), none(), "a;co=3"},
        {"a\rb", none(), none(), none()},
        {"a\nb", none(), none(), none()},
        {"say \"x\"", "say \"x\"", none(), none()},
        // A quote without its pair would take the key-ins after it into one quoted stretch.
        {"P\"1", none(), none(), none()},
        {"a\"b\"c\"", none(), none(), none()},
        {"C:\\Program Files\\x.bas", "C:\\Program Files\\x.bas", "\"C:\\Program Files\\x.bas\"",
         "\"C:\\Program Files\\x.bas\""},
        // What the command line reads as syntax at the start of an answer, plain elsewhere.
        {"(entdel(entlast))", "(entdel(entlast))", "\"(entdel(entlast))\"", none()},
        {"!kasuj", "!kasuj", "\"!kasuj\"", none()},
        {"'_ERASE", "'_ERASE", "\"'_ERASE\"", none()},
        {"^C_ERASE", "^C_ERASE", "\"^C_ERASE\"", none()},
        {"x(1)!'^", "x(1)!'^", "\"x(1)!'^\"", "x(1)!'^"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(vkKeyinArgument(text), c.keyinArgument) << c.text;
        EXPECT_EQ(vkKeyinPath(text), c.keyinPath) << c.text;
        EXPECT_EQ(vkCommandLineName(text), c.commandLineName) << c.text;
        // A refusal the person is told about says why.
        EXPECT_EQ(vkKeyinRefusal(text).isEmpty(), c.keyinArgument.has_value()) << c.text;
        // A name with a blank may be answered by quoting it, so the two command line functions are
        // compared only on texts without one.
        if (!text.contains(u' '))
            EXPECT_EQ(vkCommandLineRefusal(text).isEmpty(), c.commandLineName.has_value()) << c.text;
    }
    EXPECT_EQ(vkCommandLineQuoted("a!b"), "\"a!b\"");
}

using EscapingInTheCad = CadBridgeTest;

TEST_F(EscapingInTheCad, HostileNamesReachTheCadsLispAsTheyAreAndRunNothing)
{
    startAcad(cadhost::AcadIdentity::autoCad(19));
    attachAs(CadKind::Acad);
    // This line is the witness: a name that ran as code and erased something would change the
    // count checked at the end.
    acad->activeDrawing()->add(cadhost::Entity::line({0, 0, 0}, {1, 1, 0}));
    cadhost::lisp::Interpreter& lisp = acad->lisp().interpreter(*acad->activeDrawing());

    for (const QString& name : kHostileNames) {
        EXPECT_EQ(vkEvalLisp("(setq name " + vkLispString(name) + ")"), vkDone);
        // LISP symbols ignore case and are held in capitals, so the variable set as name is looked
        // up as NAME.
        const auto value = lisp.variable("NAME");
        ASSERT_TRUE(value && value->isString()) << name.toStdString();
        EXPECT_EQ(value->stringValue(), name);
    }
    EXPECT_EQ(acad->activeDrawing()->modelSpace().count(), 1) << "nothing was erased";
}

TEST_F(EscapingInTheCad, HostileNamesReachTheCadsBasicAsTheyAreAndRunNothing)
{
    startUstn(cadhost::UstnIdentity::v8());
    attachAs(CadKind::Ustn);
    ustn->activeDrawing()->add(cadhost::Entity::line({0, 0, 0}, {1, 1, 0}));
    static const QRegularExpression lineEnd(QStringLiteral("\r?\n"));

    for (const QString& name : kHostileNames) {
        SCOPED_TRACE(name.toStdString());
        // The macro prints the name to its answer file, and the bridge returns that file as a list
        // of lines.
        const std::optional<QStringList> answer =
            vkRunAnswerMacro({}, {QStringLiteral("Print #1, ") + vkBasicString(name)});
        ASSERT_TRUE(answer) << ustn->macros().back().error.toStdString();
        // A name with a line break comes back as several entries: a, CR LF, b gives a and b. A
        // carriage return alone does not split.
        EXPECT_EQ(*answer, name.split(lineEnd)) << "the answer file's lines";
    }
    EXPECT_EQ(ustn->activeDrawing()->modelSpace().count(), 1) << "nothing was erased";
    // Every command sent must contain MACRO, so no part of a name was typed as a key-in.
    EXPECT_TRUE(commands().filter("MACRO").size() == commands().size())
        << commands().join('|').toStdString();
}
