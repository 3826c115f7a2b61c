/*
 * Puts description texts on conduits, either a text chosen in a dialog or labels built from the
 * attributes of picked elements. The dialog route runs once and hands its text to interactive
 * placement. The attribute route loops until a pick yields nothing: it reads the element's
 * extended data and class, settles the text definition and network letter, has the labeller build
 * the text, and sets it along the line or lets the user place it. The table's SelectionPath is
 * shared state that the loop reads and rewrites, so the order of its steps matters.
 */
#include "tools/descriptions/conduitdescriptions.h"

#include "cadbridge/attach/indexbase.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/placement/textplacement.h"
#include "cadbridge/primitives/texts.h"
#include "cadbridge/readback/lastpick.h"
#include "cadbridge/state/automationsteps.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/symbology/activeangle.h"
#include "cadbridge/symbology/symbologycache.h"
#include "cadbridge/symbology/textsettings.h"
#include "cadbridge/xdata/xdata.h"
#include "cadbridge/xdata/xdatatext.h"
#include "definitions/activationhost.h"
#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"
#include "definitions/drawingengine.h"
#include "definitions/pointlabels.h"
#include "tools/descriptions/descriptionhost.h"
#include "tools/descriptions/entitypoints.h"
#include "tools/descriptions/modelreadback.h"
#include "tools/descriptions/opisprzewfrm.h"

#include <QComboBox>
#include <QRadioButton>

using platform::AutoValue;

namespace {

// The network letter a class name gives: "z" for the unidentified network, else the letter
// after "GES_Przewod" or "GES_Obudowa"; nothing when the name stops there.
QString letterOfClass(const QString& name)
{
    if (name.contains(QLatin1String("Niezident")))
        return QStringLiteral("z");
    // Both prefixes are 11 characters long, so index 11 is the character after either:
    // "GES_PrzewodWod" gives "w", and plain "GES_Przewod" gives an empty string.
    constexpr qsizetype prefix = 11;
    return name.size() > prefix ? QString(name.at(prefix).toLower()) : QString();
}

} // namespace

ConduitDescriptions::ConduitDescriptions(DefinitionTable& table, DrawingEngine& engine,
                                         DescriptionHost& host)
    : m_table(table)
    , m_engine(engine)
    , m_host(host)
{
}

// Destroying m_dialog needs the complete type TOpisPrzewFrm, which is known here.
ConduitDescriptions::~ConduitDescriptions() = default;

TOpisPrzewFrm& ConduitDescriptions::dialog()
{
    // Made at first use and then kept, so later calls show the same form again.
    if (!m_dialog)
        m_dialog = std::make_unique<TOpisPrzewFrm>(m_host.dialogOwner());
    return *m_dialog;
}

void ConduitDescriptions::PlaceConduitDescription(QChar kind)
{
    TOpisPrzewFrm& form = dialog();
    form.SelectNetworkKind(kind);
    ActivationHost& host = m_host.activationHost();
    host.BeginCadInteraction(false);
    form.exec();
    // The interaction ends once on either path: before the text is placed normally, or after it
    // when vkLockWhileDrawing is set.
    if (!vkLockWhileDrawing)
        host.EndCadInteraction(false);
    if (form.DialogAnswer == 1) {
        int justification = 14, mode = TextMode::Above;
        if (form.RadioButton2->isChecked()) {
            justification = 6;
            mode = TextMode::Below;
        } else if (form.RadioButton3->isChecked()) {
            justification = 30;
            mode = TextMode::On;
        }
        vkSetTextJustification(justification);
        vkPlaceTextInteractive(form.ComboBoxOpis->currentText(), mode, true);
    }
    if (vkLockWhileDrawing)
        host.EndCadInteraction(false);
}

// The text definition of a conduit's label: the first "Text" row after the element's own row
// that belongs to the element's object.
int ConduitDescriptions::labelDefinitionRow(int elementRow) const
{
    // The path needs at least two entries, since the object is the one above the element.
    // Semicolons around both the id and the list make whole ids match: 12 is found in "4;12" but
    // not in "112;3".
    const DefinitionState& state = m_table.state();
    const QString object =
        u';' + m_table.rowId(state.SelectionPath[std::size_t(state.SelectionDepth - 1)]) + u';';
    for (int row = elementRow + 1; row < m_table.rowCount(); ++row) {
        const QString type = m_table.RawCell(QStringLiteral("typ"), row);
        if ((type == u"Text" || type == u"Text1") &&
            (u';' + m_table.RawCell(QStringLiteral("obiekt nadrzędny"), row) + u';').contains(object))
            return row;
    }
    // Zero can stand for "none", because the search starts below elementRow.
    return 0;
}

