/*
 * Gets elements out of the open CAD through a temporary dump file. ReadElements picks the route by
 * CAD kind and version: readAcad has the CAD evaluate generated LISP, readUstnByMacro runs a BASIC
 * macro, and from version 10 WriteUstnComDump writes the dump; ReadLispDump or ReadUstnDump then
 * builds the model. V8 models may pass through RefreshEntityAttributes before they are returned.
 * The dump file and a link opened for the read are given up at the end, and a read that fails
 * returns null.
 */
#include "model/readelements.h"

#include "cadbridge/attach/indexbase.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/lisp.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/readback/lastpick.h"
#include "cadbridge/readback/locatemacro.h"
#include "cadbridge/readback/pickelement.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/windows/vkfrm.h"
#include "cadbridge/xdata/xdata.h"
#include "cadbridge/xdata/xdatatext.h"
#include "common/files.h"
#include "common/numbers.h"
#include "common/waitforfile.h"
#include "model/lispdump.h"
#include "model/ovdumplisp.h"
#include "model/ustncomdump.h"
#include "model/ustndump.h"
#include "model/ustndumpmacro.h"
#include "platform/automationerror.h"

#include <QFile>

bool RefreshAttributesOnRead = true;

namespace {

// The model in the order of the CAD's drawing when the selection came newest first.
void followDrawingOrder(CmEntities& model)
{
    if (!vkUseOle || model.Count() < 2)
        return;
    try {
        // The index base must be known before item() is asked for the drawing's first element.
        vkDetectModelSpaceIndexBase();
        const QString first = vkModelSpace.item(vkIndexBase).get(QStringLiteral("Handle")).toText();
        // Just one element is compared: if the drawing's first stands last in the model, the whole
        // model is turned round. Read as C, B, A with A first in the drawing, it becomes A, B, C.
        if (first != model.GetEntity(model.Count() - 1)->Handle)
            return;
        std::vector<std::unique_ptr<CmEntity>> members;
        while (model.Count() > 0)
            members.push_back(model.TakeEntity(model.Count() - 1));
        for (auto& member : members)
            model.AddEntity(std::move(member));
    } catch (const platform::AutomationError&) {
    }
}

std::unique_ptr<CmEntities> readAcad(int mode, const QString& promptOrHandle, double& X, double& Y,
                                     double& Z, const QString& dumpFile)
{
    QString handle;
    if (mode == 3) {
        // The click comes before the LISP runs, which then dumps the picked element by its handle.
        vkPickElement(promptOrHandle, X, Y, handle);
        Z = vkLastPickPoint.Z;
        if (handle.isEmpty())
            return nullptr;
    } else if (mode == 4) {
        handle = promptOrHandle;
    }
    if (vkEvalLisp(OvDumpLisp(mode, dumpFile, handle) + QStringLiteral("(OV_DUMP)")) != vkDone)
        return nullptr;
    // Modes 1 and 3 wait for the dump to appear; modes 0 and 4 read it as soon as the evaluation
    // returns.
    if (mode == 1 || mode == 3) {
        const int waited = WaitForFile(dumpFile, 0, QString(), 1, 30,
                                       QStringLiteral("Czekam na wybór elementów"));
        vkSendCommand(QString());
        if (waited < 1)
            return nullptr;
    }
    std::unique_ptr<CmEntities> model = ReadLispDump(dumpFile);
    if (model)
        followDrawingOrder(*model);
    return model;
}

// V7 and V8: the BASIC dump macro writes the dump; a pick also writes the point clicked.
std::unique_ptr<CmEntities> readUstnByMacro(int mode, const QString& promptOrHandle, double& X,
                                            double& Y, double& Z, const QString& fileNumber,
                                            const QString& dumpFile)
{
    if (!vkFrm)
        return nullptr;
    const bool v7 = vkCadKind == CadKind::Ustn7;
    if (mode == 3) {
        const QString pointFile = GetTempFileNameEx();
        LocateMacro macro;
        macro.functions = UstnDumpMacroFunctions(v7);
        macro.dims = vkLocateDims();
        // Captured by reference: both file names must outlive the run, so the macro must stay
        // within this block.
        macro.body = [&](const QString&) { return UstnDumpLocateBody(dumpFile, pointFile); };
        const LocateAnswer answer =
            vkRunLocateMacro(macro, promptOrHandle, QStringLiteral("Czekam na wybór elementów"));
        std::unique_ptr<CmEntities> model = answer.waited > 0 ? ReadUstnDump(dumpFile) : nullptr;
        QFile point(pointFile);
        // Read even when the element dump failed, so X, Y and Z can change although the model is
        // null. With fewer than three lines they keep their values.
        if (point.open(QIODevice::ReadOnly | QIODevice::Text)) {
            const QStringList lines = QString::fromLatin1(point.readAll()).split(u'\n');
            if (lines.size() >= 3) {
                Y = StrToFloatTolerant(lines[0].trimmed());
                X = StrToFloatTolerant(lines[1].trimmed());
                Z = StrToFloatTolerant(lines[2].trimmed());
            }
            point.close();
        }
        QFile::remove(pointFile);
        return model;
    }
    qint64 filePos = 0;
    if (mode == 4) {
        // An unknown handle also gives position 0: the first element only when it is that one.
        filePos = vkFilePosFromHandle(promptOrHandle);
        if (filePos < 0 || (filePos == 0 && vkHandleFromFilePos(0, 0) != promptOrHandle.trimmed()))
            return nullptr;
    }
    vkFrm->SetMacroLines(UstnDumpMacro(mode, dumpFile, fileNumber.trimmed().toInt(), filePos, v7));
    if (vkFrm->RunMacro() < 1)
        return nullptr;
    return ReadUstnDump(dumpFile);
}

} // namespace

