/*
 * Saves form controls to a profile file, restores them and tells whether they still match it.
 * kindOf sorts a control into a Kind, sectionOf finds its section, and the public functions switch
 * on the Kind; the static casts there rely on kindOf having checked the type. Single values share
 * a section per kind and are keyed by object name, while text boxes and grids have a section named
 * after the control. Controls of no known kind, or without a name, are passed over.
 */
#include "common/controlstates.h"

#include "common/ovgrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>

#include <algorithm>

using platform::ProfileFile;

// When false, restoring and comparing leave out grid row 0, so a form keeps the headings it set
// itself. Saving writes row 0 either way.
bool RestoreGridHeaderRow = true;

namespace {

// Defaults that stored data cannot hold, to tell a missing key from an empty value.
const QString kStoredSentinel = QStringLiteral("##$$%$#@@#@!#34");
// Returned for the first line number that is missing, which is how reading knows where the text
// ends.
const QString kMemoEndSentinel = QStringLiteral("$!@#$!@#$");
const QString kRichEditEndSentinel = QStringLiteral("@@#$%^&*(((@@!@");

// A grid of this many cells in a file is taken as damage, not as a table.
constexpr qint64 kMaxGridCells = 10'000'000;

enum class Kind {
    None,
    Edit,
    CheckBox,
    RadioButton,
    ComboBox,
    MenuItem,
    SpinEdit,
    Memo,
    RichEdit,
    Grid
};

// Accepts a grid's model as well as its widget. Null and unknown types give None, which the
// callers treat as nothing to do.
Kind kindOf(const QObject* control)
{
    if (!control)
        return Kind::None;
    if (qobject_cast<const TOvGrid*>(control) || qobject_cast<const TOvGridModel*>(control))
        return Kind::Grid;
    // File and folder edits may be composite widgets; they show their text as "text".
    if (qobject_cast<const QLineEdit*>(control) || control->inherits("TFilenameEdit") ||
        control->inherits("TDirectoryEdit") || control->inherits("TGeoPntNrEdit"))
        return Kind::Edit;
    if (qobject_cast<const QCheckBox*>(control))
        return Kind::CheckBox;
    if (qobject_cast<const QRadioButton*>(control))
        return Kind::RadioButton;
    if (qobject_cast<const QComboBox*>(control))
        return Kind::ComboBox;
    if (qobject_cast<const QAction*>(control))
        return Kind::MenuItem;
    if (qobject_cast<const QSpinBox*>(control))
        return Kind::SpinEdit;
    if (qobject_cast<const QPlainTextEdit*>(control))
        return Kind::Memo;
    if (qobject_cast<const QTextEdit*>(control))
        return Kind::RichEdit;
    return Kind::None;
}

// A check box named cbGrid goes under TCheckBox with the key cbGrid; a memo named Notes gets the
// section Notes. Two controls of one kind in the same file therefore need different names.
QString sectionOf(Kind kind, const QObject* control)
{
    switch (kind) {
    case Kind::Edit: return QStringLiteral("TEdit");
    case Kind::CheckBox: return QStringLiteral("TCheckBox");
    case Kind::RadioButton: return QStringLiteral("TRadioButton");
    case Kind::ComboBox: return QStringLiteral("TComboBox");
    case Kind::MenuItem: return QStringLiteral("TMenuItem");
    case Kind::SpinEdit: return QStringLiteral("TSpinEdit");
    default: return control->objectName();
    }
}

bool isChecked(const QObject* control)
{
    if (const auto* action = qobject_cast<const QAction*>(control))
        return action->isChecked();
    return static_cast<const QAbstractButton*>(control)->isChecked();
}

void setChecked(QObject* control, bool checked)
{
    if (auto* action = qobject_cast<QAction*>(control))
        action->setChecked(checked);
    else
        static_cast<QAbstractButton*>(control)->setChecked(checked);
}

// Lines as a text control's line list has them: none for an empty text, and a final line
// break starts no line.
QStringList textLines(const QObject* control)
{
    const QString text = qobject_cast<const QPlainTextEdit*>(control)
                             ? static_cast<const QPlainTextEdit*>(control)->toPlainText()
                             : static_cast<const QTextEdit*>(control)->toPlainText();
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(u'\n');
    // Two lines with a break after the second split into three parts, the last of them empty and
    // dropped. Only one is dropped, so a blank line before it survives.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void setTextLines(QObject* control, const QStringList& lines)
{
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        memo->setPlainText(lines.join(u'\n'));
    else
        static_cast<QTextEdit*>(control)->setPlainText(lines.join(u'\n'));
}

TOvGridModel* gridOf(QObject* control)
{
    if (auto* grid = qobject_cast<TOvGrid*>(control))
        return &grid->gridModel();
    return qobject_cast<TOvGridModel*>(control);
}

const TOvGridModel* gridOf(const QObject* control)
{
    return gridOf(const_cast<QObject*>(control));
}

// Keeps a cell on one line of the file, since a line break inside it would start a new one. The
// marks hold the decimal character code, so a quote, 34, becomes %%%034.
QString escapeCell(QString text)
{
    text.replace(QLatin1String("\""), QLatin1String("%%%034"));
    text.replace(QLatin1String("\r"), QLatin1String("%%%013"));
    text.replace(QLatin1String("\n"), QLatin1String("%%%010"));
    return text;
}

QString unescapeCell(QString text)
{
    text.replace(QLatin1String("%%%034"), QLatin1String("\""));
    text.replace(QLatin1String("%%%013"), QLatin1String("\r"));
    text.replace(QLatin1String("%%%010"), QLatin1String("\n"));
    return text;
}

QString cellKey(int col, int row)
{
    return QString::number(col) + u'_' + QString::number(row);
}

// "column_row=value" of a grid section; false for any other line.
bool parseCellLine(const QString& line, int* col, int* row, QString* value)
{
    // The first equals sign ends the key, so the value may hold further ones: 2_5=a=b_c gives
    // column 2, row 5 and a=b_c. An underscore found only in the value means that the line is no
    // cell.
    const auto equals = line.indexOf(u'=');
    const auto underscore = line.indexOf(u'_');
    if (equals < 0 || underscore < 0 || underscore > equals)
        return false;
    bool colOk = false;
    bool rowOk = false;
    *col = line.left(underscore).toInt(&colOk);
    *row = line.mid(underscore + 1, equals - underscore - 1).toInt(&rowOk);
    *value = line.mid(equals + 1);
    return colOk && rowOk;
}

bool isCountLine(const QString& line)
{
    return line.startsWith(QLatin1String("RowCount="), Qt::CaseInsensitive) ||
           line.startsWith(QLatin1String("ColCount="), Qt::CaseInsensitive);
}

int firstGridRow()
{
    return RestoreGridHeaderRow ? 0 : 1;
}

// The cell lines of a grid section as the grid would write them now.
QStringList cellLines(const TOvGridModel& grid, int firstRow)
{
    // Empty cells get no line. gridUnchanged compares the lists line by line, so a change of this
    // order would make files saved earlier look different.
    QStringList lines;
    for (int row = firstRow; row < grid.rowCount(); ++row) {
        for (int col = 0; col < grid.colCount(); ++col) {
            const QString text = grid.cell(col, row);
            if (!text.isEmpty())
                lines.append(cellKey(col, row) + u'=' + escapeCell(text));
        }
    }
    return lines;
}

bool saveGrid(ProfileFile& ini, const QString& name, const TOvGridModel& grid)
{
    QStringList lines;
    // The sizes come first because restoreGridFast looks for them in the first two lines of the
    // section.
    lines.append(QStringLiteral("RowCount=") + QString::number(grid.rowCount()));
    lines.append(QStringLiteral("ColCount=") + QString::number(grid.colCount()));
    lines.append(cellLines(grid, 0));
    return ini.appendSectionLines(name, lines);
}

// The section's text lines as written by saveGrid; false when it does not start that way.
bool restoreGridFast(const ProfileFile& ini, const QString& name, TOvGridModel& grid)
{
    const QStringList lines = ini.readSectionLines(name);
    if (lines.size() < 2 || !lines[0].startsWith(QLatin1String("RowCount=")) ||
        !lines[1].startsWith(QLatin1String("ColCount=")))
        return false;
    const int firstRow = firstGridRow();
    // Empty cells have no line in the file, so the old rows are cleared first; otherwise their
    // text would remain.
    for (int row = firstRow; row < grid.rowCount(); ++row)
        grid.setRowCells(row, {});
    for (qsizetype i = 2; i < lines.size(); ++i) {
        int col = 0;
        int row = 0;
        QString value;
        if (parseCellLine(lines[i], &col, &row, &value) && row >= firstRow)
            grid.setCell(col, row, unescapeCell(value)); // cells outside the grid are ignored
    }
    return true;
}

// Cell by cell through the profile, for sections that other writers rearranged.
void restoreGridByKeys(const ProfileFile& ini, const QString& name, TOvGridModel& grid)
{
    // Of a key found twice the last value counts. A cell without a key reads as an empty text, so
    // here no clearing is needed beforehand.
    QHash<QString, QString> values;
    for (const auto& [key, value] : ini.readSectionValues(name))
        values.insert(key, value);
    for (int row = firstGridRow(); row < grid.rowCount(); ++row) {
        for (int col = 0; col < grid.colCount(); ++col)
            grid.setCell(col, row, unescapeCell(values.value(cellKey(col, row))));
    }
}

void restoreGrid(const ProfileFile& ini, const QString& name, TOvGridModel& grid)
{
    // No RowCount means no stored grid, and the grid stays as it is; without ColCount it keeps its
    // columns.
    const int rows = ini.readInteger(name, QStringLiteral("RowCount"), -1);
    if (rows < 0)
        return;
    const int cols = ini.readInteger(name, QStringLiteral("ColCount"), -1);
    // The size the grid will have: it keeps at least two rows and one column.
    const qint64 madeRows = std::max(rows, 2);
    const qint64 madeCols = cols >= 0 ? std::max(cols, 1) : grid.colCount();
    // Checked before any change, so a damaged file leaves the grid alone: 100000 rows by 200
    // columns is 20 million cells and is refused. The product is taken in 64 bits, since two large
    // counts can exceed an int.
    if (madeRows * madeCols > kMaxGridCells)
        return;
    const TOvGridModel::UpdateScope scope(&grid);
    grid.setRowCount(rows);
    if (cols >= 0)
        grid.setColCount(cols);
    if (!restoreGridFast(ini, name, grid))
        restoreGridByKeys(ini, name, grid);
}

bool gridUnchanged(const ProfileFile& ini, const QString& name, const TOvGridModel& grid)
{
    // A missing count reads as -1, which no grid has, so a grid never saved counts as changed.
    if (ini.readInteger(name, QStringLiteral("RowCount"), -1) != grid.rowCount() ||
        ini.readInteger(name, QStringLiteral("ColCount"), -1) != grid.colCount())
        return false;
    const int firstRow = firstGridRow();
    QStringList stored;
    for (const QString& line : ini.readSectionLines(name)) {
        int col = 0;
        int row = 0;
        QString value;
        // Size lines were compared above, and a header row that is not restored is left out on
        // both sides. Any other line stays in the list, so one that the grid would not write
        // itself counts as a change.
        if (isCountLine(line) || (parseCellLine(line, &col, &row, &value) && row < firstRow))
            continue;
        stored.append(line);
    }
    // Every stored line must still be there: cleared cells count as a change.
    return stored == cellLines(grid, firstRow);
}

} // namespace

bool SaveControlState(ProfileFile& ini, QObject* control)
{
    const Kind kind = kindOf(control);
    if (kind == Kind::None || control->objectName().isEmpty())
        return true;
    const QString name = control->objectName();
    const QString section = sectionOf(kind, control);
    switch (kind) {
    case Kind::Edit: return ini.writeString(section, name, control->property("text").toString());
    case Kind::CheckBox:
    case Kind::RadioButton:
    case Kind::MenuItem: return ini.writeBool(section, name, isChecked(control));
    case Kind::ComboBox:
        // Stores the position, not the text, so a list whose entries are reordered later restores
        // a different entry.
        return ini.writeInteger(section, name, static_cast<QComboBox*>(control)->currentIndex());
    case Kind::SpinEdit:
        return ini.writeInteger(section, name, static_cast<QSpinBox*>(control)->value());
    case Kind::Memo:
    case Kind::RichEdit: {
        // Quoted, so that blanks at either end survive; the old lines go with the old section.
        QStringList lines;
        const QStringList text = textLines(control);
        for (qsizetype i = 0; i < text.size(); ++i)
            lines.append(QString::number(i) + QStringLiteral("=\"") + text[i] + u'"');
        return ini.writeSectionLines(section, lines);
    }
    case Kind::Grid: return saveGrid(ini, name, *gridOf(control));
    case Kind::None: break;
    }
    return true;
}

bool SaveControlStates(ProfileFile& ini, const QList<QObject*>& controls)
{
    bool ok = true;
    // The save stands before && so that controls after a failed one are still written.
    for (QObject* control : controls)
        ok = SaveControlState(ini, control) && ok;
    return ok;
}

// The current value is the default for single values, so a missing key changes nothing. Text boxes
// differ: they are emptied when their section is missing.
void RestoreControlState(const ProfileFile& ini, QObject* control)
{
    const Kind kind = kindOf(control);
    if (kind == Kind::None || control->objectName().isEmpty())
        return;
    const QString name = control->objectName();
    const QString section = sectionOf(kind, control);
    switch (kind) {
    case Kind::Edit: {
        const QString current = control->property("text").toString();
        control->setProperty("text", ini.readString(section, name, current));
        break;
    }
    case Kind::CheckBox:
    case Kind::RadioButton:
    case Kind::MenuItem:
        setChecked(control, ini.readBool(section, name, isChecked(control)));
        break;
    case Kind::ComboBox: {
        auto* combo = static_cast<QComboBox*>(control);
        const int index = ini.readInteger(section, name, combo->currentIndex());
        // -1 is Qt's index for no selection. A position beyond the present list, such as 5 with 3
        // entries, is ignored.
        if (index >= -1 && index < combo->count())
            combo->setCurrentIndex(index);
        break;
    }
    case Kind::SpinEdit: {
        auto* spin = static_cast<QSpinBox*>(control);
        // setValue limits a number outside the range to the nearest bound.
        spin->setValue(ini.readInteger(section, name, spin->value()));
        break;
    }
    case Kind::Memo:
    case Kind::RichEdit: {
        QStringList lines;
        // Stops at the first missing number: keys 0, 1 and 3 give two lines.
        for (int i = 0;; ++i) {
            const QString line = ini.readString(section, QString::number(i), kMemoEndSentinel);
            if (line == kMemoEndSentinel)
                break;
            lines.append(line);
        }
        setTextLines(control, lines);
        break;
    }
    case Kind::Grid: restoreGrid(ini, name, *gridOf(control)); break;
    case Kind::None: break;
    }
}

void RestoreControlStates(const ProfileFile& ini, const QList<QObject*>& controls)
{
    for (QObject* control : controls)
        RestoreControlState(ini, control);
}

// Unlike SaveControlState, this returns false when there is no grid or it has no name. The section
// takes the name of the object passed in, widget or model, so restoring has to use an object of
// the same name.
bool SaveGridState(ProfileFile& ini, QObject* grid)
{
    const TOvGridModel* model = gridOf(grid);
    return model && !grid->objectName().isEmpty() && saveGrid(ini, grid->objectName(), *model);
}

void RestoreGridState(const ProfileFile& ini, QObject* grid)
{
    if (TOvGridModel* model = gridOf(grid); model && !grid->objectName().isEmpty())
        restoreGrid(ini, grid->objectName(), *model);
}

bool IsControlStateSaved(const ProfileFile& ini, const QObject* control)
{
    const Kind kind = kindOf(control);
    if (kind == Kind::None || control->objectName().isEmpty())
        return false;
    const QString section = sectionOf(kind, control);
    if (kind == Kind::Memo || kind == Kind::RichEdit || kind == Kind::Grid)
        return ini.sectionExists(section);
    return ini.readString(section, control->objectName(), kStoredSentinel) != kStoredSentinel;
}

// Stops at the first control found to differ. What a missing key means depends on the kind: an
// edit compares with empty text, a check box with off and a spin box with 0, while a combo box
// counts as unchanged.
bool ControlStatesUnchanged(const ProfileFile& ini, const QList<QObject*>& controls)
{
    for (const QObject* control : controls) {
        const Kind kind = kindOf(control);
        if (kind == Kind::None || control->objectName().isEmpty())
            continue;
        const QString name = control->objectName();
        const QString section = sectionOf(kind, control);
        bool same = true;
        switch (kind) {
        case Kind::Edit:
            same = ini.readString(section, name, QString()) == control->property("text").toString();
            break;
        case Kind::CheckBox:
        case Kind::RadioButton:
        case Kind::MenuItem: same = ini.readBool(section, name, false) == isChecked(control); break;
        case Kind::ComboBox: {
            const int current = static_cast<const QComboBox*>(control)->currentIndex();
            same = ini.readInteger(section, name, current) == current;
            break;
        }
        case Kind::SpinEdit:
            same =
                ini.readInteger(section, name, 0) == static_cast<const QSpinBox*>(control)->value();
            break;
        case Kind::RichEdit: {
            const QStringList lines = textLines(control);
            // Goes one step past the last line: with two lines, 0 and 1 must match and 2 must be
            // missing, or else the file holds text that has since been removed.
            for (qsizetype i = 0; i <= lines.size() && same; ++i) {
                const QString stored =
                    ini.readString(section, QString::number(i), kRichEditEndSentinel);
                same = i < lines.size() ? stored == lines[i] : stored == kRichEditEndSentinel;
            }
            break;
        }
        case Kind::Grid: same = gridUnchanged(ini, name, *gridOf(control)); break;
        case Kind::Memo:
        case Kind::None: break;
        }
        if (!same)
            return false;
    }
    return true;
}