void ConduitDescriptions::DescribeConduitsFromAttributes(QChar kind)
{
    const CadOperation link(CadOperation::Start::ConnectOnly);
    DefinitionState& state = m_table.state();
    ActivationHost& host = m_host.activationHost();
    // textRow and letter outlive each pass: an element that supplies no new value is described
    // with the one from the pick before.
    int textRow = state.SelectionPath[std::size_t(state.SelectionDepth)];
    QString letter;
    for (;;) {
        host.BeginCadInteraction(false);
        const int identified =
            m_host.IdentifyPickedElement(QStringLiteral("Wskaż przewód do opisania"));
        if (identified <= 0) {
            host.EndCadInteraction(false);
            return;
        }
        // Copied at once, because the handle is needed again after the label is drawn, when the
        // bridge's globals may have changed.
        const QString picked = vkLastPickHandle;
        const PickPoint at = vkLastPickPoint;
        AutoValue conduit;
        QString attributes, name, childs;
        if (DescriptionReadsBack())
            vkIgnoringAutomationErrors([&] {
                conduit = vkElementFromHandle(picked);
                if (vkGetXData(conduit, vkXDataAppName, attributes) != vkDone)
                    attributes.clear();
            });
        bool draw = true;
        if (identified == 2) {
            m_host.FocusMainWindow();
            draw = host.AskYesNo(QStringLiteral("Nie rozpoznano sieci. Czy kreślić mimo to?"));
        } else {
            name = m_table.ActiveCell(QStringLiteral("GML_El_Name"));
            childs = m_table.ActiveCell(QStringLiteral("GML_Childs"));
            // An element without a class name counts as a conduit and is drawn without a question,
            // but gives no letter.
            const bool conduitClass = name.isEmpty() || name.startsWith(QLatin1String("GES_Przewod"));
            const bool casing = name.startsWith(QLatin1String("GES_Obudowa"));
            if ((conduitClass || casing) && !name.isEmpty()) {
                if (const QString fromClass = letterOfClass(name); !fromClass.isEmpty())
                    letter = fromClass;
            }
            if (!conduitClass && !casing) {
                m_host.FocusMainWindow();
                draw = host.AskYesNo(
                    QStringLiteral("Wskazano element inny niż przewód. Czy kreślić mimo to?"));
            } else {
                // The search needs the element's own row, so it must come before the path's last
                // entry is overwritten with the text row.
                if (const int row =
                        labelDefinitionRow(state.SelectionPath[std::size_t(state.SelectionDepth)]))
                    textRow = row;
                state.SelectionPath[std::size_t(state.SelectionDepth)] = textRow;
                m_host.SelectPath();
                m_engine.DrawDefinitionPlain(textRow);
                if (letter.isEmpty()) {
                    QString code = m_table.DefinitionCell(QStringLiteral("k1_kod"), state.SelectionPath[1]);
                    if (code.isEmpty())
                        code = m_table.DefinitionCell(QStringLiteral("K1 kod"), state.SelectionPath[1]);
                    letter = code.toLower().left(1);
                }
            }
        }
        if (!draw)
            continue;
        // The caller's kind is a last resort, used when attributes, class and letter are all
        // empty; a blank kind means there is none.
        if (attributes.isEmpty() && name.isEmpty() && letter.isEmpty() && kind != u' ')
            letter = QString(kind);
        const QString label = m_labeller ? m_labeller(attributes + u';' + childs, name, letter)
                                         : letter;

        std::vector<PointXYZ> vertices;
        if (DescriptionReadsBack() && !conduit.isEmpty()) {
            vkDetectModelSpaceIndexBase();
            vertices = EntityPoints(conduit);
        }
        vkSetTextJustification(30);
        // Cleared so that a handle found after the drawing can only come from this label; an old
        // one would get the link meant for the new text.
        vkPlacedHandle.clear();
        LabelOnLine place;
        if (!PlaceLabelOnLine(vertices, {at.X, at.Y}, place)) {
            vkPlaceTextInteractive(label, TextMode::On, false);
        } else {
            vkSetActiveAngle(place.angle);
            // The angle must be active before the text is drawn, and the mask is switched on for
            // this one text alone.
            vkTextMask = true;
            vkDrawText(label, place.point.x, place.point.y, 0);
            vkTextMask = false;
        }
        // Ties the label to its conduit by handle: for a picked element 2F the text carries
        // "LINK=2F".
        if (m_host.labelOptions().attributes && !vkPlacedHandle.isEmpty() && !picked.isEmpty())
            vkSetXData(vkElementFromHandle(vkPlacedHandle), vkXDataAppName,
                       QStringLiteral("LINK=") + picked);
    }
}
