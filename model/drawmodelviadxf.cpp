/*
 * Moves a whole model into the connected drawing through a temporary DXF file and ties the two
 * together again afterwards. DrawModelViaDxf has the file written, merges it and gives the
 * entities the handles the merge reports, matched by position alone. RemapEntityLinks makes the
 * same exchange inside the attribute strings, where entities name each other. The order of these
 * steps matters: the file's handles are the keys by which the links are found, so they are
 * collected before SetEntityHandles replaces them.
 */
#include "model/drawmodelviadxf.h"

#include "cadbridge/commands/cadview.h"
#include "cadbridge/commands/lisp.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/files/dxfmerge.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/xdata/xdata.h"
#include "cadbridge/xdata/xdatatext.h"
#include "common/debuglog.h"
#include "common/files.h"
#include "model/cadmodel.h"
#include "model/dxffilewriter.h"
#include "model/entityhandles.h"
#include "model/transferstate.h"
#include "platform/automationerror.h"

#include <QFile>

namespace {

// The file's first handle is "64".
constexpr int kFirstFileHandle = 100;

// Ties the file on disk to a scope: the destructor deletes it on each way out, the early returns
// after a failed write or merge included. It cannot be copied, since the first copy to go would
// delete the file under the other.
class TemporaryFile
{
public:
    explicit TemporaryFile(QString name)
        : m_name(std::move(name))
    {
    }
    ~TemporaryFile() { QFile::remove(m_name); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const QString& name() const { return m_name; }

private:
    QString m_name;
};

// The element is looked up by entity.Handle, so with write set the entity must already carry its
// handle in the drawing, not the one from the file.
bool remap(CmEntity& entity, const QStringList& oldHandles, const QStringList& newHandles,
           bool write)
{
    if (!vkReplaceXDataHandles(*PackedTextEditor(entity.XDataString), oldHandles, newHandles))
        return false;
    if (write) {
        // An automation error ends the write of this one element only: the model's string keeps
        // its new handles and the change still counts.
        try {
            vkSetXData(vkElementFromHandle(entity.Handle.toString()), vkXDataAppName, entity.XDataString);
        } catch (const platform::AutomationError&) {
        }
    }
    return true;
}

} // namespace

bool RemapEntityLinks(CmEntities& model, const QStringList& oldHandles,
                      const QStringList& newHandles, bool write)
{
    // The link to the CAD is made only when elements are written, and it then lasts for the whole
    // loop.
    std::optional<CadOperation> link;
    if (write)
        link.emplace(CadOperation::Start::ConnectOnly);
    bool changed = false;
    for (const auto& member : model.EntList()) {
        // The |= runs remap for each member; a short-circuiting || would stop translating after
        // the first change.
        changed |= remap(*member, oldHandles, newHandles, write);
        if (CmSymbolEntity* symbol = ExactlyAs<CmSymbolEntity>(member.get())) {
            for (const auto& a : symbol->Attributes.EntList())
                if (CmTextEntity* text = ExactlyAs<CmTextEntity>(a.get()); text && !text->Text.isEmpty())
                    changed |= remap(*text, oldHandles, newHandles, write);
            for (const auto& a : symbol->Attributes.EntList())
                if (CmTextEntity* text = ExactlyAs<CmTextEntity>(a.get()); text && text->Leader)
                    changed |= remap(*text->Leader, oldHandles, newHandles, write);
        } else if (CmTextEntity* text = ExactlyAs<CmTextEntity>(member.get()); text && text->Leader) {
            changed |= remap(*text->Leader, oldHandles, newHandles, write);
        }
    }
    return changed;
}

ModelTransferResult DrawModelViaDxf(CmEntities& model)
{
    const CadOperation link(CadOperation::Start::ConnectOnly);
    const TemporaryFile file(GetTempFileNameEx() + QStringLiteral(".dxf"));
    // The counter is shared state, so it is set back before the file is written, whatever an
    // earlier transfer left in it.
    DxfHandleCounter = kFirstFileHandle;
    vkShowPrompt(QString(), QStringLiteral("Generuję listę obiektów do utworzenia..."));
    const DxfWriteResult written = WriteDxfFile(model, file.name());
    if (!written.ok)
        return {false, written.message};

    const QStringList fileHandles = GetEntityHandles(model);
    QStringList newHandles;
    if (vkMergePreparedDxf(file.name(), true, newHandles) != vkDone)
        return {false, QStringLiteral("Nie udało się wczytać przygotowanego pliku DXF do rysunku.")};
    vkShowPrompt(QString(), QStringLiteral("Aktualizuję zależności..."));

    ModelTransferResult result{true, QString()};
    if (!written.renamed.isEmpty()) {
        result.message = QStringLiteral("Nazwy, których program CAD nie przyjmuje, zmieniono: ") +
                         written.renamed.join(QStringLiteral(", ")) + u'.';
        DebugLog(result.message);
    }
    // The lists are paired by index: if the file held 10 elements and the merge reported 9, the
    // entities after the gap would take their neighbours' elements. All handles are emptied
    // instead.
    if (newHandles.size() != fileHandles.size()) {
        // Which element belongs to which entity is unknown then.
        result = {false, QStringLiteral("Wczytano %1 obiektów zamiast %2: obiekty modelu nie "
                                        "otrzymały uchwytów.")
                             .arg(newHandles.size())
                             .arg(fileHandles.size())};
        DebugLog(result.message);
        QStringList none;
        for (qsizetype i = 0; i < fileHandles.size(); ++i)
            none << QString();
        SetEntityHandles(model, none);
    } else {
        SetEntityHandles(model, newHandles);
        // Comes after SetEntityHandles because remap finds the elements by the new handles.
        if (vkCadKind == CadKind::Ustn)
            RemapEntityLinks(model, fileHandles, newHandles, true);
    }
    // Runs after a count mismatch too, as the elements are in the drawing by then. The LISP test
    // on ss skips the command when ssget finds no multiline and returns nil.
    if (vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad)
        vkEvalLisp(QStringLiteral("(setq ss (ssget \"_X\" '((0 . \"MLINE\"))))\r"
                                  "(if ss (command \"_.change\" ss \"\" \"_P\" \"_LT\" "
                                  "\"CONTINUOUS\" \"\"))\r(setq ss nil)\r"));
    return result;
}
