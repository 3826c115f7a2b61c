/*
 * Provides file and command-line text input and output for Lisp programs, and loading of further
 * Lisp files. OPEN yields a LispFile value that the reading and writing functions take back as an
 * argument; openFile checks on each use that it is still open and in the right direction. Output
 * without a file goes to the interpreter's command line. OPEN and LOAD both confine paths to the
 * interpreter's file folder, and LOAD then also applies the SECURELOAD rules.
 */
#include "cadhost/lisp/builtins.h"
#include "cadhost/lisp/lisperror.h"
#include "cadhost/lisp/lispfile.h"
#include "cadhost/lisp/lisphost.h"
#include "cadhost/lisp/printer.h"
#include "cadhost/lisp/trustedpaths.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/filefolder.h"

#include <QDir>
#include <QFileInfo>

namespace cadhost::lisp {

namespace {

Value openSubr(Interpreter& in, Arguments& a)
{
    a.expect(2, 3); // a third argument (the encoding of newer CADs) is not used
    // Lower-cased, so "R" and "r" are the same mode; an unknown mode is an error, not nil.
    const QString mode = a.string(1).toLower();
    LispFile::Mode m;
    if (mode == QLatin1String("r")) {
        m = LispFile::Mode::Read;
    } else if (mode == QLatin1String("w")) {
        m = LispFile::Mode::Write;
    } else if (mode == QLatin1String("a")) {
        m = LispFile::Mode::Append;
    } else {
        throw LispError(QStringLiteral("błędny tryb otwarcia pliku: %1").arg(a.string(1)));
    }
    // Must come before the open, because opening for writing could already create or empty a file.
    // A path outside the folder gives nil, just like a file that can't be opened.
    if (!insideFileFolder(a.string(0), in.fileFolder())) {
        return Value();
    }
    std::shared_ptr<LispFile> file = LispFile::open(a.string(0), m);
    return file ? Value::file(std::move(file)) : Value();
}

LispFile& openFile(const Arguments& a, int i, bool writing)
{
    LispFile& f = *a.file(i);
    // Writing to a file opened for reading fails here, as do the reverse and using a file after
    // CLOSE.
    if (!f.isOpen() || f.isForWriting() != writing) {
        throw LispError(
            QStringLiteral("błędny argument: plik %1 nie jest otwarty do %2")
                .arg(f.path(), writing ? QStringLiteral("zapisu") : QStringLiteral("odczytu")));
    }
    return f;
}

Value closeSubr(Interpreter&, Arguments& a)
{
    a.expect(1, 1);
    LispFile& f = *a.file(0);
    // Closing a file a second time is an error.
    if (!f.isOpen()) {
        throw LispError(QStringLiteral("błędny argument: plik %1 jest zamknięty").arg(f.path()));
    }
    // A failing close is reported as a failed save, since text may not have reached the disk.
    if (!f.close()) {
        throw LispError(QStringLiteral("nie można zapisać pliku %1").arg(f.path()));
    }
    return Value();
}

// Text for a file, or for the command line when no file is given.
void output(Interpreter& in, const Arguments& a, int fileAt, const QString& text)
{
    // Callers pass index 1 even when just one argument was given, so this relies on a missing
    // argument reading as nil.
    if (a[fileAt].isTrue()) {
        openFile(a, fileAt, true).write(text);
    } else {
        in.write(text);
    }
}

Value printSubr(Interpreter& in, Arguments& a)
{
    a.expect(0, 2);
    if (a.count() == 0) {
        // Called without arguments, it prints nothing and returns the empty symbol.
        return in.emptySymbol();
    }
    // One function serves three names and tells them apart by the name it was called under.
    // QByteArray makes == compare the text rather than the pointers.
    const QByteArray name(a.function());
    if (name == "PRINT") {
        output(in, a, 1, QLatin1Char('\n') + printedForm(a[0], true) + QLatin1Char(' '));
    } else {
        output(in, a, 1, printedForm(a[0], name == "PRIN1"));
    }
    return a[0];
}

Value writeLineSubr(Interpreter& in, Arguments& a)
{
    a.expect(1, 2);
    output(in, a, 1, a.string(0) + QLatin1Char('\n'));
    return a[0];
}

Value writeCharSubr(Interpreter& in, Arguments& a)
{
    a.expect(1, 2);
    // The number is taken as a UTF-16 code unit: 65 writes "A". The number itself is returned, not
    // the character.
    output(in, a, 1, QString(QChar(static_cast<char16_t>(a.integer(0)))));
    return a[0];
}

Value terpriSubr(Interpreter& in, Arguments& a)
{
    a.expect(0, 0);
    in.write(QStringLiteral("\n"));
    return Value();
}

Value promptSubr(Interpreter& in, Arguments& a)
{
    a.expect(1, 1);
    in.write(a.string(0));
    return Value();
}

Value readLineSubr(Interpreter&, Arguments& a)
{
    a.expect(0, 1);
    if (!a.has(0)) {
        return Value(); // no keyboard buffer here
    }
    const std::optional<QString> line = openFile(a, 0, false).readLine();
    // End of file gives nil, while an empty line gives an empty string.
    return line ? Value::string(*line) : Value();
}

Value readCharSubr(Interpreter&, Arguments& a)
{
    a.expect(0, 1);
    if (!a.has(0)) {
        return Value();
    }
    const std::optional<QChar> c = openFile(a, 0, false).readChar();
    // A carriage return is reported as a newline, so a program sees 10 and never 13.
    return c ? Value::integer(c->unicode() == '\r' ? '\n' : c->unicode()) : Value();
}

// SECURELOAD 0 loads from anywhere, 2 only from the trusted paths; 1 asks the person about a
// file outside them (the CAD's security question), refusing unless told to load.
bool mayLoad(Interpreter& in, const QString& path)
{
    const Drawing& d = in.drawing();
    // A drawing without the variable behaves as with 1, so the person is asked.
    const qint64 secure = groupInteger(d.variable(QStringLiteral("SECURELOAD")).value_or(1), 1);
    // A missing file passes without a question, leaving it to the load itself to deal with.
    if (secure == 0 || !QFileInfo::exists(path) ||
        isInTrustedPaths(path, groupText(d.variable(QStringLiteral("TRUSTEDPATHS")).value_or(
                                   QString())))) {
        return true;
    }
    // Any value other than 0 and 1 refuses without asking.
    if (secure != 1) {
        return false;
    }
    InputRequest request;
    request.kind = InputKind::Text;
    request.prompt =
        QStringLiteral("Plik %1 leży poza zaufanymi lokalizacjami. [Wczytaj raz/Nie wczytuj] "
                       "<Nie wczytuj>:")
            .arg(QDir::toNativeSeparators(path));
    request.keywords = {QStringLiteral("Wczytaj"), QStringLiteral("Nie")};
    const InputAnswer answer = in.host().ask(request);
    // Only a text answer starting with W, in either case, loads the file; Enter, cancelling or any
    // other word refuses.
    return answer.status == InputStatus::Text &&
           answer.text.trimmed().startsWith(QLatin1Char('W'), Qt::CaseInsensitive);
}

Value loadSubr(Interpreter& in, Arguments& a)
{
    a.expect(1, 2);
    QString path = a.string(0);
    // The suffix is added only when no file of the exact name exists and the name has none:
    // "tools" becomes "tools.lsp", while "tools.v2" stays. Both checks below see the completed
    // path.
    if (!QFileInfo::exists(path) && QFileInfo(path).suffix().isEmpty()) {
        path += QLatin1String(".lsp");
    }
    if (!insideFileFolder(path, in.fileFolder())) {
        throw LispError(QStringLiteral("błąd LOAD: %1").arg(path));
    }
    if (!mayLoad(in, path)) {
        throw LispError(QStringLiteral("błąd LOAD: plik %1 leży poza zaufanymi lokalizacjami "
                                       "(TRUSTEDPATHS)")
                            .arg(path));
    }
    // The second argument is passed on as the optional fallback value; nullopt records that none
    // was given, which differs from an explicit value.
    return in.load(path, a.has(1) ? std::optional<Value>(a[1]) : std::nullopt);
}

const Builtin filesTable[] = {
    {"OPEN", openSubr},
    {"CLOSE", closeSubr},
    {"PRINT", printSubr},
    {"PRIN1", printSubr},
    {"PRINC", printSubr},
    {"WRITE-LINE", writeLineSubr},
    {"WRITE-CHAR", writeCharSubr},
    {"TERPRI", terpriSubr},
    {"PROMPT", promptSubr},
    {"READ-LINE", readLineSubr},
    {"READ-CHAR", readCharSubr},
    {"LOAD", loadSubr},
};

} // namespace

std::span<const Builtin> fileBuiltins()
{
    return filesTable;
}

} // namespace cadhost::lisp
