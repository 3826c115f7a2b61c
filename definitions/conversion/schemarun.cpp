/*
 * Replays a recorded import schema against the open drawing. Run resets the results, connects to
 * the CAD, reads the layer list and sets up the undo step, the echo setting and the abort window.
 * runLines then walks the schema, carrying the latest target forward to the sources below it and
 * handing each pair to the conversion. Outcomes gather in the members, and report shows the
 * failures only after the CAD link has gone out of scope.
 */
#include "definitions/conversion/schemarun.h"

#include "cadbridge/commands/cadvariables.h"
#include "cadbridge/input/commandcontrol.h"
#include "cadbridge/input/undomarks.h"
#include "cadbridge/placement/celllibrary.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/tables/namelists.h"
#include "common/dialogservice.h"
#include "common/paramstring.h"
#include "definitions/conversion/elementconversion.h"
#include "definitions/conversion/schemafile.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Decides two things here: whether CMDECHO is touched, and whether layer names compare without
// regard to case.
bool isAcadFamily()
{
    return vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad;
}

// CMDECHO off for the run, and back as it was.
class CommandEchoOff
{
public:
    // The CAD kind is tested once and kept in m_on, so the destructor restores the variable
    // exactly when it was changed here.
    CommandEchoOff()
        : m_on(isAcadFamily())
    {
        if (m_on) {
            // The old value has to be read before "0" overwrites it; the destructor has no other
            // source for it.
            m_saved = vkReadCadVariable(QStringLiteral("CMDECHO")).toText();
            vkSetCadVariable(QStringLiteral("CMDECHO"), platform::AutoValue(QStringLiteral("0")));
        }
    }
    ~CommandEchoOff()
    {
        if (m_on)
            vkSetCadVariable(QStringLiteral("CMDECHO"), platform::AutoValue(m_saved));
    }
    // A copy would write the saved value back twice, the first time while the run still needs the
    // echo off.
    CommandEchoOff(const CommandEchoOff&) = delete;
    CommandEchoOff& operator=(const CommandEchoOff&) = delete;

private:
    bool m_on;
    QString m_saved;
};

// The abort window while the lines run, closed however the run ends.
class AbortWindow
{
public:
    explicit AbortWindow(SchemaRunHost& host)
        : m_host(host)
    {
        m_host.StartAbortWindow(QStringLiteral("Przetwarzanie mapy"));
    }
    ~AbortWindow() { m_host.EndAbortWindow(); }
    AbortWindow(const AbortWindow&) = delete;
    AbortWindow& operator=(const AbortWindow&) = delete;

private:
    SchemaRunHost& m_host;
};

} // namespace

SchemaRun::SchemaRun(ElementConversion& conversion, SchemaRunHost& host)
    : m_conversion(conversion)
    , m_host(host)
{
}

// The list carries CR LF at both ends, so only whole names match: with layers "A" and "WALL", a
// search for "ALL" finds nothing. An empty layer places no condition, and without a list nothing
// can be ruled out, so both answer true and the conversion is tried.
bool SchemaRun::layerInDrawing(const QString& layer) const
{
    if (layer.isEmpty() || m_levels.isEmpty())
        return true;
    // AutoCAD-family layer names are the same in any case.
    return m_levels.contains(kCrLf + layer + kCrLf,
                             isAcadFamily() ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

void SchemaRun::Run(const QString& fileName)
{
    // Cleared before the connection test, so a run that cannot connect leaves empty results and
    // not those of the run before.
    m_notFound.clear();
    m_problems.clear();
    m_converted = 0;
    // Cached descriptions are keyed by row numbers, which may mean other definitions since the
    // last run.
    m_conversion.resolver().ClearCache();
    {
        const CadOperation link(CadOperation::Start::ConnectOnly);
        if (!vkConnected) {
            DialogService::current().showMessage(MessageRequest(
                QStringLiteral("Brak połączenia z programem CAD - schemat importu nie został "
                               "wykonany."),
                MsgDlgType::Warning, mbOK));
            return;
        }
        vkAttachCellLibrary();
        m_levels = vkGetLevelNames();
        if (!m_levels.isEmpty())
            m_levels = kCrLf + m_levels + kCrLf;
        // Declared after the link, so it is destroyed first and the old echo value goes back while
        // the link still exists.
        const CommandEchoOff echo;
        vkUndoMark();
        {
            // The inner block closes the abort window before the command is cancelled and the undo
            // step ended. The early returns in runLines come back through here too, so the undo
            // mark still gets its end.
            const AbortWindow abortWindow(m_host);
            runLines(fileName);
        }
        vkCancelCommand(true);
        vkUndoEnd();
    }
    report();
}

void SchemaRun::runLines(const QString& fileName)
{
    const SchemaFile schema = ReadSchemaFile(fileName);
    if (!schema.ok) {
        m_problems << schema.message;
        return;
    }
    // One "dst:" serves all the "src:" lines below it until the next "dst:" replaces it.
    QString target;
    for (const SchemaLine& line : schema.lines) {
        switch (line.kind) {
        case SchemaLine::Kind::Base: {
            // The names are compared exactly, and the user is asked only when they differ. Any
            // answer but yes ends the run; what was converted by then stays.
            const QString current = m_host.DefinitionsFileName();
            if (line.text != current &&
                DialogService::current().showMessage(MessageRequest(
                    QStringLiteral("Ten schemat importu został utworzony dla bazy definicji "
                                   "elementów ") +
                        line.text + QStringLiteral(" a bieżąca baza to ") + current +
                        QStringLiteral("\rCzy chcesz kontynuować?"),
                    MsgDlgType::Warning, mbYesNo)) != mrYes)
                return;
            break;
        }
        case SchemaLine::Kind::Target:
            target = line.text;
            break;
        case SchemaLine::Kind::Source: {
            const QString where = QStringLiteral("wiersz %1: ").arg(line.number);
            // Before any "dst:" the target path is empty: the active definition is the target.
            if (!layerInDrawing(GetParam(line.text, QStringLiteral("LA"))))
                break;
            const ConversionResult result =
                m_conversion.ConvertElementsBySchema(target, line.text, QString());
            switch (result.outcome) {
            case ConversionResult::Outcome::Converted:
                ++m_converted;
                break;
            case ConversionResult::Outcome::TargetNotFound:
                // Added once per source line, so a missing target with three sources appears three
                // times.
                m_notFound << target;
                break;
            case ConversionResult::Outcome::Refused:
            case ConversionResult::Outcome::Failed:
                // The line number lets the user find the entry in the schema file; the run goes on
                // with the next line.
                m_problems << where + result.problem();
                break;
            }
            break;
        }
        }
        // Tested between lines only, so a conversion already begun is finished first.
        if (m_host.StopRequested())
            return;
    }
}

// Missing targets and skipped lines get a message each; when both lists are empty nothing is
// shown. The "\r" puts each entry on its own line.
void SchemaRun::report() const
{
    DialogService& dialogs = DialogService::current();
    if (!m_notFound.isEmpty()) {
        QString list;
        for (const QString& target : m_notFound)
            list += u'\r' + target;
        dialogs.showMessage(MessageRequest(
            QStringLiteral("Nie znalazłem w bazie definicji elementów następujących "
                           "identyfikatorów lub nazw elementów:") +
                list,
            MsgDlgType::Warning, mbOK));
    }
    if (!m_problems.isEmpty()) {
        dialogs.showMessage(MessageRequest(
            QStringLiteral("Pominięto wiersze schematu importu:\r") + m_problems.join(u'\r'),
            MsgDlgType::Warning, mbOK));
    }
}
