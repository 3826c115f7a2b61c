// The attribute window's checks and its save onto the drawing element.

#include "exchange/attributes/atrybutyfrm.h"

#include "cadbridge/commands/commands.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/elements/elementtext.h"
#include "cadbridge/placement/entitysettings.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/xdata/xdata.h"
#include "cadbridge/xdata/xdatatext.h"
#include "common/functioncall.h"
#include "common/language.h"
#include "common/numbers.h"
#include "exchange/attributes/attributechecks.h"
#include "exchange/attributes/attributestring.h"
#include "platform/automationerror.h"

#include <QPushButton>
#include <QTableWidget>

using platform::AutomationError;
using platform::AutoValue;

namespace {

QString saveFailedMessage()
{
    return LangMsg(QStringLiteral("AtrMsgSaveFailed"), QStringLiteral("Nie mogę zapisać artybutów!"));
}

// A value that would not read back as it was left.
QString unstorableMessage(const QString& name, const QString& value)
{
    // Both texts go in with one arg call, which fills %1 and %2 in a single pass, so a "%2" inside
    // the attribute's name or value is shown as typed.
    return LangMsg(QStringLiteral("AtrMsgUnstorable"),
                   QStringLiteral(
                       "Nie można zapisać wartości atrybutu %1: „%2”.\r"
                       "Nawiasy w wartości muszą się zamykać, a średnik rozdziela atrybuty."))
        .arg(name, value);
}

// Case does not matter but the whole name must match: "sup" and "Supp" pass, "SUP1" does not.
bool isSupplyStyle(const QString& name)
{
    const QString upper = name.toUpper();
    return upper == u"SUP" || upper == u"SUPP";
}

// The link closed at the end when the save opened it.
struct SaveLink
{
    // Creating the object is what connects, and the destructor disconnects on whichever return
    // ends the save.
    bool opened = vkConnect();
    ~SaveLink()
    {
        if (opened)
            vkDisconnect();
    }
};

// Collected while the rows are prepared, written to the drawing only once the attributes are
// stored.
struct LinkedTextChange
{
    QString handle;
    QString text;
};

// An error while looking the handle up counts as "gone", so the save then stores the row's text in
// place of the link.
bool linkedTextExists(const QString& handle)
{
    try {
        return !vkElementFromHandle(handle).isNotFound();
    } catch (const AutomationError&) {
        return false;
    }
}

} // namespace

bool TAtrybutyFrm::ValidateAttributes()
{
    QList<CheckedValue> values;
    // The cells are read, not the `shown` of m_rows, which lags behind typing until a save.
    // cellValue counts rows from 1, so m_rows[0] is cellValue(1).
    for (int i = 0; i < m_rows.size(); ++i)
        values.append({m_rows[i].name, cellValue(i + 1)});
    // The "::" is needed: without it the name finds this method, which takes no arguments.
    const AttributeCheck check = ::ValidateAttributes(values);
    // Done before the result is looked at, so cells are cleared even when the check passes.
    for (const int index : check.emptied)
        setCell(index, QString());
    if (check.passed)
        return true;
    m_host.ShowMessageDlg(check.message, MsgDlgType::Warning, mbOK, 0);
    if (check.disableSave) {
        activateWindow();
        ButtonSaveAttr->setEnabled(false);
        m_saveBeforeEdit = false;
    }
    return false;
}

