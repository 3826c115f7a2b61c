#pragma once

#include "definitions/elementhistory.h"

#include <QString>
#include <QVector>

#include <functional>
#include <optional>

class DefinitionActivation;
class DefinitionOptions;
class DefinitionTable;

// One entry of a catalogue list: the table row it stands for and the caption shown.
struct CatalogueEntry
{
    int row = 0;
    QString caption;
    int icon = -1; // image index of an element entry (ElementIcon)
};

// Image indexes of the element list.
namespace ElementIcon {
inline constexpr int Line = 0;
inline constexpr int Shape = 1;
inline constexpr int Text = 2;
inline constexpr int Symbol = 3;
inline constexpr int Spline = 4;
inline constexpr int Other = 5;
inline constexpr int Undefined = 6; // undefined at the current scale
inline constexpr int Circle = 7;
inline constexpr int Rectangle = 8;
} // namespace ElementIcon

// The icon of a definition by its "typ" (any case).
int ElementIconForType(const QString& type);

// The catalogue without its widgets: the category list, the object list of the chosen
// category and the element list of the chosen object or sub-group, each with the entry that
// is selected. Choosing an entry records it in the selection path of the table's state and,
// at the last level, activates it. The main window's lists show these entries.
class Catalogue
{
public:
    Catalogue(DefinitionTable& table, DefinitionOptions& options, DefinitionActivation& activation);

    DefinitionTable& table() { return m_table; }
    const DefinitionTable& table() const { return m_table; }
    DefinitionOptions& options() { return m_options; }
    ElementHistory& history() { return m_history; }
    const ElementHistory& history() const { return m_history; }

    const QVector<CatalogueEntry>& categories() const { return m_categories; }
    const QVector<CatalogueEntry>& objects() const { return m_objects; }
    const QVector<CatalogueEntry>& elements() const { return m_elements; }
    int categoryIndex() const { return m_categoryIndex; }
    int objectIndex() const { return m_objectIndex; }
    int elementIndex() const { return m_elementIndex; }

    // Every row whose id does not start with "_", whose parent is "_default_attr" and whose
    // "typ" is empty is a category; the first one is chosen afterwards, and its first object
    // too unless "Automatycznie uaktywniaj pierwszy element" is on.
    void FillCategoryList();

    // Choosing a category lists its objects (rows that list its id as a parent, without those
    // undefined at this scale when they are hidden) and selects the first; a category without
    // objects is activated itself.
    void chooseCategory(int index);
    // Selecting an object only marks it; choosing it lists its elements and, with
    // "Automatycznie uaktywniaj pierwszy element", chooses the first; an object without
    // elements is activated itself.
    void selectObject(int index);
    void chooseObject(int index);
    void selectElement(int index);

    enum class ElementChoice {
        None,           // nothing selected, or a sub-group nested too deep to open
        Activated,      // the element was activated
        OpenedSubGroup, // a sub-group replaced the element list by its own children
    };
    ElementChoice chooseElement(int index);

    // Lists the children of a row in the element list; false when the selection path has no
    // room for one more level (the list is left as it is). Rebuilds the caption and code lists.
    bool FillElementList(const QString& parentId);

    // "," + caption of every listed element, and "," + its full code: the element's "kod"
    // with "&" replaced by the object's, whose "&" is replaced by the category's (an empty
    // code counts as "&"). The search looks for its text in them.
    const QString& elementCaptionList() const { return m_captionList; }
    const QString& elementCodeList() const { return m_codeList; }

    // The background of an object entry: the object row's "menu kolor" when it reads as a
    // number that rounds to anything but 0; none otherwise (the list colour is used).
    std::optional<int> objectMenuColor(int index) const;

    // Records the selection in the element history, only while the activation mode is 0: an
    // entry of the same key moves to the front, a new one gets the history scheme expanded as
    // its caption.
    void AddToHistory();
    // A history item picked in the menu "Historia": its selection is restored, the entry moves
    // to the front unless it is one of the first two, and its element is activated.
    void MenuItemHistoriaClick(int position);

    // The selection as text: the rows of the path entries 1..depth joined by ";" ("14;15;18").
    QString SelectionPathKey() const;
    // Chooses the category and the object of a key again and selects its element.
    void RestoreSelectionPath(const QString& key);
    // The rows of a key (";" or line breaks between them), at most as many as the path holds.
    static QList<int> pathRows(const QString& key);
    void SelectPath();

private:
    // The row built at that depth of the selection path: its caption and its icon.
    CatalogueEntry entryOf(int row, int depth);
    QString fullCode(int row) const;
    void activate(int row);

    DefinitionTable& m_table;
    DefinitionOptions& m_options;
    DefinitionActivation& m_activation;
    ElementHistory m_history;
    QString m_captionList;
    QString m_codeList;
    QVector<CatalogueEntry> m_categories;
    QVector<CatalogueEntry> m_objects;
    QVector<CatalogueEntry> m_elements;
    int m_categoryIndex = -1;
    int m_objectIndex = -1;
    int m_elementIndex = -1;
};

// Walks the catalogue from the first category (or, without fromFirst, from the current
// category and the object after the current one) and, for every listed element, activates it
// in mode 4 (the working row holds it, nothing is drawn) and calls the callback, which reads
// the element through ActiveCell and the selection path. The callback stops the walk by
// setting its argument to false; the element it stopped at stays selected. Otherwise the
// selection is restored at the end. Rows hidden by the catalogue are skipped, sub-groups are
// opened; the activation mode is 0 afterwards.
using DefinitionCallback = std::function<void(bool& continueWalk)>;
void ForEachDefinition(Catalogue& catalogue, bool fromFirst, const DefinitionCallback& callback);
