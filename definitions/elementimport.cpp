/*
 * Converts the drawing's elements that resemble a picked one into elements of the active
 * definition. The pick prepares the dialog form, the user's ticks turn its properties into a
 * source description, and the host converts what fits that description. The same description is
 * what gets recorded in the schema file, so record and conversion agree. An undo mark set before
 * the conversion lets a failed or refused import be taken back, and the layer and schema steps
 * come last, once the changes stand.
 */
#include "definitions/elementimport.h"

#include "cadbridge/input/commandcontrol.h"
#include "cadbridge/input/undomarks.h"
#include "cadbridge/placement/celllibrary.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/symbology/activestate.h"
#include "cadbridge/symbology/levelsetter.h"
#include "cadbridge/tables/leveldisplay.h"
#include "common/dialogservice.h"
#include "common/numbers.h"
#include "definitions/activationhost.h"
#include "definitions/conversion/schemafile.h"
#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"
#include "definitions/layernaming.h"
#include "model/pickproperties.h"

#include <QDateTime>

#include <cmath>

namespace {

// The order matters: the position of a kind here is turned into the position of its item in the
// dialog's type list.
const QStringList kLinearKinds = {QStringLiteral("Line"),   QStringLiteral("Shape"),
                                  QStringLiteral("Circle"), QStringLiteral("Ellipse"),
                                  QStringLiteral("Arc"),    QStringLiteral("Spline")};

// Restores the bridge's MicroStation terms however the import ends.
struct CadOwnTerms
{
    CadOwnTerms() { vkUstnTermsReadBack = false; }
    // Sets the flag to true rather than to its earlier value, so on every way out of the import it
    // ends up true.
    ~CadOwnTerms() { vkUstnTermsReadBack = true; }
    CadOwnTerms(const CadOwnTerms&) = delete;
    CadOwnTerms& operator=(const CadOwnTerms&) = delete;
};

} // namespace

// The ticks survive from one import to the next, so a property of texts or symbols needs its group
// enabled as well as its tick. Otherwise a text height ticked earlier would get into the
// description of a line.
QString ImportSourceDescription(const QString& kind, const ElementProperties& picked,
                                const ElementImportForm& form)
{
    QString source = QStringLiteral("ET=") + kind + u';';
    auto add = [&source](bool on, const char* key, const QString& value) {
        if (on)
            source += QLatin1String(key) + u'=' + value + u';';
    };
    add(form.layer, "LA", picked.layer);
    // Rounded to a whole number, halves away from zero: 2.5 is written as 3, and -1 stays -1.
    add(form.weight, "WT", QString::number(std::lround(picked.weight)));
    add(form.color, "CO", QString::number(picked.color));
    add(form.lineStyle, "LS", picked.lineStyle);
    add(form.textEnabled && form.textHeight, "TH", FloatToStrDec(6, picked.height));
    if (vkIsMicroStation()) {
        add(form.widthEnabled && form.textWidth, "TW", FloatToStrDec(6, picked.width));
    } else if (picked.height != 0.0) {
        // Outside MicroStation the width is given as a factor of the height: width 2 and height
        // 2.5 give 0.8. A zero height would divide by zero, so the item is then left out.
        add(form.widthEnabled && form.textWidth, "TP",
            FloatToStrDec(6, picked.width / picked.height));
    }
    add(form.textEnabled && form.font, "FT", picked.textStyle);
    add(form.symbolEnabled && form.symbolName, "SN", picked.blockName);
    // The rotation is the text from the form, not a property of the picked element.
    add(form.symbolEnabled && form.rotate, "RT", form.rotation);
    return source;
}

ElementImport::ElementImport(DefinitionTable& table, const DefinitionOptions& definitionOptions,
                             ActivationHost& host, ElementImportHost& importHost)
    : m_table(table)
    , m_definitionOptions(definitionOptions)
    , m_host(host)
    , m_importHost(importHost)
{
}

// Sets what depends on the picked kind and the CAD, and leaves the user's ticks and file names
// from the last import alone.
void ElementImport::prepareForm(const ElementProperties& picked)
{
    const bool acad = vkIsAcadFamily();
    m_form.scriptEnabled = acad;
    m_form.widthCaption = acad ? QStringLiteral("Współczynnik szer. tekstu")
                               : QStringLiteral("Szerokość tekstu");
    m_form.typeEnabled = true;
    if (picked.kindWord == u"Text") {
        m_form.types = {QStringLiteral("Teksty"), QStringLiteral("Teksty i linie (odnośniki)")};
        m_form.typeIndex = 0;
    } else if (kLinearKinds.contains(picked.kindWord)) {
        m_form.types = {QStringLiteral("Linia"), QStringLiteral("Obrys"),
                        QStringLiteral("Okrąg, elipsa"), QStringLiteral("Łuk"),
                        QStringLiteral("Krzywa"), QStringLiteral("Wszystkie liniowe")};
        // The kind list has one entry more than the shapes in the dialog. Circle at 2 stays 2,
        // Ellipse at 3 becomes 2, Arc at 4 becomes 3 and Spline at 5 becomes 4.
        const int index = int(kLinearKinds.indexOf(picked.kindWord));
        m_form.typeIndex = index >= 3 ? index - 1 : index; // circle and ellipse share one item
    } else {
        // Any other kind gives a single fixed item, and kindWord relies on the type list being
        // disabled to recognise this case.
        m_form.types = {picked.kindWord.isEmpty() ? QStringLiteral("Wszystkie") : picked.kindWord};
        m_form.typeIndex = 0;
        m_form.typeEnabled = false;
    }
    m_form.textEnabled = picked.kindWord == u"Text";
    m_form.widthEnabled = m_form.textEnabled;
    m_form.symbolEnabled = picked.kindWord == u"Symbol";
}

