/*
 * Runs whole Basic macros from their text and checks what they print, what they ask of the host,
 * or the line and message they stop with. Macros expected to succeed mostly go through answer(),
 * which wraps a body in Sub main and reads back the file it printed to; those expected to fail go
 * straight to run(). TestHost plays the CAD and records what reaches it. Host and limits belong to
 * the fixture, so runs within one test share their state, and each test starts anew.
 */
#include "cadhost/basic/basicerror.h"
#include "cadhost/basic/basichost.h"
#include "cadhost/basic/basicinterpreter.h"
#include "tests/support/sandbox.h"

#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <QFile>

using cadhost::basic::MacroHost;
using cadhost::basic::MacroLimits;
using cadhost::basic::MacroResult;
using cadhost::basic::Value;

namespace {

// A CAD of one object "Cad" with the members "count" (read and write) and "name" (read
// only), the call "Send" that keeps its text, and the record type "Pt".
class TestHost : public MacroHost
{
public:
    // Names arrive in lower case however the macro spells them: Cad.count comes as "cad" and
    // "count", and Pt as "pt". A comparison with a capital in it would not match.
    bool hasObject(const QString& o) const override { return o == "cad"; }
    bool hasMember(const QString& o, const QString& m) const override
    {
        return o == "cad" && (m == "count" || m == "name");
    }
    Value member(const QString&, const QString& m) override
    {
        // Every name but count is answered as name, so this relies on hasMember to turn others
        // away.
        return m == "count" ? Value::longValue(count) : Value::text("Rysunek");
    }
    void setMember(const QString&, const QString& m, const Value& v) override
    {
        // An error thrown by the host ends the macro like one of its own: assigning Cad.name gives
        // this text as the message, with the line of the assignment.
        if (m != "count")
            throw cadhost::basic::BasicError(438, "tylko do odczytu");
        count = v.toLong();
    }
    bool hasFunction(const QString& n) const override { return n == "send"; }
    Value call(const QString&, cadhost::basic::Arguments& a) override
    {
        sent << a.at(0).value().toText();
        return Value::longValue(1);
    }
    std::optional<QStringList> recordFields(const QString& t) const override
    {
        if (t == "pt")
            return QStringList{"x", "y"};
        // No value means that there is no such record type, which is what lets a misspelt type in
        // Dim be reported as unknown.
        return std::nullopt;
    }
    void print(const QString& text) override { printed << text; }

    qint64 count = 0;
    QStringList sent;
    QStringList printed;
};

class BasicInterpreter : public ::testing::Test
{
protected:
    // Runs "Sub main" with the body; what the body prints into #1 comes back, one line each.
    QStringList answer(const QString& body, const QString& more = {})
    {
        // The old file goes first: some tests call this many times, and a macro that failed early
        // would otherwise be judged by the previous answer.
        const QString file = sandbox.root() + "/answer.txt";
        QFile::remove(file);
        // The body starts on the macro's third line, so a reported line is two more than the line
        // in the body. #1 is taken by the answer, and bodies that open files use other numbers.
        // Further procedures belong in more, after End Sub.
        result = run("Sub main\nOpen \"" + file + "\" For Output As #1\n" + body +
                     "\nClose #1\nEnd Sub\n" + more);
        // An expectation and not an assertion, because a function that returns a value cannot use
        // ASSERT. The file is still read after a failure, and its empty lines are dropped.
        EXPECT_TRUE(result.ok) << "line " << result.line << ": " << result.message.toStdString();
        // the CAD writes its code page
        return platform::decodeText(Sandbox::readFile(file)).split("\r\n", Qt::SkipEmptyParts);
    }
    // Host and limits are used as they stand, so a test changes the limits before the call.
    MacroResult run(const QString& macro) { return cadhost::basic::runMacro(macro, host, limits); }

    Sandbox sandbox;
    TestHost host;
    MacroLimits limits;
    MacroResult result;
};

} // namespace