void RefreshEntityAttributes(CmEntities& model)
{
    if (vkCadKind != CadKind::Ustn)
        return;
    // True only when this call opened the link; a caller's link is left open at the end.
    const bool opened = vkConnect();
    for (const auto& member : model.EntList()) {
        bool isNumber = false;
        const qint64 filePos = member->Handle.toLongLong(&isNumber);
        // A handle such as 1A3 is not a decimal number and is passed over; 4096 is taken as a file
        // position.
        if (!isNumber || filePos < 0)
            continue;
        // Both or neither: a member the CAD cannot answer for stays as it was read.
        try {
            const QString handle = vkHandleFromFilePos(filePos, 0);
            if (handle.isEmpty())
                continue;
            QString attributes;
            // Anything but 1 skips the member before its handle is touched.
            if (vkGetXData(vkElementFromHandle(handle), vkXDataAppName, attributes) != 1)
                continue;
            member->Handle = handle;
            member->XDataString = attributes;
        } catch (const platform::AutomationError&) {
        }
    }
    if (opened)
        vkDisconnect();
}

std::unique_ptr<CmEntities> ReadElements(int mode, const QString& promptOrHandle, double& X,
                                         double& Y, double& Z, const QString& fileNumber)
{
    // Mode 13 means 3 without refresh: mode becomes 3 for the macro and LISP routes, while
    // WriteUstnComDump gets 13 as given.
    const int givenMode = mode;
    const bool refresh = mode < 10;
    if (!refresh)
        mode -= 10;
    const bool opened = vkConnect();
    const QString dumpFile = GetTempFileNameEx();
    std::unique_ptr<CmEntities> model;
    try {
        switch (vkCadKind) {
        case CadKind::Ustn7:
        case CadKind::Ustn:
            if (vkCadVersion >= 10.0f) {
                if (WriteUstnComDump(dumpFile, fileNumber, promptOrHandle, givenMode, X, Y, Z))
                    model = ReadUstnDump(dumpFile);
                break; // the dump carries the attributes itself
            }
            model = readUstnByMacro(mode, promptOrHandle, X, Y, Z, fileNumber, dumpFile);
            // The refresh takes file positions in the active model: a reference's are not.
            if (model && vkCadKind == CadKind::Ustn && RefreshAttributesOnRead && refresh
                && fileNumber.trimmed().toInt() == 0)
                RefreshEntityAttributes(*model);
            break;
        case CadKind::AcadR14:
        case CadKind::Acad:
        case CadKind::Icad:
            model = readAcad(mode, promptOrHandle, X, Y, Z, dumpFile);
            break;
        default:
            break;
        }
    } catch (const platform::AutomationError&) {
        // An automation error that gets this far is answered with null, and the clean-up below
        // still runs.
        model.reset();
    }
    QFile::remove(dumpFile);
    if (opened)
        vkDisconnect();
    return model;
}

std::unique_ptr<CmEntities> ReadDrawing()
{
    double x = 0, y = 0, z = 0;
    return ReadElements(0, QString(), x, y, z, QString());
}

std::unique_ptr<CmEntity> PickEntity(const QString& prompt, double& X, double& Y, double& Z)
{
    std::unique_ptr<CmEntities> model = ReadElements(3, prompt, X, Y, Z, QString());
    // X, Y and Z may already hold the click when null is returned. TakeEntity moves the one entity
    // out before the model is destroyed.
    if (!model || model->Count() != 1)
        return nullptr;
    return model->TakeEntity(0);
}

