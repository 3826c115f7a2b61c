/*
 * Lists the definition table level by level and turns each choice into a path of row numbers in
 * the shared DefinitionState. SelectionPath[0] is the root row, [1] the category, [2] the object,
 * and later entries are elements or nested sub-groups; SelectionDepth says how far the path
 * counts. Each listed row is built into the table's one working row to get its caption, so the
 * path above a list must be set before the list is filled. History keys store such a path and
 * replay it through the same choosing methods.
 */
#include "definitions/catalogue.h"

#include "common/numbers.h"
#include "definitions/definitionactivation.h"
#include "definitions/definitiontable.h"
#include "definitions/definitionoptions.h"
#include "definitions/definitionstate.h"
#include "definitions/layernaming.h"

#include <QRegularExpression>

#include <cmath>

int ElementIconForType(const QString& type)
{
    const QString t = type.toUpper();
    if (t == u"LINE")
        return ElementIcon::Line;
    if (t == u"SHAPE")
        return ElementIcon::Shape;
    if (t == u"TEXT" || t == u"TEXT1")
        return ElementIcon::Text;
    if (t == u"SYMBOL" || t == u"SYMBOL1")
        return ElementIcon::Symbol;
    if (t == u"SPLINE")
        return ElementIcon::Spline;
    if (t == u"CIRCLE")
        return ElementIcon::Circle;
    if (t == u"RECTANGLE" || t == u"RECTANGLEP")
        return ElementIcon::Rectangle;
    return ElementIcon::Other;
}

Catalogue::Catalogue(DefinitionTable& table, DefinitionOptions& options,
                     DefinitionActivation& activation)
    : m_table(table)
    , m_options(options)
    , m_activation(activation)
    , m_history(table)
{
}

// The caption of a row is the "opis" of the row built at that depth of the selection path.
CatalogueEntry Catalogue::entryOf(int row, int depth)
{
    // The build takes its ancestors from the path entries below the depth, so the depth is set for
    // this one call and then put back. Caption and icon are read before another build overwrites
    // the working row.
    DefinitionState& state = m_table.state();
    const int saved = state.SelectionDepth;
    state.SelectionDepth = depth;
    m_table.BuildActiveDefinition(row);
    state.SelectionDepth = saved;
    const int icon = m_table.IsUndefinedForScale(row)
                         ? ElementIcon::Undefined
                         : ElementIconForType(m_table.ActiveCell(QStringLiteral("typ")));
    return {row, m_table.ActiveCell(QStringLiteral("opis")), icon};
}

// Works downwards from path entries 1 and 2: category "A", object "&1" and element "&-2" give "A1"
// for the object and then "A1-2". The codes of sub-groups between object and element do not enter.
QString Catalogue::fullCode(int row) const
{
    const DefinitionState& state = m_table.state();
    auto code = [&](int r) {
        const QString kod = r >= DefinitionRows::Root && r < m_table.rowCount()
                                ? m_table.DefinitionCell(QStringLiteral("kod"), r)
                                : QString();
        return kod.isEmpty() ? QStringLiteral("&") : kod;
    };
    QString object = code(state.SelectionPath[2]);
    object.replace(u'&', code(state.SelectionPath[1]));
    QString element = code(row);
    element.replace(u'&', object);
    return element;
}

std::optional<int> Catalogue::objectMenuColor(int index) const
{
    if (index < 0 || index >= m_objects.size() || m_table.columnCache().menuKolor < 0)
        return std::nullopt;
    const QString cell = m_table.RawCell(QStringLiteral("menu kolor"), m_objects[index].row);
    if (!IsNumber(cell))
        return std::nullopt;
    // Rounded into a wider integer first, so that the range can be tested before narrowing to int;
    // 0.4 rounds to 0 and gives no colour.
    const long long color = std::llround(StrToFloatTolerant(cell));
    if (color == 0 || color < INT_MIN || color > INT_MAX)
        return std::nullopt;
    return int(color);
}

void Catalogue::activate(int row)
{
    m_activation.ActivateDefinition(row);
}

