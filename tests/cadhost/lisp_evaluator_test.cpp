/*
 * Checks the LISP reader, printer and evaluator by running program text and comparing the printed
 * result. Most cases are rows of text and expected print, which expectAll runs one after another
 * in a single interpreter. Tests that also look at variables, entities, messages or the step limit
 * hold a LispFixture of their own. A failed run comes back as "error: " with the message, while
 * what the user would see on the command line is read from f.user.messages(). The Polish messages
 * are compared word for word, so a change of wording in the interpreter has to be repeated here.
 */
#include "lisptesthost.h"

#include "cadhost/lisp/printer.h"

#include <gtest/gtest.h>

using namespace cadhost;

namespace {

struct Case
{
    const char* text;
    const char* printed; // prin1 of the last value, or "error: ..."
};

// All rows share one interpreter: a variable set in one row is still set in the next, so a new row
// has to initialise what it uses. A row that ends in an error does not stop the rows after it. The
// texts are taken as UTF-8, which the rows with Polish letters need.
void expectAll(const std::vector<Case>& cases)
{
    LispFixture f;
    for (const Case& c : cases) {
        EXPECT_EQ(f.run(QString::fromUtf8(c.text)), QString::fromUtf8(c.printed)) << c.text;
    }
}

} // namespace

TEST(LispReader, ReadsWhatTheGeneratedProgramsWrite)
{
    // The rows pass through C++ escaping first, so a doubled backslash is a single one for LISP.
    // \101 is octal for 65, the letter A. A lone carriage return ends a comment, or the sum after
    // "; a comment" would be swallowed. 2147483648 is one more than a 32-bit integer holds and is
    // read as a real. Symbols come out in upper case.
    expectAll({
        {"\"a\\\"b\\\\c\\nd\\te\\101\"", "\"a\\\"b\\\\c\\nd\\teA\""},
        {"'(1 . 2)", "(1 . 2)"},
        {"'(1 2 . 3)", "(1 2 . 3)"},
        {"'(8 . \"DROGI\")", "(8 . \"DROGI\")"},
        {"'c:OV_GET_ELEM", "C:OV_GET_ELEM"},
        {"'OV_ERR:error", "OV_ERR:ERROR"},
        {"'(a nil t)", "(A nil T)"},
        {"(list 1.07 .5 -2 1. 1e3 +4)", "(1.07 0.5 -2 1.0 1000.0 4)"},
        {"2147483648", "2.14748e+009"},
        {"(list '1+ '1- '-)", "(1+ 1- -)"},
        {"; a comment\r(+ 1 ;| inner |; 2) ; end", "3"},
        {"(setq a 1)\r(setq b 2) (+ a b)", "3"},
        {"'(\"(\" \")\" \";\")", "(\"(\" \")\" \";\")"},
        {"\"line\r\nbreak\"", "\"line\\r\\nbreak\""},
    });
}