TEST_F(BasicInterpreter, ExpressionsAndTheStringAndNumberFunctions)
{
    struct Case
    {
        const char* expression;
        const char* printed;
    };
    // Print and Str$ put a space where a positive number's sign would be, while Format$ and & do
    // not. The power binds tighter than the minus, so -2 ^ 2 is -4. CInt rounds a half to the even
    // neighbour, 2.5 to 2 and 3.5 to 4, whereas Int goes down and Fix towards zero. InStr with a
    // start still counts from the beginning of the text, hence 6. Not works on the bits of a
    // number, so Not 0 is -1 and not True.
    const Case cases[] = {
        {"1 + 2 * 3", " 7"},
        {"-2 ^ 2", "-4"},
        {"7 \\ 2", " 3"},
        {"7 Mod 3", " 1"},
        {"10 / 4", " 2.5"},
        {"\"a\" & 1 & \"b\"", "a1b"},
        {"\"ab\" + \"cd\"", "abcd"},
        {"Str$(5)", " 5"},
        {"Str$(-1.5)", "-1.5"},
        {"Val(\"12.5abc\")", " 12.5"},
        {"Val(\"x\")", " 0"},
        {"Chr$(65) & Chr$(34)", "A\""},
        {"Asc(\"B\")", " 66"},
        {"Len(\"abcd\")", " 4"},
        {"Mid$(\"abcdef\", 2, 3)", "bcd"},
        {"Mid$(\"abcdef\", 4)", "def"},
        {"Left$(\"abcdef\", 2) & Right$(\"abcdef\", 2)", "abef"},
        {"\"[\" & Trim$(\"  x  \") & \"]\"", "[x]"},
        {"\"[\" & LTrim$(\"  x  \") & \"]\"", "[x  ]"},
        {"UCase$(\"ab\") & LCase$(\"CD\")", "ABcd"},
        {"InStr(\"abcabc\", \"c\")", " 3"},
        {"InStr(4, \"abcabc\", \"c\")", " 6"},
        {"Format$(3.14159, \"0.00\")", "3.14"},
        {"Format$(5, \"000\")", "005"},
        {"Format$(1234567.891, \"#,##0.0\")", "1,234,567.9"},
        {"Format$(0.5, \"#.##\")", ".5"},
        {"Format$(2.5)", "2.5"},
        {"Int(-2.5) & \" \" & Fix(-2.5) & \" \" & CInt(2.5) & \" \" & CInt(3.5)", "-3 -2 2 4"},
        {"Sqr(16) + Abs(-1)", " 5"},
        {"1 < 2 And 3 > 2", "True"},
        {"Not 0", "-1"},
        {"\"b\" > \"a\"", "True"},
        {"&HFF", " 255"},
        {"Space$(2) & String$(3, \"x\")", "  xxx"},
        {"Hex$(255)", "FF"},
        {"Cad.name", "Rysunek"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(answer(QString("Print #1, ") + c.expression), QStringList{c.printed});
    }
}

TEST_F(BasicInterpreter, ControlFlowStatements)
{
    // The counter's value after each loop is part of the test. Step -4 gives 10, 6 and 2 and stops
    // before -2; Do While leaves 6, the first even number not below 5; Loop Until goes down to 3;
    // Exit For keeps 4. In the last loop the If branches take 1 and 2, so "never" could come only
    // from a wrong branch of Select Case.
    const QString body = R"(Dim i As Integer, s As String
For i = 1 To 3
  s = s & i
Next i
Print #1, s
s = ""
For i = 10 To 1 Step -4
  s = s & i & ","
Next
Print #1, s
i = 0
Do While i < 5
  i = i + 2
Loop
Print #1, i
Do
  i = i - 1
Loop Until i <= 3
Print #1, i
While i > 0
  i = i - 1
Wend
Print #1, i
For i = 1 To 100
  If i = 4 Then Exit For
Next i
Print #1, i
For i = 1 To 4
  If i = 1 Then
    Print #1, "one"
  ElseIf i = 2 Then
    Print #1, "two"
  Else
    Select Case i
      Case 0, 1
        Print #1, "never"
      Case 3 To 3
        Print #1, "three"
      Case Is > 3
        Print #1, "more"
      Case Else
        Print #1, "else"
    End Select
  End If
Next i
If i > 100 Then Print #1, "no" Else Print #1, "single line else"
Goto skip
Print #1, "skipped"
skip:
Print #1, "after label")";
    EXPECT_EQ(answer(body), QStringList({"123", "10,6,2,", " 6", " 3", " 0", " 4", "one", "two",
                                         "three", "more", "single line else", "after label"}));
}

TEST_F(BasicInterpreter, SubsFunctionsAndArrays)
{
    // Twice changes the caller's variable, so arguments go by reference and k turns from 5 into
    // 10. A function returns what was last assigned to its own name, and an optional argument left
    // out is Empty.
    const QString more = R"(
Sub Twice(n As Integer)
  n = n * 2
End Sub
Function Factorial(n As Integer) As Long
  If n <= 1 Then
    Factorial = 1
    Exit Function
  End If
  Factorial = n * Factorial(n - 1)
End Function
Function Greeting$(Optional who)
  If IsEmpty(who) Then who = "świat"
  Greeting$ = "witaj " & who
End Function)";
    // g(2, 1) gives upper bounds, so g(0, 0) exists and is 0. ReDim Preserve has to keep "x" while
    // the upper bound grows from 1 to 2.
    const QString body = R"(Dim k As Integer, a(1 To 3) As Double, g(2, 1) As Integer, d() As String
k = 5
Twice k
Print #1, k
Print #1, Factorial(6)
Print #1, Greeting$() ; "|" ; Greeting$("CAD")
a(1) = 1.5 : a(3) = a(1) * 2
Print #1, a(3); LBound(a); UBound(a)
g(2, 1) = 7
Print #1, g(2, 1) + g(0, 0)
ReDim d(1)
d(1) = "x"
ReDim Preserve d(2)
Print #1, d(1); UBound(d))";
    EXPECT_EQ(answer(body, more), QStringList({" 10", " 720", "witaj świat|witaj CAD",
                                               " 3 1 3", " 7", "x 2"}));
}

