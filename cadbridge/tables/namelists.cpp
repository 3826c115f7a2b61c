/*
 * Collects the names of blocks, levels or layers and reference files from the connected CAD and
 * joins them into one text. Blocks, levels and layers go through one loop over the positions of an
 * automation collection. Reference files come from the Attachments collection or, on MicroStation
 * without automation, from a macro that writes them to a temporary file. Errors are caught for
 * single items as well as for whole collections, so the caller gets a shorter or empty text, never
 * an exception from automation.
 */
#include "cadbridge/tables/namelists.h"

#include "cadbridge/attach/cadattachment.h"
#include "cadbridge/commands/answerlines.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/windows/vkfrm.h"
#include "common/files.h"
#include "platform/automationerror.h"

#include <QFile>
#include <QPlainTextEdit>

using platform::AutomationError;
using platform::AutoValue;

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// Every position from 0 to Count: collections counting from 0 and from 1 are both read whole,
// the position that does not exist in either is skipped.
QStringList namesByPosition(const AutoValue& collection)
{
    QStringList names;
    int count = 0;
    try {
        count = collection.get(QStringLiteral("Count")).toInt();
    } catch (const AutomationError&) {
        return names;
    }
    // With Count 3 the positions 0, 1, 2 and 3 are asked for: a collection counting from 0 throws
    // at 3, one counting from 1 throws at 0, and three names remain in order either way.
    for (int position = 0; position <= count; ++position) {
        try {
            names << collection.item(position).get(QStringLiteral("Name")).toText();
        } catch (const AutomationError&) {
        }
    }
    return names;
}

// A reference whose file cannot be read (missing, say) leaves out only its own name.
QStringList ustnAttachmentFiles()
{
    QStringList files;
    AutoValue attachments;
    int count = 0;
    try {
        attachments =
            vkAppIntf.get(QStringLiteral("ActiveModelReference")).get(QStringLiteral("Attachments"));
        count = attachments.get(QStringLiteral("Count")).toInt();
    } catch (const AutomationError&) {
        return files;
    }
    // Attachments are counted from 1, so position 0 is not tried as it is in namesByPosition.
    for (int i = 1; i <= count; ++i) {
        try {
            files << attachments.item(i)
                         .get(QStringLiteral("DesignFile"))
                         .get(QStringLiteral("FullName"))
                         .toText();
        } catch (const AutomationError&) {
        }
    }
    return files;
}

// Lets the CAD write the list itself: the lines are put into the macro editor and run, and the
// file they leave is read back. The order matters, since old lines must be cleared before new ones
// are appended, and the answer is there only after the run.
QStringList ustnReferenceSlotsByMacro()
{
    QStringList files;
    // The macro text lives in a widget of this window, so without the window there is nothing to
    // run.
    if (!vkFrm)
        return files;
    const QString answer = GetTempFileNameEx();
    vkFrm->Macro->clear();
    for (const QString& line : {
             QStringLiteral("Sub Main"),
             QStringLiteral("Dim i as integer"),
             QStringLiteral("Dim refFile as MbeRefFile"),
             QStringLiteral("open ") + vkBasicString(answer) +
                 QStringLiteral(" for output access write lock write as #1"),
             QStringLiteral("for i=1 to MbeRefFiles.maxRefFiles"),
             QStringLiteral("set refFile = MbeRefFiles(i)"),
             QStringLiteral("Print #1,refFile.fileName"),
             QStringLiteral("Next i"),
             QStringLiteral("Close #1"),
             QStringLiteral("End Sub"),
         })
        vkFrm->Macro->appendPlainText(line);
    vkFrm->RunMacro();
    // A missing answer leaves the list empty. The macro prints a line for each slot, used or not,
    // hence the test for blank lines; trimmed() serves that test only and the name is kept as
    // written.
    if (const std::optional<QStringList> lines = vkReadAnswerLines(answer)) {
        for (const QString& line : *lines)
            if (!line.trimmed().isEmpty())
                files << line;
    }
    // Done whether or not an answer was read, so no temporary file is left behind.
    QFile::remove(answer);
    return files;
}

} // namespace

QString vkGetBlockNames()
{
    const CadOperation operation;
    if (!vkIsAcadAutomation())
        return {};
    QStringList names;
    try {
        names = namesByPosition(vkDocument.get(QStringLiteral("Blocks")));
    } catch (const AutomationError&) {
    }
    // Filtering comes after the reading, so "*Model_Space" is fetched like the rest and dropped
    // here.
    names.removeIf([](const QString& name) { return name.startsWith(u'*'); });
    return names.join(kLineBreak);
}

QString vkGetLevelNames()
{
    const CadOperation operation;
    // namesByPosition catches its own errors, but fetching the collection happens before it is
    // entered, so a failure there has to be caught here.
    try {
        if (vkIsUstnAutomation()) {
            vkConnectCadAutomation();
            return namesByPosition(vkDocument.get(QStringLiteral("Levels"))).join(kLineBreak);
        }
        if (vkIsAcadAutomation())
            return namesByPosition(vkDocument.get(QStringLiteral("Layers"))).join(kLineBreak);
    } catch (const AutomationError&) {
    }
    return {};
}

QString vkGetReferenceFileNames()
{
    const CadOperation operation;
    // Automation is tested first; the macro is run only when that test has failed.
    if (vkIsUstnAutomation())
        return ustnAttachmentFiles().join(kLineBreak);
    if (vkIsMicroStation())
        return ustnReferenceSlotsByMacro().join(kLineBreak);
    return {};
}
