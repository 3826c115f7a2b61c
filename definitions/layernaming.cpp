/*
 * Expands naming macros from the selection path and the working row, and shapes the result into a
 * name for the connected CAD. DefinitionLayerName chooses between the stored columns and a
 * generated name; MakeLayerName generates one by expanding the scheme, cutting it and cleaning it
 * with the options of the CAD family. Macros are replaced one after another in the same text, so a
 * value that itself contains a later macro is expanded as well. The table is not const because the
 * expansion may rebuild its working row.
 */
#include "definitions/layernaming.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "common/spaces.h"
#include "common/textvalues.h"
#include "definitions/definitiontable.h"
#include "definitions/definitionoptions.h"
#include "definitions/definitionstate.h"

#include <algorithm>

namespace {

// A row of the selection path, or 0 when that entry names no definition row.
int pathRow(const DefinitionTable& table, int entry)
{
    const int row = table.state().SelectionPath[entry];
    return row >= DefinitionRows::Root && row < table.rowCount() ? row : 0;
}

QString pathCell(const DefinitionTable& table, const QString& name, int entry, bool raw)
{
    // An entry without a definition row gives an empty text, so its macro vanishes from the name.
    const int row = pathRow(table, entry);
    if (row == 0)
        return QString();
    return raw ? table.RawCell(name, row) : table.DefinitionCell(name, row);
}

void cleanLayerName(QString& name, QChar replacement, bool delSpaces, bool delDia)
{
    static const QString refused = QStringLiteral("<>\\/.\"?*|,='&");
    // Replacing comes before the removal of spaces: with a blank as replacement and delSpaces on,
    // "A/B" becomes "A B" and then "AB", while with "_" it stays "A_B".
    for (QChar& c : name) {
        if (refused.contains(c))
            c = replacement;
    }
    if (delSpaces)
        RemoveSpaces(name);
    if (delDia)
        name = PolishToAscii(name);
}

} // namespace

QString ExpandNameScheme(DefinitionTable& table, const QString& scheme)
{
    DefinitionState& state = table.state();
    const QString opis = QStringLiteral("opis");
    const QString id = QStringLiteral("id");
    QString text = scheme;
    bool depthChanged = false;
    if (text.contains(QLatin1String("$KTG"))) {
        text.replace(QLatin1String("$KTG"), pathCell(table, opis, 1, true));
        depthChanged = true;
    }
    if (text.contains(QLatin1String("$OBJ"))) {
        text.replace(QLatin1String("$OBJ"), pathCell(table, opis, 2, true));
        depthChanged = true;
    }
    // The category and object values are raw cells; what stays observable is that the working
    // row holds the selected definition again afterwards.
    if (depthChanged) {
        // The clamp keeps the index inside the path array whatever the depth holds.
        const int depth = std::clamp(state.SelectionDepth, 0, SelectionPathCapacity - 1);
        table.BuildActiveDefinition(state.SelectionPath[depth]);
    }
    // From here on the working row is read, so the rebuild above has to come first.
    text.replace(QLatin1String("$ELM"), table.ActiveCell(opis));
    text.replace(QLatin1String("$eit[2]"), pathCell(table, id, 2, false));
    text.replace(QLatin1String("$eit[3]"), pathCell(table, id, 3, false));
    text.replace(QLatin1String("$IKTG"), pathCell(table, id, 1, false));
    text.replace(QLatin1String("$WAR"), table.ActiveCell(QStringLiteral("warstwa")));
    text.replace(QLatin1String("$KOD"), table.ActiveCell(QStringLiteral("kod")));
    // Each column title is tried in turn; a "$(name)" that matches no column stays in the text as
    // it is.
    if (text.contains(QLatin1String("$(")) && text.contains(u')')) {
        for (int col = 0; col < table.columnCount(); ++col) {
            const QString title = table.ColumnTitle(col);
            if (!title.isEmpty())
                text.replace(QLatin1String("$(") + title + u')', table.ActiveCell(title));
        }
    }
    return text;
}

QString MakeLayerName(DefinitionTable& table, const DefinitionOptions& options)
{
    QString name = TextBeforeNote(ExpandNameScheme(table, options.LayerNameScheme()));

    // A CAD kind in neither family keeps the expanded name uncleaned.
    if (vkCadKind == CadKind::Ustn7 || vkCadKind == CadKind::Ustn) {
        cleanLayerName(name, u' ', options.LevelDelSpaces(), options.LevelDelDia());
        // Trimmed after the cleaning, because refused characters at the ends have just become
        // blanks.
        name = TrimSpaces(name);
    } else if (vkCadKind == CadKind::AcadR14 || vkCadKind == CadKind::Acad ||
               vkCadKind == CadKind::Icad) {
        cleanLayerName(name, u'_', options.AcLevelDelSpaces(), options.AcLevelDelDia());
    }
    if (TrimSpaces(name).isEmpty())
        name.clear();
    return name;
}

QString DefinitionLayerName(DefinitionTable& table, const DefinitionOptions& options,
                            bool createLayers)
{
    const QString warstwa = table.ActiveCell(QStringLiteral("warstwa"));
    const bool microStation = vkCadKind == CadKind::Ustn7 || vkCadKind == CadKind::Ustn;
    if (microStation && !vkUstnV8)
        return warstwa;
    // The generated name is returned even when empty; only the stored name below falls back to
    // "warstwa".
    if (createLayers)
        return MakeLayerName(table, options);
    const QString name = table.ActiveCell(QStringLiteral("nazwa warstwy"));
    return name.isEmpty() ? warstwa : name;
}
