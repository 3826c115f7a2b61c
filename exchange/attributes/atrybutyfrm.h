#pragma once

#include "exchange/attributes/attributelist.h"
#include "exchange/attributes/attributestring.h"
#include "exchange/attributes/attributewindow.h"
#include "platform/autovalue.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QAction;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

// "Atrybuty": the attributes of the element being drawn or picked, one row each, with an editor
// fit for each value (dictionary list, date, linked text, list or person data), the checks
// before saving, the save onto the element, and the commands that place further elements with
// the same attributes. Created at start-up, kept for the run.
class TAtrybutyFrm : public QWidget, public AttributeWindow
{
    Q_OBJECT
public:
    explicit TAtrybutyFrm(AttributeWindowHost& host, QWidget* parent = nullptr);
    ~TAtrybutyFrm() override;

    // AttributeWindow
    void ShowAttributes(const QString& spec, const QString& values) override;
    QString GetAttributeString() const override;
    void ClearAttributes() override;
    void EnableButtons(bool save, bool placeMore) override;
    QWidget* widget() override { return this; }

    // The editor of a data row (counted from 1, as the grid below its header); false when the
    // row has none and the grid's own cell editor serves.
    bool ChooseCellEditor(int row, bool focus);
    void PlaceEditor(int row, QWidget* control);
    bool ValidateAttributes();

    // The handlers of the form's controls.
    void PropGridSelectCell(int row);
    void PropGridSetEditText(int row, const QString& text);
    void ComboBox1Change();
    void DateEdit1Change();
    void EditTextHandleChange();
    void MoreEditChange();
    void ButtonComboClick();
    void ButtonMoreEditClick();
    void ButtonZoomClick();
    void ButtonSaveAttrClick();
    void ButtonPlaceMoreClick();
    void N11Click();
    void Krelkolejnenawerteksachpolilinii1Click();
    void Kopiujraportdoschowka1Click();

    // What a successful save keeps: the values changed since the window was filled become the
    // defaults of new elements, the newest first.
    void RememberChangedValues();

    // The rows as the window holds them (0 for the first data row).
    const QList<AttributeRow>& rows() const { return m_rows; }
    const QString& ChangedValues() const { return m_changedValues; }
    const QString& RememberedValues() const { return m_rememberedValues; }
    const QString& OrigAttributes() const { return m_origAttributes; }
    int CurrentRow() const { return m_currentRow < 0 ? -1 : m_currentRow + 1; }
    // The cell of a data row (from 1) as shown.
    QString cellValue(int row) const;

    QTableWidget* PropGrid;
    QWidget* PanelButtons;
    QPushButton* ButtonSaveAttr;
    QPushButton* ButtonPlaceMore;
    QToolButton* ButtonPlaceMoreArrow;
    QMenu* PopupMenuPlaceMore;
    QAction* N11;
    QAction* Krelkolejnenawerteksachpolilinii1;
    QMenu* PopupMenu1;
    QAction* Kopiujraportdoschowka1;
    QAction* MenuItemCloseAfterAttrUpdate;
    QWidget* PanelCombo;
    QComboBox* ComboBox1;
    QToolButton* ButtonCombo;
    QDateEdit* DateEdit1;
    QWidget* PanelTextHandle;
    QLineEdit* EditTextHandle;
    QToolButton* ButtonZoom;
    QWidget* PanelMoreEdit;
    QLineEdit* MoreEdit;
    QToolButton* ButtonMoreEdit;
    QPlainTextEdit* Memo1;

protected:
    void showEvent(QShowEvent* event) override;
    // Escape in a value editor.
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class CellDelegate;
    friend class CellDelegate;

    void createControls();
    void fillGrid();
    // Which value cells can be selected and which take the grid's own editor, by their rows.
    void refreshValueFlags();
    void hideEditors(QWidget* except = nullptr);
    // An edit of the current cell: begun when its editor opens, enabling the save as the person
    // types, cancelled by Escape (the editor shows the cell again, the save button is as it was),
    // committed when the editor is left or Enter is pressed.
    void beginCellEdit();
    void editorTyped();
    void gridCellTyped();
    void restoreSaveButton();
    void cancelCellEdit();
    void commitGridEdit(int row, const QString& typed);
    void placeVisibleEditor();
    // The value written into the cell of the current row and recorded as changed.
    void recordEdit(const QString& value, bool record = true);
    // A typed value made fit for the attribute string; nothing, after a warning, when refused.
    std::optional<QString> cleaned(const QString& typed, bool list);
    void setCell(int index, const QString& text);
    QList<EditedAttribute> editedRows(const QList<AttributeRow>& rows) const;
    QString attributeStringOf(const QList<AttributeRow>& rows) const;
    void applyLineStyleScale(const platform::AutoValue& element, int diameter);
    // Places the selected element at each point: the window out of the way, activation mode 6,
    // everything restored however the run ends.
    template <class EachPoint>
    void placeAtPoints(EachPoint&& eachPoint);

    AttributeWindowHost& m_host;
    QList<AttributeRow> m_rows;
    QHash<QString, QString> m_specDefaults;
    QString m_origAttributes;
    int m_currentRow = -1; // index into m_rows of the row whose editor is shown
    QString m_linkedHandles;
    QString m_changedValues;
    QString m_rememberedValues;
    bool m_filling = false;
    bool m_saveBeforeEdit = false; // "Zaktualizuj atrybuty" as the current edit began
    bool m_typedInCell = false;    // the grid's editor has had a change
    bool m_dateEdited = false;     // the date picker was changed since it was loaded
};