TEST(LispReader, MalformedTextFailsAndEvaluatesNothing)
{
    struct Malformed
    {
        // A QString and not a C string like the error, because one of the rows contains a NUL
        // character, which would end a C string early.
        QString text;
        const char* error;
    };
    // Each row starts with a valid (setq done 1), which would leave a trace if forms were
    // evaluated while the rest was still being read. The character codes in the messages are
    // octal: 27 = 3 * 8 + 3 is reported as 33.
    std::vector<Malformed> malformed = {
        {"(setq done 1) (setq x (+ 1 2)", "błędna lista na wejściu"},
        {"(setq done 1) (setq x \"abc)", "błędny łańcuch na wejściu"},
        {"(setq done 1) (setq x 2))", "nadmiarowy prawy nawias na wejściu"},
        {"(setq done 1) '(1 . 2 3)", "błędna para kropkowa na wejściu"},
        // A quote before nothing, and a dot that is no dotted pair's: no form that would print
        // as another one.
        {"(setq done 1) '(a ')", "błędna lista na wejściu"},
        {"(setq done 1) '(1 .')", "błędna lista na wejściu"},
        {"(setq done 1) (list 'a '. 'b)", "błędna para kropkowa na wejściu"},
        {"(setq done 1) '(. a)", "błędna para kropkowa na wejściu"},
        // Control characters outside strings make no symbol.
        {QStringLiteral("(setq done 1) (setq a") + QChar(1) + QStringLiteral("b 2)"),
         "odczytano błędny znak (ósemkowo): 1"},
        {QStringLiteral("(setq done 1) (setq a") + QChar(0) + QStringLiteral(" 2)"),
         "odczytano błędny znak (ósemkowo): 0"},
        {QStringLiteral("(setq done 1) '") + QChar(27), "odczytano błędny znak (ósemkowo): 33"},
    };
    // Nesting without end, closed or not, fails without exhausting the stack.
    malformed.push_back({QStringLiteral("(setq done 1) '") + QString(100000, '(') + QString(100000, ')'),
                         "zbyt głęboko zagnieżdżona lista na wejściu"});
    for (const Malformed& m : malformed) {
        // A fresh interpreter for each row, so that done is unset and the message list empty at
        // the start.
        LispFixture f;
        const Handle line = f.drawing.add(Entity::line({0, 0, 0}, {1, 0, 0}));
        // A second trace, in the drawing this time: the deletion is well formed and comes first,
        // so the line survives only if the whole text is read before the first form runs.
        const QString changing = QStringLiteral("(entdel (handent \"%1\")) ").arg(handleText(line));
        const QString result = f.run(changing + m.text);
        // Shortened for the failure message, as the nested row is more than 200000 characters
        // long.
        const std::string shown = m.text.left(40).toStdString();
        EXPECT_EQ(result, QStringLiteral("error: ") + QString::fromUtf8(m.error)) << shown;
        EXPECT_FALSE(f.lisp.variable(QStringLiteral("done"))) << shown;
        EXPECT_TRUE(f.drawing.entity(line)) << shown << ": the entity was deleted";
        // Stops here when there is no message, since last() below needs a list that is not empty.
        ASSERT_FALSE(f.user.messages().isEmpty()) << shown;
        EXPECT_TRUE(f.user.messages().last().startsWith(QStringLiteral("; błąd: "))) << shown;
    }
    // What stays readable: a dot in a dotted pair, in a number and inside a symbol's name.
    expectAll({{"'(a . b)", "(A . B)"}, {"'(a .b)", "(A .B)"}, {"'(.5 a.b)", "(0.5 A.B)"}});
}

TEST(LispPrinter, RealsAndStringsAsTheCadPrintsThem)
{
    struct Real
    {
        double value;
        const char* text;
    };
    // Six significant digits, with at least one decimal and a three-digit exponent. 123456.0 still
    // fits and stays in fixed notation; 13158600.0 has eight digits before the point and turns
    // into 1.31586e+007.
    const Real reals[] = {{2.0, "2.0"},           {1.07, "1.07"},
                          {0.1, "0.1"},           {1.0 / 3, "0.333333"},
                          {123456.0, "123456.0"}, {1e20, "1.0e+020"},
                          {-1.5e-7, "-1.5e-007"}, {13158600.0, "1.31586e+007"}};
    for (const Real& r : reals) {
        EXPECT_EQ(lisp::realText(r.value), QString::fromLatin1(r.text)) << r.value;
    }
    LispFixture f;
    // vl-princ-to-string drops the quotes round "a b"; the outer pair comes from run, which prints
    // the resulting string as prin1 does.
    EXPECT_EQ(f.run("(vl-princ-to-string '((1000 . \"a b\") (1040 . 2.5)))"),
              "\"((1000 . a b) (1040 . 2.5))\"");
    // Printed twice: the LISP call writes character 27 as \e and character 1 as \001, and run then
    // escapes the quotes and backslashes of that text once more.
    EXPECT_EQ(f.run("(vl-prin1-to-string (strcat \"x\" (chr 27) (chr 1)))"),
              "\"\\\"x\\\\e\\\\001\\\"\"");
}

