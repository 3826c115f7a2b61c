#include "definitions/catalogue.h"

#include "definitions/definitionactivation.h"
#include "definitions/definitiontable.h"
#include "definitions/definitionoptions.h"
#include "definitions/definitionstate.h"

#include <QRegularExpression>

Catalogue::Catalogue(DefinitionTable& table, DefinitionOptions& options,
                     DefinitionActivation& activation)
    : m_table(table)
    , m_options(options)
    , m_activation(activation)
{
}

// The caption of a row is the "opis" of the row built at that depth of the selection path.
QString Catalogue::captionOf(int row, int depth)
{
    DefinitionState& state = m_table.state();
    const int saved = state.SelectionDepth;
    state.SelectionDepth = depth;
    m_table.BuildActiveDefinition(row);
    state.SelectionDepth = saved;
    return m_table.ActiveCell(QStringLiteral("opis"));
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
        state.SelectionDepth = 1;
        m_table.BuildActiveDefinition(row);
        m_categories.append({row, m_table.ActiveCell(QStringLiteral("opis"))});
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
            m_objects.append({r, captionOf(r, 2)});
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
    const bool hide = m_options.HideUndefinedDefs();
    bool anyChild = false;
    for (const int r : m_table.ChildRows(parentId)) {
        anyChild = true;
        if (hide && m_table.IsUndefinedForScale(r))
            continue;
        m_elements.append({r, captionOf(r, state.SelectionDepth + 1)});
    }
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
    if (m_categoryIndex >= 0)
        state.SelectionPath[1] = m_categories[m_categoryIndex].row;
    if (m_objectIndex >= 0)
        state.SelectionPath[2] = m_objects[m_objectIndex].row;
    const int row = m_elements[index].row;
    state.SelectionPath[state.SelectionDepth] = row;
    const QString id = m_table.rowId(row);
    if (m_table.rowType(row).isEmpty() && !id.isEmpty()) {
        return FillElementList(id) ? ElementChoice::OpenedSubGroup : ElementChoice::None;
    }
    activate(row);
    return ElementChoice::Activated;
}

QString Catalogue::SelectionPathKey() const
{
    const DefinitionState& state = m_table.state();
    QStringList rows;
    for (int i = 1; i <= state.SelectionDepth && i < SelectionPathCapacity; ++i)
        rows.append(QString::number(state.SelectionPath[i]));
    return rows.join(u';');
}

void Catalogue::RestoreSelectionPath(const QString& key)
{
    DefinitionState& state = m_table.state();
    static const QRegularExpression separators(QStringLiteral("[;\\r\\n]"));
    const QStringList rows = key.split(separators, Qt::SkipEmptyParts);
    state.SelectionDepth = int(std::min<qsizetype>(rows.size(), SelectionPathCapacity - 1));
    for (int i = 0; i < state.SelectionDepth; ++i)
        state.SelectionPath[i + 1] = rows[i].trimmed().toInt();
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
    m_options.SetAutoFirstElm(false);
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