// Option Base 1: an array given its upper bound only starts at 1, in Dim and in ReDim; one
// given both keeps its own.
TEST_F(BasicInterpreter, OptionBaseSetsTheLowerBoundOfArrays)
{
    // answer() cannot be used here, since it begins with Sub main and the Option line has to stand
    // before the procedure.
    const QString file = sandbox.root() + "/answer.txt";
    result = run("Option Base 1\nSub main\nDim a(3), b(0 To 2), c()\nReDim c(2)\nOpen \"" + file +
                 "\" For Output As #1\nPrint #1, LBound(a); UBound(a); LBound(b); LBound(c)\nClose #1\nEnd Sub\n");
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(platform::decodeText(Sandbox::readFile(file)).trimmed(), "1 3 0 1");
}

TEST_F(BasicInterpreter, ErrorHandlersTakeTrappableErrors)
{
    // The failed assignment jumps to the handler with error 13; Resume Next goes on after it and
    // clears Err to 0. Under On Error Resume Next the division is passed over, but Err keeps 11.
    // Goto done keeps the macro from running into the handler.
    const QString body = R"(Dim i As Integer
On Error Goto handler
i = "abc"
Print #1, "resumed"; Err
On Error Resume Next
i = 1 / 0
Print #1, "skipped over"; Err
On Error Goto 0
Goto done
handler:
Print #1, "handler"; Err; " "; Error$
Resume Next
done:)";
    EXPECT_EQ(answer(body), QStringList({"handler 13 Niezgodność typów", "resumed 0",
                                         "skipped over 11"}));
}