// Errors are part of the contract as much as values: a type error names the check that failed and
// then the offending value. Special forms evaluate only what they need, so (and 1 nil (car 5))
// gives nil and not an error. mapcar stops at the shortest list, so three and two items give two
// products. (princ) prints as an empty text.
TEST(LispEvaluator, BuiltinsOfTheGeneratedPrograms)
{
    // angtos with mode 1 turns 0.5 radians into 28.6479 degrees: 0.6479 * 60 = 38.87 gives 38
    // minutes, and 0.87 * 60 = 52 seconds. A negative angle is brought into the full circle, -90
    // to 270. rtos drops the sign of a number that rounds to zero. Integer division cuts off, so 7
    // / 2 is 3, until a real takes part and makes it 3.5.
    expectAll({
        // arithmetic: integers stay integers, reals spread, integers wrap at 32 bits
        {"(+ 1 2 3)", "6"},
        {"(+ 1 2.0)", "3.0"},
        {"(- 10)", "-10"},
        {"(- 10 4 1)", "5"},
        {"(/ 7 2)", "3"},
        {"(/ 7 2.0)", "3.5"},
        {"(* 2 2.5)", "5.0"},
        {"(+ 2147483647 1)", "-2147483648"},
        {"(/ 1 0)", "error: dzielenie przez zero"},
        {"(+ 1 \"a\")", "error: błędny typ argumentu: numberp: \"a\""},
        {"(1+ 5)", "6"},
        {"(1- 5.5)", "4.5"},
        {"(abs -3)", "3"},
        {"(fix -2.7)", "-2"},
        {"(float 2)", "2.0"},
        {"(logior 1 2 8)", "11"},
        {"(logior (cdr '(71 . 1)) 2)", "3"},
        {"(logand 7 12)", "4"},
        {"(rem 7 3)", "1"},
        {"(max 1 5 3)", "5"},
        // comparisons
        {"(= 1 1.0)", "T"},
        {"(= \"a\" \"a\" \"a\")", "T"},
        {"(/= 1 2)", "T"},
        {"(/= \"SEQEND\" \"SEQEND\")", "nil"},
        {"(< 1 2 3)", "T"},
        {"(< 1 3 2)", "nil"},
        {"(>= 2 2 1)", "T"},
        {"(< \"a\" \"b\")", "T"},
        {"(< 1 \"a\")", "error: błędny typ argumentu: numberp: \"a\""},
        // text and numbers
        {"(rtos 1000 2 6)", "\"1000.000000\""},
        {"(rtos -0.0000001 2 6)", "\"0.000000\""},
        {"(rtos 12.5 1 4)", "\"1.2500E+01\""},
        {"(rtos 1.23456)", "\"1.2346\""},
        {"(angtos (/ pi 2) 0 2)", "\"90.00\""},
        {"(angtos (- (/ pi 2)) 0 0)", "\"270\""},
        {"(angtos (/ pi 4) 3 4)", "\"0.7854r\""},
        {"(angtos 0.5 1 4)", "\"28d38'52\\\"\""},
        {"(atoi \"12abc\")", "12"},
        {"(atoi \"x\")", "0"},
        {"(atof \" 1.5e2\")", "150.0"},
        {"(itoa -12)", "\"-12\""},
        {"(strcat \"a\" \"b\" \"\")", "\"ab\""},
        {"(strlen \"żółw\")", "4"},
        {"(substr \"abcdef\" 2 3)", "\"bcd\""},
        {"(substr \"abcdef\" 4)", "\"def\""},
        {"(substr \"abc\" 0)", "error: błędna wartość argumentu: dodatnia: 0"},
        {"(strcase \"Łódź\")", "\"ŁÓDŹ\""},
        {"(strcase \"ABC\" t)", "\"abc\""},
        {"(vl-string-subst \"x\" \"a\" \"banana\")", "\"bxnana\""},
        {"(wcmatch \"LINIE_1\" \"LIN*,X?\")", "T"},
        {"(wcmatch \"ab\" \"~a*\")", "nil"},
        {"(wcmatch \"a1\" \"@#\")", "T"},
        {"(wcmatch \"b\" \"[a-c]\")", "T"},
        {"(wcmatch \"*\" \"`*\")", "T"},
        // lists
        {"(car '(1 2 3))", "1"},
        {"(cdr '(1 2 3))", "(2 3)"},
        {"(cadr '(1 2 3))", "2"},
        {"(caddr '(1 2 3))", "3"},
        {"(car nil)", "nil"},
        {"(car 5)", "error: błędny typ argumentu: consp: 5"},
        {"(cdr (assoc 5 '((0 . \"LINE\") (5 . \"2F\"))))", "\"2F\""},
        {"(assoc 45 '((0 . \"MTEXT\")))", "nil"},
        {"(subst (cons 45 1.07) (assoc 45 '((45 . 1.5) (41 . 3))) '((45 . 1.5) (41 . 3)))",
         "((45 . 1.07) (41 . 3))"},
        {"(subst 9 nil '(1 2))", "(1 2)"},
        {"(subst 5.0 1.0 '(1.0 2.0 1.0))", "(5.0 2.0 5.0)"},
        {"(nth 1 '(a b c))", "B"},
        {"(nth 5 '(a b c))", "nil"},
        {"(last '(1 2 3))", "3"},
        {"(length '(1 2 3))", "3"},
        {"(append '(1) nil '(2 3))", "(1 2 3)"},
        {"(reverse '(1 2 3))", "(3 2 1)"},
        {"(member 2 '(1 2 3))", "(2 3)"},
        {"(cons 1 '(2))", "(1 2)"},
        {"(list (cons 63 9) (cons 90 3))", "((63 . 9) (90 . 3))"},
        {"(mapcar '1+ '(1 2))", "(2 3)"},
        {"(mapcar '(lambda (a b) (* a b)) '(1 2 3) '(4 5))", "(4 10)"},
        {"(apply '+ '(1 2 3))", "6"},
        {"(equal '(1.0 2.0) '(1.0 2.000001) 0.001)", "T"},
        {"(eq 'a 'a)", "T"},
        // types and predicates
        {"(list (type 1) (type 1.0) (type \"\") (type 'a) (type '(1)) (type car) (type nil))",
         "(INT REAL STR SYM LIST SUBR nil)"},
        {"(list (null nil) (not 1) (atom 'a) (listp nil) (numberp \"1\") (minusp -1) (zerop 0.0))",
         "(T nil T T nil T T)"},
        // control
        {"(if nil 1 2)", "2"},
        {"(if nil 1)", "nil"},
        {"(if t 1 2 3)", "error: zbyt wiele argumentów"},
        {"(cond ((= 1 2) 'a) ((= 1 1) 'b))", "B"},
        {"(cond ((+ 1 2)))", "3"},
        {"(setq i 0) (while (< i 5) (setq i (1+ i))) i", "5"},
        {"(setq n 0) (repeat 4 (setq n (+ n 2)))", "8"},
        {"(setq s 0) (foreach x '(1 2 3) (setq s (+ s x))) s", "6"},
        {"(progn 1 2 3)", "3"},
        {"(and 1 nil (car 5))", "nil"},
        {"(or nil 2)", "T"},
        {"((lambda (i / e) (+ i 1)) -1)", "0"},
        {"(setq a 1 b (+ a 1))", "2"},
        {"(setq 1 2)", "error: błędny typ argumentu: symbolp: 1"},
        {"(nosuch 1)", "error: brak definicji funkcji: NOSUCH"},
        // A symbol whose value is a symbol is no function, however the symbols chain.
        {"(T)", "error: błędna funkcja: T"},
        {"(setq a 'b b 'a) (a)", "error: błędna funkcja: B"},
        {"(setq c 'c) (mapcar 'c '(1))", "error: błędna funkcja: C"},
        {"(apply 'T nil)", "error: błędna funkcja: T"},
        {"(setq f car) (f '(1 2))", "1"},
        {"(eval '(+ 1 2))", "3"},
        {"(vl-catch-all-error-message (vl-catch-all-apply '/ '(1 0)))", "\"dzielenie przez zero\""},
        {"(vl-catch-all-apply '+ '(1 2))", "3"},
        {"(exit)", "error: przerwanie quit / exit"},
        {"(princ)", ""},
    });
}

