/*
 * Opens, saves and closes drawings from the command line. The work itself is left to
 * c.documents(); these routines ask for a name or a decision, choose the call and show the message
 * when opening or saving fails. A drawing with an empty fullName has no file yet, and both saving
 * and closing depend on that.
 */
#include "cadhost/acad/blockinsertion.h"
#include "cadhost/acad/commandline.h"
#include "cadhost/acad/commands.h"
#include "cadhost/documents.h"
#include "cadhost/drawing/drawing.h"

#include <QPointer>

namespace cadhost {

namespace {


QString fileOf(const Reply& r)
{
    QString name = r.text.trimmed();
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"'))) {
        name = name.mid(1, name.size() - 2);
    }
    return name;
}

} // namespace

// FILEOPEN: opens a drawing file (DXF) and makes it the active drawing.
CommandRoutine fileOpenCommand(CommandContext& c)
{
    const Reply r =
        co_await ask(Prompt::name(QStringLiteral("Podaj nazwę pliku do otwarcia:"), true));
    if (!r.is(Reply::Type::Text)) {
        co_return;
    }
    const QString file = existingDrawingFile(r.text);
    if (file.isEmpty()) {
        c.error(QStringLiteral("Nie można znaleźć pliku „%1”.").arg(fileOf(r)));
        co_return;
    }
    DxfResult result;
    if (!c.documents().open(file, &result)) {
        c.error(result.message);
    }
}

// QSAVE: saves the drawing to its file (a never saved one asks for a name).
CommandRoutine qsaveCommand(CommandContext& c)
{
    Drawing& d = c.drawing();
    QString file = d.fullName();
    if (file.isEmpty()) {
        const Reply r = co_await ask(Prompt::name(
            QStringLiteral("Podaj nazwę pliku do zapisania <%1>:").arg(d.name()), true));
        if (!r.is(Reply::Type::Text)) {
            co_return;
        }
        file = fileOf(r);
    }
    const DxfResult result =
        file == d.fullName() ? c.documents().save(&d) : c.documents().saveAs(&d, file);
    if (!result.ok) {
        c.error(result.message);
    }
}

// CLOSE: closes the drawing, asking first whether to keep changes.
CommandRoutine closeCommand(CommandContext& c)
{
    // A QPointer turns null when the drawing is destroyed, which can happen while the question
    // waits for its answer; hence the test after it.
    QPointer<Drawing> d = &c.drawing();
    if (d->isModified()) {
        const Reply r = co_await ask(
            Prompt::choice(QStringLiteral("Zapisać zmiany w %1? [Tak/Nie] <Tak>:").arg(d->name()),
                           keywords(yesKeyword, noKeyword)));
        if (!d) {
            co_return;
        }
        // Replies other than No go on to save, Enter included. If there is no file or saving
        // fails, the routine returns before close and the drawing stays open with its changes.
        if (!r.isKeyword(noKeyword.global)) {
            if (d->fullName().isEmpty()) {
                c.message(QStringLiteral("Rysunek nie ma pliku: zapisz go poleceniem QSAVE."));
                co_return;
            }
            const DxfResult saved = c.documents().save(d);
            if (!saved.ok) {
                c.error(saved.message);
                co_return;
            }
        }
    }
    c.documents().close(d);
}

} // namespace cadhost