// The way back from the dialog's type index to the kind word of the description. It depends on the
// lists that prepareForm put in the form for the same pick.
QString ElementImport::kindWord(const ElementProperties& picked) const
{
    if (!m_form.typeEnabled)
        return m_form.types.value(0) == u"Wszystkie" ? QString() : picked.kindWord;
    if (picked.kindWord == u"Text")
        return m_form.typeIndex == 1 ? QStringLiteral("TextL") : QStringLiteral("Text");
    // Same order as the linear items of the dialog; the last word stands for all of them together.
    static const QStringList words = {QStringLiteral("Line"),   QStringLiteral("Shape"),
                                      QStringLiteral("Circle"), QStringLiteral("Arc"),
                                      QStringLiteral("Spline"), QStringLiteral("Linear")};
    // Circle and ellipse share item 2, which the word list would turn into "Circle"; a picked
    // ellipse keeps its own kind.
    if (m_form.typeIndex == 2 && picked.kindWord == u"Ellipse")
        return picked.kindWord;
    // An index outside the list falls back to the picked kind.
    return words.value(m_form.typeIndex, picked.kindWord);
}

// The activated row as the schema names it: the ids of its ancestors on the selection path,
// then its own id or its description.
QString ElementImport::targetPath() const
{
    const DefinitionState& state = m_table.state();
    QString path;
    // Stops one level short, as the deepest row is named separately below.
    for (int level = 1; level < state.SelectionDepth; ++level)
        path += m_table.rowId(state.SelectionPath[level]) + u';';
    const int row = state.SelectionPath[state.SelectionDepth];
    const QString id = m_table.rowId(row);
    if (!id.isEmpty())
        return path + id;
    QString opis = m_table.RawCell(QStringLiteral("opis"), row);
    if (opis.isEmpty())
        opis = m_table.ActiveCell(QStringLiteral("opis"));
    // The "*" tells a description from an id. With ancestors "A" and "B" and a row without an id
    // described as "Mur", the path is "A;B;*Mur".
    return path + u'*' + opis;
}

void ElementImport::appendSchema(const QString& source) const
{
    // A schema that cannot be written leaves the conversion as it is.
    AppendSchemaBlock(m_form.schemaFile, m_importHost.DefinitionsFileName(),
                      QDateTime::currentDateTime(), vkGetActiveFileName(), targetPath(), source);
}

void ElementImport::ImportPickedElements()
{
    if (!vkIsMicroStation() && !vkUseOle)
        return;
    // Must exist before the pick, so that the properties are read under the same terms as the
    // conversion runs.
    const CadOwnTerms ownTerms;
    ElementProperties picked;
    if (vkPickElementProperties(QStringLiteral("Wskaż element do importu:"), picked) <= 0)
        return;
    const QString type = m_table.ActiveCell(QStringLiteral("typ")).toUpper();
    DialogService& dialogs = DialogService::current();
    // Only picked texts and symbols are held to the definition's type; other kinds pass on to the
    // dialog.
    if ((picked.kindWord == u"Text" && type != u"TEXT" && type != u"TEXT1") ||
        (picked.kindWord == u"Symbol" && type != u"SYMBOL" && type != u"SYMBOL1")) {
        dialogs.showMessage(MessageRequest(
            QStringLiteral("Typ wskazanego elementu jest niezgodny z importowanym typem."),
            MsgDlgType::Warning, mbOK));
        return;
    }
    prepareForm(picked);
    if (!m_importHost.ExecElementImportDialog(m_form))
        return;
    // The mark has to precede the conversion, because both undo calls below go back to it. They
    // are made under the same tick.
    if (m_form.confirm)
        vkUndoMark();

    const QString source = ImportSourceDescription(kindWord(picked), picked, m_form);
    vkAttachCellLibrary();
    const ConversionResult result = m_importHost.ConvertElementsBySchema(
        QString(), source, m_form.scriptEnabled && m_form.appendScript ? m_form.scriptFile : QString());
    vkCancelCommand(true);
    if (!result.converted()) {
        // Not a change to keep or to record: what part of it ran is taken back where it can be.
        if (m_form.confirm)
            vkUndoBack();
        dialogs.showMessage(MessageRequest(
            QStringLiteral("Nie zaimportowano elementów: ") + result.problem() + u'.', MsgDlgType::Warning, mbOK));
        return;
    }

    // Without the tick the changes are kept unasked.
    if (m_form.confirm &&
        dialogs.showMessage(MessageRequest(
            QStringLiteral("Kliknij TAK aby zachować wykonane zmiany.\rKliknij NIE aby cofnąć "
                           "zmiany wykonane przez narzędzie importu"),
            MsgDlgType::Confirmation, mbYesNo)) != mrYes) {
        // Refused changes also skip the layer switch and the schema entry.
        vkUndoBack();
        return;
    }
    if (m_form.disableTargetLayer) {
        // The picked layer becomes active first so that, unless the two are the same, the target
        // layer is not the active one when it is switched off.
        vkSetActiveLevel(picked.layer);
        vkSetLevelDisplay(MakeLayerName(m_table, m_definitionOptions), LevelDisplay::Off);
    }
    if (m_form.appendSchema)
        appendSchema(source);
}