TEST(LispEvaluator, DefunBindsArgumentsAndLocalsOnlyForItsBody)
{
    LispFixture f;
    // The quoted symbols mark the outer values of x and y, so a binding that leaks out of f is
    // visible later. The value of the run is the name returned by the last defun.
    EXPECT_EQ(f.run("(setq x 'global y 'global) "
                    "(defun f (x / y) (setq y (* x 2)) (list x y (g))) "
                    "(defun g () (list x y))"),
              "G");
    // Scoping is dynamic, as in the CAD: g sees f's bindings while f runs.
    EXPECT_EQ(f.run("(f 3)"), "(3 6 (3 6))");
    // Both names were bound anew in f, x as its argument and y as its local, so the setq inside it
    // did not touch the outer y.
    EXPECT_EQ(f.run("(list x y)"), "(GLOBAL GLOBAL)");
    EXPECT_EQ(f.run("(f)"), "error: zbyt mało argumentów");
    EXPECT_EQ(f.run("(f 1 2)"), "error: zbyt wiele argumentów");
    // An error inside the body still restores the outer values.
    EXPECT_EQ(f.run("(defun h (x / y) (setq y 1) (car x)) (h 5)"),
              "error: błędny typ argumentu: consp: 5");
    EXPECT_EQ(f.run("(list x y)"), "(GLOBAL GLOBAL)");
    // The prefix C: makes the function a command. hasCommand and runCommand take the name without
    // the prefix and in either case.
    EXPECT_EQ(f.run("(defun C:TEST () (princ \"ok\") (princ))"), "C:TEST");
    EXPECT_TRUE(f.lisp.hasCommand("test"));
    EXPECT_FALSE(f.lisp.hasCommand("nosuch"));
    EXPECT_TRUE(f.lisp.runCommand("Test").ok);
    EXPECT_EQ(f.user.messages().last(), "ok");
}