TEST_F(BasicInterpreter, FilesAreWrittenAppendedReadAndDeleted)
{
    const QString data = sandbox.root() + "/data.txt";
    const QString open = "Open \"" + data + "\" For ";
    // Write # puts quotes around text, so the comma inside it does not split the field when Input
    // # reads it back. True is written as #TRUE# and stays so in a String. Print # writes plain
    // text, which Line Input # takes whole, and EOF is true after that last line.
    EXPECT_EQ(answer(open + "Output As #2\n"
                            "Write #2, \"tekst, z przecinkiem\", 2.5, True\n"
                            "Close #2\n" +
                     open + "Append As #2\n"
                            "Print #2, \"wiersz\"; 7\n"
                            "Close #2\n"
                            "Dim a As String, b As Double, l As String, t As String\n" +
                     open + "Input As #3\n"
                            "Input #3, a, b, t\n"
                            "Line Input #3, l\n"
                            "Print #1, a; \"|\"; b + 1; \"|\"; t; \"|\"; l; \"|\"; EOF(3)\n"
                            "Close #3\n"
                            "Kill \"" + data + "\""),
              QStringList({"tekst, z przecinkiem| 3.5|#TRUE#|wiersz 7|True"}));
    EXPECT_FALSE(QFile::exists(data));

    // Input # keeps a number's characters for a String and for a quoted field; an unquoted
    // number goes into a Variant or a Double as a number.
    EXPECT_EQ(answer(open + "Output As #2\n"
                            "Print #2, \"\"\"123.90\"\",123.90,123.90,123.90\"\n"
                            "Close #2\n"
                            "Dim q, s As String, v, d As Double\n" +
                     open + "Input As #3\n"
                            "Input #3, q, s, v, d\n"
                            "Close #3\n"
                            "Kill \"" + data + "\"\n"
                            "Print #1, q; \"|\"; s; \"|\"; v; \"|\"; d"),
              QStringList({"123.90|123.90| 123.9| 123.9"}));

    const MacroResult missing = run("Sub main\n" + open + "Input As #1\nEnd Sub\n");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.line, 2);
    EXPECT_EQ(missing.message, "Nie znaleziono pliku " + data);

    // Access and lock clauses: the access must fit the mode.
    EXPECT_EQ(answer(open + "Output Access Write Lock Write As #2\nPrint #2, \"a\"\nClose #2\n" +
                     open + "Input Access Read Shared As #2\nLine Input #2, l\nClose #2\n"
                            "Print #1, l"),
              QStringList({"a"}));
    // The first two ask for an access that contradicts the mode; the third names a lock that does
    // not exist.
    for (const QString& clause : {"Input Access Write", "Output Access Read", "Output Lock Tight"}) {
        SCOPED_TRACE(clause.toStdString());
        const MacroResult wrong = run("Sub main\n" + open + clause + " As #1\nEnd Sub\n");
        EXPECT_FALSE(wrong.ok);
        EXPECT_EQ(wrong.line, 2);
    }
}

TEST_F(BasicInterpreter, TheCadsObjectsAndCallsAreReached)
{
    // The count starts at 0, so 42 comes out only if each assignment reaches the host and is read
    // back from it. p.y is never set and prints as 0. Print without a file number goes to the
    // host.
    const QString body = R"(Dim p As Pt
Cad.count = Cad.count + 41
Cad.count = Cad.count + 1
p.x = 1.5
Send "klucz=" & Cad.count
Print #1, Cad.count; p.x; p.y
Print "do okna")";
    EXPECT_EQ(answer(body), QStringList({" 42 1.5 0"}));
    EXPECT_EQ(host.sent, QStringList({"klucz=42"}));
    EXPECT_EQ(host.printed, QStringList({"do okna"}));
}