void TAtrybutyFrm::ButtonSaveAttrClick()
{
    if (m_rows.size() == 1 && m_rows.first().name.isEmpty())
        return;
    if (vkPlacedHandle.isEmpty()) {
        m_host.ShowMessageDlg(saveFailedMessage(), MsgDlgType::Warning, mbOK, 0);
        return;
    }
    if (!ValidateAttributes())
        return;

    // Stands outside the try block, so the link is still open while the handler below runs and is
    // closed after it.
    const SaveLink link;
    try {
        const AutoValue element = vkElementFromHandle(vkPlacedHandle);
        // Caught at the end of this method, which shows the one message for a failed save.
        if (element.isNotFound())
            throw AutomationError(AutomationError::Kind::Failed, saveFailedMessage());

        // The rows as they will be stored: a linked text keeps its link with the new text, a
        // link to a text that is gone becomes the value.
        QList<AttributeRow> rows = m_rows;
        // Like the copy of the rows, this is only a plan: an early return leaves m_rows and the
        // linked texts as they were.
        QList<LinkedTextChange> texts;
        for (int i = 0; i < rows.size(); ++i) {
            AttributeRow& row = rows[i];
            row.shown = cellValue(i + 1);
            if (!row.raw.startsWith(QLatin1String("$texthandle")))
                continue;
            const FunctionCall call = ParseFunctionCall(row.raw, 20);
            if (call.args.isEmpty())
                continue;
            if (linkedTextExists(call.args.first())) {
                texts.append({call.args.first(), row.shown});
                // A row whose raw value starts with "$texthandle" is stored by that raw value, not
                // by `shown`, so the new text has to be put into the link itself.
                row.raw = TextHandleLink(call.args.first(), row.shown);
            } else {
                row.raw = row.shown;
            }
        }
        // Nothing is stored when a value would come back otherwise: the person mends it first.
        if (const qsizetype bad = UnstorableRow(editedRows(rows)); bad >= 0) {
            m_host.ShowMessageDlg(unstorableMessage(rows[bad].name, rows[bad].shown),
                                  MsgDlgType::Warning, mbOK, 0);
            // QTableWidget counts rows from 0, as UnstorableRow does, so nothing is added here,
            // unlike for cellValue.
            PropGrid->setCurrentCell(int(bad), 1);
            return;
        }
        const QString edited = attributeStringOf(rows);
        // Items the window does not edit survive the merge: with "a=1;x=7;KOD=K" and only row a
        // changed to 5, the result is "a=5;x=7;KOD=K".
        const QString stored = MergeEditedValues(m_origAttributes, edited, editedRows(rows));

        // The attributes first: a refused write leaves the drawing as it was.
        vkPendingAttributes = stored;
        if (vkSetXData(element, vkXDataAppName, stored) != vkDone) {
            m_host.ShowMessageDlg(saveFailedMessage(), MsgDlgType::Warning, mbOK, 0);
            return;
        }
        m_rows = rows;
        // A link that became its value is typed into the grid from now on.
        refreshValueFlags();
        // The editor of the current cell was chosen for the row as it was before the save, so it
        // is chosen again.
        if (m_currentRow >= 0)
            ChooseCellEditor(m_currentRow + 1, false);
        // The next save merges into this string, and applyLineStyleScale may read the code from
        // it, so it must be renewed before both.
        m_origAttributes = stored;
        // Each text has its own try block: the attributes are already stored, so one text that
        // fails neither stops the others nor reports a failed save.
        for (const LinkedTextChange& change : std::as_const(texts)) {
            try {
                const AutoValue text = vkElementFromHandle(change.handle);
                if (!text.isNotFound())
                    vkSetElementText(text, change.text);
            } catch (const AutomationError&) {
            }
        }
        // Only a whole positive number sets the scale; an empty cell or "200 mm" fails toInt and
        // is skipped.
        for (int i = 0; i < m_rows.size(); ++i) {
            bool number = false;
            const int diameter = m_rows[i].shown.toInt(&number);
            if (m_rows[i].name == u"srednica" && number && diameter > 0)
                applyLineStyleScale(element, diameter);
        }
        // Reached only after the attributes were written, so a refused save leaves the remembered
        // values alone.
        RememberChangedValues();
        if (MenuItemCloseAfterAttrUpdate->isChecked())
            hide();
    } catch (const AutomationError&) {
        m_host.ShowMessageDlg(saveFailedMessage(), MsgDlgType::Warning, mbOK, 0);
    }
}

void TAtrybutyFrm::RememberChangedValues()
{
    m_rememberedValues = RememberValues(m_changedValues, m_rememberedValues);
}

// A supply pipe's line style is drawn at its diameter: millimetres as metres.
void TAtrybutyFrm::applyLineStyleScale(const AutoValue& element, int diameter)
{
    // The divisor is a double on purpose: 200 gives 0.2, where whole-number division would give 0.
    const double scale = diameter / 1000.0;
    switch (vkCadKind) {
    case CadKind::Ustn:
        try {
            if (!isSupplyStyle(element.get(QStringLiteral("LineStyle")).get(QStringLiteral("Name")).toText()))
                return;
            const AutoValue model = vkAppIntf.get(QStringLiteral("ActiveModelReference"));
            // The command sent below works on the selection, so anything selected earlier would be
            // rescaled too.
            model.call(QStringLiteral("UnselectAllElements"));
            model.call(QStringLiteral("SelectElement"), {element, true});
            // The point accepts the change, and "choose none" leaves nothing selected afterwards.
            vkSendCommand(QStringLiteral("change linestyle scale ") + FloatToStrDec(3, scale) +
                          QStringLiteral(";xy=0,0;choose none"));
        } catch (const AutomationError&) {
        }
        return;
    case CadKind::Acad:
    case CadKind::Icad: {
        bool supply = false;
        try {
            supply = isSupplyStyle(element.get(QStringLiteral("StyleName")).toText());
        } catch (const AutomationError&) {
            // When the style cannot be read the code decides, taken from the string just stored.
            // The test is for a substring, so "KOD=SUPP" matches as well.
            supply = m_origAttributes.contains(QLatin1String("KOD=SUP"));
        }
        if (supply)
            vkSetMLineScale(element, scale);
        return;
    }
    default: return;
    }
}