void Catalogue::FillCategoryList()
{
    DefinitionState& state = m_table.state();
    m_categories.clear();
    m_objects.clear();
    m_elements.clear();
    m_categoryIndex = m_objectIndex = m_elementIndex = -1;
    state.SelectionPath[0] = DefinitionRows::Root;
    for (int row = DefinitionRows::Active; row < m_table.rowCount(); ++row) {
        const QString id = m_table.rowId(row);
        if (id.isEmpty() || id.startsWith(u'_') || m_table.rowParent(row) != DefaultAttrId ||
            !m_table.rowType(row).isEmpty())
            continue;
        state.SelectionPath[1] = row;
        // At depth 1 the build merges path entry 0 alone, the root row set above. Entry 1 is the
        // category itself, which is not its own ancestor.
        state.SelectionDepth = 1;
        m_table.BuildActiveDefinition(row);
        m_categories.append({row, m_table.ActiveCell(QStringLiteral("opis")), -1});
    }
    if (m_categories.isEmpty())
        return;
    chooseCategory(0);
    if (!m_options.AutoFirstElm())
        chooseObject(m_objectIndex);
}

void Catalogue::chooseCategory(int index)
{
    if (index < 0 || index >= m_categories.size())
        return;
    DefinitionState& state = m_table.state();
    m_categoryIndex = index;
    const int row = m_categories[index].row;
    state.SelectionPath[1] = row;
    state.SelectionDepth = 1;
    m_objects.clear();
    m_elements.clear();
    m_objectIndex = m_elementIndex = -1;

    const QString id = m_table.rowId(row);
    if (!id.isEmpty()) {
        const bool hide = m_options.HideUndefinedDefs();
        for (const int r : m_table.ChildRows(id)) {
            if (hide && m_table.IsUndefinedForScale(r))
                continue;
            CatalogueEntry entry = entryOf(r, 2);
            entry.icon = -1;
            m_objects.append(entry);
            // The depth reaches 2 only once an object is listed, so a category whose objects are
            // missing or all hidden is activated below at depth 1.
            state.SelectionDepth = 2;
        }
    }
    if (!m_objects.isEmpty())
        m_objectIndex = 0;
    else
        activate(row);
}

void Catalogue::selectObject(int index)
{
    if (index >= 0 && index < m_objects.size())
        m_objectIndex = index;
}

void Catalogue::chooseObject(int index)
{
    if (index < 0 || index >= m_objects.size())
        return;
    DefinitionState& state = m_table.state();
    m_objectIndex = index;
    const int row = m_objects[index].row;
    state.SelectionPath[2] = row;
    state.SelectionDepth = 2;
    // FillElementList also returns true for a row without children, so the depth tells the
    // difference: it has gone from 2 to 3 when there is a child. Hidden children count too, so an
    // object with no others gets an empty list and is not activated.
    const bool listed = FillElementList(m_table.rowId(row)) && state.SelectionDepth == 3;
    if (!listed) {
        activate(row);
        return;
    }
    if (m_options.AutoFirstElm() && !m_elements.isEmpty())
        chooseElement(0);
}

void Catalogue::selectElement(int index)
{
    if (index >= 0 && index < m_elements.size())
        m_elementIndex = index;
}

bool Catalogue::FillElementList(const QString& parentId)
{
    DefinitionState& state = m_table.state();
    if (state.SelectionDepth + 1 >= SelectionPathCapacity)
        return false;
    m_elements.clear();
    m_elementIndex = -1;
    m_captionList.clear();
    m_codeList.clear();
    const bool hide = m_options.HideUndefinedDefs();
    bool anyChild = false;
    for (const int r : m_table.ChildRows(parentId)) {
        anyChild = true;
        if (hide && m_table.IsUndefinedForScale(r))
            continue;
        m_elements.append(entryOf(r, state.SelectionDepth + 1));
        m_captionList += u',' + m_elements.last().caption;
        m_codeList += u',' + fullCode(r);
    }
    // Raised after the loop, because all siblings have to be built at the same depth.
    if (anyChild)
        ++state.SelectionDepth;
    return true;
}