TEST_F(BasicInterpreter, WhatTheLanguageDoesNotHaveStopsTheMacroAtItsLine)
{
    struct Case
    {
        const char* macro;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"Sub main\nIf 1 Then\nPrint #1, 2\nEnd Sub\n", 2, "If bez End If"},
        {"Sub main\nFor i = 1 To 2\nEnd Sub\n", 2, "For bez Next"},
        {"Sub main\nDo\nEnd Sub\n", 2, "Do bez Loop"},
        {"Sub main\nSelect Case 1\nCase 1\nEnd Sub\n", 2, "Select bez End Select"},
        {"Sub main\nx = 1\n", 1, "Sub main bez End Sub"},
        {"Sub main\nx = 1\nNext\nEnd Sub\n", 3, "Next bez początku bloku"},
        {"Sub main\n\nx = Cad.cunt\nEnd Sub\n", 3, "Obiekt Cad nie ma składowej cunt"},
        {"Sub main\nMsgBox \"x\"\nEnd Sub\n", 2, "Nieznana procedura lub funkcja MsgBox"},
        {"Sub main\nx = Mid$(\"a\")\nEnd Sub\n", 2, "Nieprawidłowa liczba argumentów funkcji Mid"},
        {"Sub main\nGoto nowhere\nEnd Sub\n", 2, "Nie zdefiniowano etykiety nowhere"},
        {"Sub main\nDim a As Integr\nEnd Sub\n", 2, "Nieznany typ Integr"},
        {"Sub main\nDim a As Integer\nDim a As String\nEnd Sub\n", 3, "Powtórna deklaracja a"},
        {"Sub main\nx = \"open\nEnd Sub\n", 2, "Niezakończony tekst"},
        {"x = 1\nSub main\nEnd Sub\n", 1, "Instrukcja poza procedurą: „x”"},
        {"Sub other\nEnd Sub\n", 1, "Brak procedury Sub main"},
        {"Sub main\nWith x\nEnd Sub\n", 2, "Instrukcja With nie jest obsługiwana"},
        {"Sub main\nx = 1 +\nEnd Sub\n", 2, "Błąd składni przy „koniec wiersza”"},
        {"Sub main\nx = 777777777777777777777777777777777777777%\nEnd Sub\n", 2,
         "Przepełnienie: 777777777777777777777777777777777777777"},
        {"Option Explicit\nSub main\nDim a\na = 1\nb = 2\nEnd Sub\n", 5,
         "Zmienna b nie jest zadeklarowana"},
        {"Option Base 2\nSub main\nEnd Sub\n", 1, "Option Base przyjmuje tylko 0 lub 1"},
        {"Option Base 1\nSub main\nDim a(2)\na(0) = 1\nEnd Sub\n", 4, "Indeks poza zakresem"},
        // run-time errors without a handler
        {"Sub main\nDim i As Integer\n\ni = \"abc\"\nEnd Sub\n", 4, "Niezgodność typów"},
        {"Sub main\nSet x = 1\nEnd Sub\n", 2, "Niezgodność typów"}, // Set takes objects only
        {"Sub main\nDim i As Integer\ni = 40000\nEnd Sub\n", 3, "Przepełnienie"},
        {"Sub main\nDim a(2)\na(3) = 1\nEnd Sub\n", 3, "Indeks poza zakresem"},
        {"Sub main\nPrint #4, 1\nEnd Sub\n", 2, "Nieprawidłowy numer pliku"},
        {"Sub main\nCad.name = \"x\"\nEnd Sub\n", 2, "tylko do odczytu"},
        {"Sub main\nx = F(1)\nEnd Sub\nFunction F(a)\nF = a / 0\nEnd Function\n", 5,
         "Dzielenie przez zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.macro);
        const MacroResult r = run(QString::fromUtf8(c.macro));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.line, c.line);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
    }
    // Nesting past what any macro needs stops the macro, not the parser's stack.
    const MacroResult deep =
        run("Sub main\nx = " + QString(100, '(') + "1" + QString(100, ')') + "\nEnd Sub\n");
    EXPECT_FALSE(deep.ok);
    EXPECT_EQ(deep.message, QString::fromUtf8("Zbyt złożone wyrażenie"));
}

TEST_F(BasicInterpreter, ALoopThatNeverEndsStopsAtTheStepOrTimeLimit)
{
    // Few enough steps for the endless loop to run out quickly. On Error Resume Next is there to
    // show that the macro cannot pass over this error and go on.
    limits.steps = 10'000;
    MacroResult r = run("Sub main\nOn Error Resume Next\nDo\nx = x + 1\nLoop\nEnd Sub\n");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.startsWith("Przekroczono limit kroków")) << "On Error takes no limit";

    // The step limit is raised so far that the one millisecond runs out first.
    limits.steps = 1'000'000'000;
    limits.milliseconds = 1;
    r = run("Sub main\nWhile 1\nWend\nEnd Sub\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Przekroczono czas wykonania makra");
    // The time can run out at either line of the loop, so both are accepted.
    EXPECT_TRUE(r.line == 2 || r.line == 3) << "a line of the loop";

    // Back to the defaults, or the millisecond left from above could end the recursion before its
    // depth does.
    limits = {};
    r = run("Sub main\nRecurse\nEnd Sub\nSub Recurse\nRecurse\nEnd Sub\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Zbyt głębokie wywołania procedur");
}

TEST_F(BasicInterpreter, TextFromOutsideStaysText)
{
    // What a macro gets as a text literal is data: quotes doubled inside it, no statement.
    const QString hostile = "a\"\": Kill \"\"x\"\": Send \"\"y";
    // Each doubled quote stands for one quote inside the literal. If the literal ended early, the
    // rest would run as Kill and a second Send; a single entry in sent, holding the whole text,
    // shows that it did not.
    EXPECT_EQ(answer("Send \"" + hostile + "\""), QStringList());
    EXPECT_EQ(host.sent, QStringList({"a\": Kill \"x\": Send \"y"}));
}
