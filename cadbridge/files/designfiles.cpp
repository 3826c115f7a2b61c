/*
 * Opens, switches and attaches drawing files in the connected CAD, and checks the outcome where it
 * can. The three public functions choose a helper by vkCadKind; helpers use automation where they
 * have it and otherwise send a key-in, a command line, a macro or LISP. Text sent to the CAD
 * proves nothing by itself, so opening is judged by the file shown afterwards and MicroStation
 * attaching by the number of references. A name that cannot be typed is refused before anything is
 * sent. After a switch, followNewFile renews the automation objects, which would otherwise still
 * belong to the previous drawing.
 */
#include "cadbridge/files/designfiles.h"

#include "cadbridge/attach/cadattachment.h"
#include "cadbridge/commands/cadvariables.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/commands/lisp.h"
#include "cadbridge/commands/macros.h"
#include "cadbridge/entities/automationpoints.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/activestate.h"
#include "cadbridge/tables/namelists.h"
#include "common/clock.h"
#include "common/debuglog.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "platform/automationerror.h"

#include <QFileInfo>

#include <optional>

using platform::AutomationError;
using platform::AutoValue;

namespace {

// Waited in reopenAcadFile between closing one drawing and opening the next.
constexpr int kIcadSettleMs = 2000;

// Compares absolute paths without regard to case, so C:/P/Plan.DWG and c:/p/plan.dwg are one file.
bool sameFile(const QString& shown, const QString& wanted)
{
    // Without this test two empty names would compare equal and pass for a file that opened.
    if (shown.isEmpty() || wanted.isEmpty())
        return false;
    return QFileInfo(shown).absoluteFilePath().compare(QFileInfo(wanted).absoluteFilePath(),
                                                       Qt::CaseInsensitive) == 0;
}

int refused(const QString& fileName)
{
    DebugLog(QStringLiteral("Nazwy pliku nie można przekazać do CAD: ") + fileName);
    return vkFailed;
}

// A key-in or command line says only that it was sent. What the CAD shows afterwards says
// whether the file opened; when that cannot be read the sending counts.
// Over automation the name is always known: empty is a drawing without a file.
int confirmShown(int sent, const QString& shown, const QString& fileName)
{
    // With nothing shown and a sending that gave vkDone, the result is vkDone without automation
    // but vkFailed with it, because there the empty name goes on to sameFile. A failed sending is
    // returned unchanged.
    if (sent != vkDone || (shown.isEmpty() && !vkUseOle))
        return sent;
    return sameFile(shown, fileName) ? vkDone : vkFailed;
}

// The objects of the link follow the file now shown when the link stays open after this call.
void followNewFile(const CadOperation& operation)
{
    // opened() tells whether this very operation opened the link. Inside an outer operation it is
    // false, so a nested call renews the objects its caller goes on using.
    if (!operation.opened() && vkUseOle)
        vkConnectCadAutomation();
}

// Automation is tried first; when it is not there or throws, the same file is tried by key-in. A
// call that did not throw counts as done without a further check.
int openUstnFile(const QString& fileName)
{
    const CadOperation operation;
    int result = vkFailed;
    bool opened = false;
    if (vkIsUstnAutomation()) {
        try {
            vkApp.call(QStringLiteral("OpenDesignFile"), {fileName});
            opened = true;
            result = vkDone;
        } catch (const AutomationError& error) {
            DebugLog(QStringLiteral("Nie otwarto pliku projektu: ") + error.message());
        }
    }
    if (!opened) {
        const std::optional<QString> path = vkKeyinPath(fileName);
        if (path) {
            // The file shown is asked once the key-in ran, not before.
            const int sent = vkSendCommand(QStringLiteral("RD=") + *path);
            result = confirmShown(sent, vkGetActiveFileName(), fileName);
        } else {
            result = refused(fileName);
        }
    }
    followNewFile(operation);
    return result;
}

// Without automation the drawing's own variables say which file it shows.
QString acadFileShownByVariables()
{
    const AutoValue prefix = vkReadCadVariable(QStringLiteral("DWGPREFIX"));
    const AutoValue name = vkReadCadVariable(QStringLiteral("DWGNAME"));
    if (prefix.isNull() || name.isNull())
        return {};
    return prefix.toText() + name.toText();
}

// Unlike on MicroStation, a failed automation call is final here; the command line serves the link
// without automation.
int openAcadFile(const QString& fileName)
{
    const CadOperation operation;
    int result = vkFailed;
    if (vkUseOle) {
        try {
            vkApp.get(QStringLiteral("Documents")).call(QStringLiteral("Open"), {fileName});
            result = vkDone;
        } catch (const AutomationError& error) {
            DebugLog(QStringLiteral("Nie otwarto rysunku: ") + error.message());
        }
    } else if (const std::optional<QString> name = vkCommandLineName(fileName)) {
        // The cancel prefix ends a command still running, which would otherwise take the text as
        // its own input.
        const int sent =
            vkSendCommandEx(vkCancelPrefix + QStringLiteral("_FILEOPEN ") + *name + u'\r', true);
        // Only a drawing seen to be open counts: unread variables leave the old answer 0.
        const QString shown = acadFileShownByVariables();
        result = shown.isEmpty() ? vkFailed : confirmShown(sent, shown, fileName);
    } else {
        result = refused(fileName);
    }
    // LISP definitions live in one drawing, so the flags saying they are loaded are dropped before
    // any further command relies on them. This happens after a failed open too.
    vkClearDrawingLispFlags();
    followNewFile(operation);
    return result;
}

// --- switching the AutoCAD family's drawing with its view

struct KeptView
{
    // Either an array of coordinates or an object with x, y and z, depending on the CAD;
    // restoreAcadView handles both.
    AutoValue centre;
    double height = 0.0;
};

std::optional<KeptView> readAcadView()
{
    if (!vkUseOle)
        return std::nullopt;
    try {
        KeptView view;
        view.centre = vkDocument.call(QStringLiteral("GetVariable"), {QStringLiteral("VIEWCTR")});
        view.height =
            vkDocument.call(QStringLiteral("GetVariable"), {QStringLiteral("VIEWSIZE")}).toDouble();
        // A height of zero would give a window without area, so such a view counts as not read and
        // no zoom follows.
        if (view.height > 0.0)
            return view;
    } catch (const AutomationError&) {
    }
    return std::nullopt;
}

// A window a fifth as wide as it is high around the old centre.
void restoreAcadView(const KeptView& view)
{
    double cx = 0.0, cy = 0.0, cz = 0.0;
    try {
        if (view.centre.isArray()) {
            const platform::Point3 c = view.centre.toPoint();
            cx = c[0];
            cy = c[1];
            cz = c[2];
        } else {
            cx = view.centre.get(QStringLiteral("x")).toDouble();
            cy = view.centre.get(QStringLiteral("y")).toDouble();
            cz = view.centre.get(QStringLiteral("z")).toDouble();
        }
    } catch (const AutomationError&) {
        // Without a centre the new drawing keeps the view it opened with.
        return;
    }
    // The window is narrow on purpose of the fit: in a viewport wider than a fifth of its height,
    // the height decides the zoom, so the old height returns whatever the viewport's proportions.
    // Centre 50,50 and height 100 give the corners 40,0 and 60,100.
    const double s = view.height;
    const double x1 = cx - s / 10, y1 = cy - s / 2, x2 = cx + s / 10, y2 = cy + s / 2;
    try {
        // The corners are handed over in the form in which the centre came, array or point object.
        AutoValue p1, p2;
        if (view.centre.isArray()) {
            p1 = AutoValue::point(x1, y1, cz);
            p2 = AutoValue::point(x2, y2, cz);
        } else {
            const AutoValue library = vkApp.get(QStringLiteral("Library"));
            p1 = library.call(QStringLiteral("CreatePoint"), {x1, y1, cz});
            p2 = library.call(QStringLiteral("CreatePoint"), {x2, y2, cz});
        }
        vkApp.call(QStringLiteral("ZoomWindow"), {p1, p2});
    } catch (const AutomationError&) {
        auto n = [](double v) { return FloatToStrDec(4, v); };
        // The second point ends the command; another Enter would start ZOOM again.
        vkSendCommand(vkCancelPrefix + QStringLiteral("_Zoom _w ") + n(x1) + u',' + n(y1) +
                      QStringLiteral(",0 ") + n(x2) + u',' + n(y2) + QStringLiteral(",0\r"));
    }
}

// The order matters: the view is read while the old drawing is still open, then that drawing is
// saved and closed, then the new one is opened and zoomed.
int reopenAcadFile(const QString& fileName)
{
    const CadOperation operation;
    const std::optional<KeptView> view = readAcadView();
    // With automation, a drawing that has no file on disk is left open, since saving it would
    // first have to ask for a name. Without automation the file is not checked and the commands
    // are sent.
    if (!vkUseOle || QFileInfo::exists(vkGetActiveFileName()))
        vkSendCommandEx(QStringLiteral("(command \"_qsave\")\r(command \"_CLOSE\")\r"), true);
    if (vkCadKind == CadKind::Icad)
        Clock::current().sleepMs(kIcadSettleMs);
    // The link is already held here, so the open inside renews the automation objects, and the
    // zoom below acts on the new drawing.
    const int result = vkOpenFile(fileName);
    followNewFile(operation);
    if (view && result == vkDone)
        restoreAcadView(*view);
    return result;
}

// Uses the key-in even where automation is connected. When the path cannot be typed nothing is
// sent and the current file stays.
int reopenUstnFile(const QString& fileName)
{
    const CadOperation operation;
    const std::optional<QString> path = vkKeyinPath(fileName);
    if (!path)
        return refused(fileName);
    const int sent =
        vkSendCommand((vkRestrictedProduct ? QStringLiteral("rd=") : QStringLiteral("xd=")) + *path);
    const int result = confirmShown(sent, vkGetActiveFileName(), fileName);
    followNewFile(operation);
    return result;
}

// --- references

int referenceCount()
{
    // The names come joined by line breaks: three names hold two breaks, and 2 + 1 gives 3. An
    // empty text has to be caught apart, or it would count as one reference.
    const QString files = vkGetReferenceFileNames();
    return files.isEmpty() ? 0 : int(files.count(QStringLiteral("\r\n"))) + 1;
}

// Neither the macro nor the key-in tells whether MicroStation found the file: the reference is
// known by one more of them attached afterwards.
int attachedByCount(int before)
{
    if (referenceCount() > before)
        return vkDone;
    DebugLog(QStringLiteral("MicroStation nie dołączyło odnośnika."));
    return vkFailed;
}

// The count is taken before the macro runs, as attachedByCount needs the old number. The macro's
// own result is not used.
int attachUstn7Reference(const QString& fileName)
{
    const std::optional<QString> path = vkKeyinPath(fileName);
    if (!path)
        return refused(fileName);
    const int before = referenceCount();
    vkRunMacroLines({QStringLiteral("Sub Main"),
                     QStringLiteral(" MbeSendCommand ") +
                         vkBasicString(QStringLiteral("RF=") + *path + QStringLiteral(",, ")),
                     QStringLiteral(" MbeSendReset"), QStringLiteral("End Sub")});
    return attachedByCount(before);
}

int attachUstnReference(const QString& fileName)
{
    const std::optional<QString> path = vkKeyinPath(fileName);
    if (!path)
        return refused(fileName);
    const int before = referenceCount();
    // The commas after the name leave the later fields of the key-in empty. A sending that fails
    // returns at once, without counting again.
    if (vkSendCommand(QStringLiteral("RF=") + *path + QStringLiteral(",,,,,,")) != vkDone)
        return vkFailed;
    return attachedByCount(before);
}

// The reference is named after its file, so C:\proj\walls.dwg becomes walls. It goes into model
// space at the origin with scale 1 and no rotation.
bool attachXrefByAutomation(const QString& fileName)
{
    try {
        vkDocument.get(QStringLiteral("ModelSpace"))
            .call(QStringLiteral("AttachExternalReference"),
                  {fileName, FileNameNoExt(fileName), vkMakePoint(0, 0, 0), 1.0, 1.0, 1.0, 0.0,
                   false});
        return true;
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("Nie dołączono odnośnika: ") + error.message());
        return false;
    }
}