TEST(LispEvaluator, ErrorsGoToTheErrorFunctionWhichMayRestoreItself)
{
    LispFixture f;
    // setq works from left to right, so olderr receives the old handler before *error* is
    // replaced. The other order would save my-error itself, and the handler could not restore
    // anything.
    f.run("(defun my-error (msg) (setq got msg) (setq *error* olderr) (princ \"handled\"))"
          "(setq olderr *error* *error* my-error)");
    // Calls evaluate instead of run to see the success flag and the bare message separately.
    const lisp::Interpreter::Result r = f.lisp.evaluate("(setq before 1) (car 5) (setq after 1)");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "błędny typ argumentu: consp: 5");
    EXPECT_EQ(f.run("got"), "\"błędny typ argumentu: consp: 5\"");
    // before was set, after was not reached, and *error* is nil again because the handler put the
    // saved value back.
    EXPECT_EQ(f.run("(list before after *error*)"), "(1 nil nil)");
    EXPECT_EQ(f.user.messages().last(), "handled");
    // Without a handler the message goes to the command line.
    EXPECT_EQ(f.run("(car 5)"), "error: błędny typ argumentu: consp: 5");
    EXPECT_EQ(f.user.messages().last(), "; błąd: błędny typ argumentu: consp: 5");
    // A handler that fails itself does not loop.
    f.run("(defun *error* (m) (car m))");
    // The run still reports the original error, the one raised by exit, while the command line
    // shows the handler's own failure: car was applied to the message string.
    EXPECT_EQ(f.run("(exit)"), "error: przerwanie quit / exit");
    EXPECT_EQ(f.user.messages().last(),
              "; błąd: błędny typ argumentu: consp: \"przerwanie quit / exit\"");
}

TEST(LispEvaluator, RunawayProgramsFailInsteadOfHanging)
{
    LispFixture f;
    // Low enough for the endless programs below to fail quickly.
    f.lisp.setStepLimit(100000);
    EXPECT_EQ(f.run("(while t)"), "error: przekroczono limit obliczeń (program się nie kończy?)");
    // The body is empty, but the repetitions themselves count towards the limit.
    EXPECT_EQ(f.run("(repeat 2000000000)"),
              "error: przekroczono limit obliczeń (program się nie kończy?)");
    // Recursion meets the stack check before the step limit, hence the different message.
    EXPECT_EQ(f.run("(defun r (n) (r (1+ n))) (r 0)"), "error: przepełnienie stosu LISP");
    EXPECT_EQ(f.run("(+ 1 2)"), "3") << "the interpreter goes on after each";
    // A long list and a deeply nested one are built and released without recursion.
    f.lisp.setStepLimit(50'000'000);
    EXPECT_EQ(f.run("(setq l nil) (repeat 200000 (setq l (cons 1 l))) (length l)"), "200000");
    EXPECT_EQ(f.run("(setq d nil) (repeat 200000 (setq d (list d))) (princ d)"),
              "error: zbyt głęboko zagnieżdżona lista");
    // d kept its value although printing it failed. The list compared with it is equal in
    // structure, so equal has to go down through the levels until the depth check stops it.
    EXPECT_EQ(f.run("(equal d (list (car d)))"), "error: zbyt głęboko zagnieżdżona lista");
    // Letting go of d here releases 200000 nested lists, and the normal result shows that this
    // works.
    EXPECT_EQ(f.run("(setq d nil l nil)"), "nil");
    // The error handler still runs after the limit: the pick programs rely on it.
    f.lisp.setStepLimit(1000);
    // The handler needs 500 passes of its own after the program has used up the limit of 1000.
    // Only the value stored in seen shows that it was given room to run.
    EXPECT_EQ(f.run("(defun *error* (m) (setq seen m) (repeat 500 (setq x 1)))"), "*ERROR*");
    f.run("(while t)");
    // Raised again before seen is read; the handler is then removed in the same run.
    f.lisp.setStepLimit(50'000'000);
    EXPECT_EQ(f.run("(setq *error* nil) seen"),
              "\"przekroczono limit obliczeń (program się nie kończy?)\"");
}

TEST(LispEvaluator, OutputGoesToTheCommandLineByLines)
{
    LispFixture f;
    // Text collects until a line end arrives. "a" and "b" form the first line, and "c" waits until
    // print begins with a line end. print adds a space after its value, which gives "d" E. terpri
    // closes that line, the line end at the start of the prompt closes an empty one, and the
    // unfinished "f" is delivered when the run ends.
    f.run("(princ \"a\") (princ \"b\\nc\") (print \"d\") (prin1 'e) (terpri) (prompt \"\\nf\")");
    EXPECT_EQ(f.user.messages(), (QStringList{"ab", "c", "\"d\" E", "", "f"}));
}