Catalogue::ElementChoice Catalogue::chooseElement(int index)
{
    if (index < 0 || index >= m_elements.size())
        return ElementChoice::None;
    DefinitionState& state = m_table.state();
    m_elementIndex = index;
    // selectObject moves the index without touching the path, so the first two levels are written
    // again from the indexes.
    if (m_categoryIndex >= 0)
        state.SelectionPath[1] = m_categories[m_categoryIndex].row;
    if (m_objectIndex >= 0)
        state.SelectionPath[2] = m_objects[m_objectIndex].row;
    // Copied out of the list, because opening a sub-group clears m_elements.
    const int row = m_elements[index].row;
    // The depth is that of the listed elements: 3 for the children of an object, 4 after a
    // sub-group is opened, whose own row then stays in entry 3 as an ancestor.
    state.SelectionPath[state.SelectionDepth] = row;
    const QString id = m_table.rowId(row);
    if (m_table.rowType(row).isEmpty() && !id.isEmpty()) {
        return FillElementList(id) ? ElementChoice::OpenedSubGroup : ElementChoice::None;
    }
    activate(row);
    AddToHistory();
    return ElementChoice::Activated;
}

void Catalogue::AddToHistory()
{
    if (m_table.state().ActivationMode != 0)
        return;
    m_history.add(SelectionPathKey(),
                  [this] { return ExpandNameScheme(m_table, m_options.HistoryScheme()); });
}

void Catalogue::MenuItemHistoriaClick(int position)
{
    if (position < 0 || position >= m_history.entries().size())
        return;
    const QString key = m_history.entries()[position].Key;
    RestoreSelectionPath(key);
    if (position > 1)
        m_history.moveToFront(position);
    // The lists show three levels; an element of a sub-group is activated along its whole path.
    DefinitionState& state = m_table.state();
    const QList<int> rows = pathRows(key);
    if (rows.isEmpty())
        return;
    // Restoring went through chooseCategory and chooseObject, which set the depth for their own
    // levels. For the key "14;15;18;20" the path is written out again, so that row 20 is activated
    // at depth 4 with 14, 15 and 18 above it.
    state.SelectionDepth = int(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        state.SelectionPath[i + 1] = rows[i];
    activate(rows.last());
}

QString Catalogue::SelectionPathKey() const
{
    const DefinitionState& state = m_table.state();
    QStringList rows;
    for (int i = 1; i <= state.SelectionDepth && i < SelectionPathCapacity; ++i)
        rows.append(QString::number(state.SelectionPath[i]));
    return rows.join(u';');
}

QList<int> Catalogue::pathRows(const QString& key)
{
    static const QRegularExpression separators(QStringLiteral("[;\\r\\n]"));
    const QStringList texts = key.split(separators, Qt::SkipEmptyParts);
    QList<int> rows;
    // Reads at most one row less than the path's capacity, since entry 0 is not part of a key.
    // Text that is no number becomes 0.
    for (qsizetype i = 0; i < texts.size() && i < SelectionPathCapacity - 1; ++i)
        rows.append(texts[i].trimmed().toInt());
    return rows;
}

// Keys hold row numbers and not ids, so they fit the table as long as its rows keep their places.
// An empty key gives depth 0, and SelectPath then leaves the lists alone.
void Catalogue::RestoreSelectionPath(const QString& key)
{
    DefinitionState& state = m_table.state();
    const QList<int> rows = pathRows(key);
    state.SelectionDepth = int(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        state.SelectionPath[i + 1] = rows[i];
    SelectPath();
}

namespace {

int indexOfRow(const QVector<CatalogueEntry>& entries, int row)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].row == row)
            return int(i);
    }
    return -1;
}

} // namespace

void Catalogue::SelectPath()
{
    DefinitionState& state = m_table.state();
    const bool autoFirst = m_options.AutoFirstElm();
    // With the option on, chooseObject would go on to choose the first element, and could activate
    // it and add it to the history.
    m_options.SetAutoFirstElm(false);
    // Taken before the choices below, which overwrite the depth. Path entry 2 is read later, since
    // chooseCategory itself writes entry 1.
    const int depth = state.SelectionDepth;
    const int elementRow = state.SelectionPath[3];
    if (depth > 0) {
        const int category = indexOfRow(m_categories, state.SelectionPath[1]);
        if (category >= 0) {
            chooseCategory(category);
            if (depth > 1) {
                const int object = indexOfRow(m_objects, state.SelectionPath[2]);
                if (object >= 0) {
                    chooseObject(object);
                    if (depth > 2)
                        selectElement(indexOfRow(m_elements, elementRow));
                }
            }
        }
    }
    m_options.SetAutoFirstElm(autoFirst);
}