// The LISP string keeps the path whole; its backslashes are written twice by the escaping.
int attachXrefByLisp(const QString& fileName, bool dialogCommand)
{
    const QString path = vkLispString(fileName);
    const QString lisp =
        dialogCommand
            ? QStringLiteral("(command \"_XREF\" \"_O\" %1 \"0,0,0\" \"1\" \"1\" \"0\")\r").arg(path)
            : QStringLiteral("(command \"FILEDIA\" \"0\" \"%1\" \"_O\" %2 \"0,0,0\" \"1\" \"1\" \"0\" "
                             "\"FILEDIA\" \"1\")\r")
                  .arg(vkCadKind == CadKind::Icad ? QStringLiteral("_XREF") : QStringLiteral("_-XREF"),
                       path);
    return vkEvalLisp(lisp);
}

// IntelliCAD falls back to LISP when automation fails. For the others a failed automation call is
// the answer, and LISP serves the link without automation, with vkUseVbaMacro choosing the form of
// the command.
int attachAcadReference(const QString& fileName)
{
    if (vkCadKind == CadKind::Icad)
        return attachXrefByAutomation(fileName) ? vkDone : attachXrefByLisp(fileName, false);
    const CadOperation operation;
    if (vkUseOle)
        return attachXrefByAutomation(fileName) ? vkDone : vkFailed;
    return attachXrefByLisp(fileName, vkUseVbaMacro);
}

} // namespace

int vkOpenFile(const QString& fileName)
{
    vkEnsureInitialized();
    // Marks the angle settings as not known, so they are taken from the new file at the next use.
    // It is set before the open and stays so if that fails.
    vkAngleMode = -1;
    switch (vkCadKind) {
    case CadKind::Ustn7:
    case CadKind::Ustn: return openUstnFile(fileName);
    case CadKind::AcadR14:
    case CadKind::Acad:
    case CadKind::Icad: return openAcadFile(fileName);
    default: return vkNotSupported;
    }
}

int vkReopenFile(const QString& fileName)
{
    vkEnsureInitialized();
    switch (vkCadKind) {
    case CadKind::Ustn7:
    case CadKind::Ustn: return reopenUstnFile(fileName);
    case CadKind::AcadR14:
    case CadKind::Acad:
    case CadKind::Icad: return reopenAcadFile(fileName);
    // Leads to vkNotSupported, because vkOpenFile has no case for the remaining kinds either.
    default: return vkOpenFile(fileName);
    }
}

int vkAttachReference(const QString& fileName)
{
    vkEnsureInitialized();
    switch (vkCadKind) {
    case CadKind::Ustn7: {
        // Holds the link over the first count, the sending and the second count.
        const CadOperation operation;
        return attachUstn7Reference(fileName);
    }
    case CadKind::Ustn: {
        const CadOperation operation;
        return attachUstnReference(fileName);
    }
    case CadKind::AcadR14:
    case CadKind::Acad:
    case CadKind::Icad: return attachAcadReference(fileName);
    default: return vkNotSupported;
    }
}
