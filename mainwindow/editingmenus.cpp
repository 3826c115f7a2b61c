// The editing commands of the menu "Edycja", of "Narzędzia" / "Przetwarzanie mapy" and of the
// toolbar "Edycja": the CAD's own commands and the editing operations on selected elements.

#include "mainwindow/velmarfrm.h"
#include "mainwindow/menuitems.h"

#include "cadbridge/attach/cadwindow.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "common/dialogservice.h"
#include "common/inputquery.h"
#include "common/numbers.h"
#include "model/editing/blockattributes.h"
#include "model/editing/cellviewindependence.h"
#include "model/editing/hiddenelements.h"
#include "model/editing/mtextmask.h"
#include "model/editing/rotateelements.h"
#include "model/editing/scaleelements.h"
#include "model/editing/textwidth.h"
#include "model/editing/transferandrotate.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <optional>

namespace {

// A value of the editing dialogs, asked with the standard input box and its default "1", which
// Cancel answers too. With `endOnOne` the answer "1" ends the command (nothing asked of the
// CAD); a value the test refuses is asked again.
std::optional<double> askEditingValue(const QString& caption, const QString& prompt, bool endOnOne,
                                      const std::function<bool(double)>& usable)
{
    // Nothing but a usable value, or "1" with `endOnOne`, leaves this loop. Since Cancel yields
    // "1" as well, a caller without `endOnOne` gets 1.0 on Cancel, provided its test accepts that
    // value.
    for (;;) {
        const QString answer = InputBox(caption, prompt, QStringLiteral("1"));
        // The text is compared, not the number: " 1 " ends the command, while "1.0" goes on to be
        // parsed and tested.
        if (endOnOne && answer.trimmed() == u"1")
            return std::nullopt;
        const double value = StrToFloatTolerant(answer);
        if (usable(value))
            return value;
    }
}

// A factor of 1 would leave sizes as they are, so ending on "1" loses nothing and lets Cancel
// work. Zero and negative factors are asked again.
std::optional<double> askElementScale()
{
    return askEditingValue(QStringLiteral("Skalowanie elementów"), QStringLiteral("Wprowadź współczynnik skali"),
                           true, [](double v) { return v > 0.0; });
}

} // namespace

// The CAD's own command: a key-in in MicroStation, a command line in the AutoCAD family.
void TVelmarFrm::runCadCommand(const QString& caption, const QString& keyin, const QString& command)
{
    vkActivateCadWindow();
    // This starting value stands when the CAD is of neither kind below, and reportEditing then
    // stays silent instead of telling of a failure.
    int result = vkNotSupported;
    // The two families get different texts for the same operation. The command line needs the
    // closing return character to be carried out, while the key-in is sent as it stands.
    if (vkIsMicroStation())
        result = vkSendCommandEx(keyin, true);
    else if (vkIsAcadFamily())
        result = vkSendCommand(command + u'\r');
    reportEditing(caption, result);
}

// A failed call is told in the status bar; the kinds without the operation say nothing.
void TVelmarFrm::reportEditing(const QString& caption, int result)
{
    // Only vkFailed is told. Success and vkNotSupported both pass without a message, so callers
    // can hand over any result unchecked.
    if (result == vkFailed)
        SetStatusText(QStringLiteral("Nie udało się wykonać polecenia „%1”.").arg(caption));
}

void TVelmarFrm::addEditingItems(QMenu* edit)
{
    // Commands the CAD carries out itself, with a key-in for MicroStation and a command for the
    // AutoCAD family. The first column must match the item names in fillEditToolbar, whose buttons
    // look these actions up by name.
    const struct
    {
        const char* name;
        const char* caption;
        const char* keyin;
        const char* command;
    } plain[] = {
        {"Kopiujelement1", "Kopiuj", "COPY EXTENDED", "_COPY"},
        {"Przesuelement1", "Przesuń", "MOVE EXTENDED", "_MOVE"},
        {"Przesurwnolegle1", "Przesuń równolegle", "MOVE PARALLEL ICON", "_OFFSET"},
        {"Obr1", "Obróć", "ROTATE ICON", "_ROTATE"},
        {"Skaluj1", "Skaluj", "SCALE ICON", "_SCALE"},
    };
    edit->addSeparator();
    for (const auto& p : plain) {
        // Captions hold Polish letters and are decoded as UTF-8; the names and commands are plain
        // ASCII. The handler below keeps its own copies of the strings.
        const QString caption = QString::fromUtf8(p.caption);
        connectCommandInTurn(
            AddMenuItem(edit, p.name, caption, true),
            [this, caption, keyin = QString::fromLatin1(p.keyin),
             command = QString::fromLatin1(p.command)] { runCadCommand(caption, keyin, command); });
    }
    // These two do not go through runCadCommand: the program's own editing operations do the work,
    // and their result is reported the same way. The toolbar finds these items by name too.
    connectCommandInTurn(
        AddMenuItem(edit, "Skopiujiobrelement1", QStringLiteral("Kopiuj i obróć"), true),
        [this] { reportEditing(QStringLiteral("Kopiuj i obróć"), CopyAndRotateElement(1)); });
    connectCommandInTurn(
        AddMenuItem(edit, "Przesuiobrelement1", QStringLiteral("Przesuń i obróć"), true),
        [this] { reportEditing(QStringLiteral("Przesuń i obróć"), MoveAndRotateElement(1)); });
}

void TVelmarFrm::addMapProcessingItems(QMenu* processing)
{
    // Makes one scaling item. The kind picks what is scaled: 1 texts, 2 symbols, 0 elements
    // containing an origin. When askElementScale returns no factor, nothing is called and nothing
    // is reported.
    const auto scaling = [this, processing](const char* name, const QString& caption, int kind) {
        connectCommandInTurn(AddMenuItem(processing, name, caption, true), [this, caption, kind] {
            if (const std::optional<double> factor = askElementScale())
                reportEditing(caption, ScaleElements(kind, *factor));
        });
    };
    scaling("Skalujteksty1", QStringLiteral("Skalowanie tekstów"), 1);
    scaling("Skalujsymbole1", QStringLiteral("Skalowanie symboli"), 2);
    scaling("skalujdowolneelementuzawierajceorigin1", QStringLiteral("Skalowanie elementów zawierających origin"), 0);
    const QString rotating = QStringLiteral("Obracanie elementów zawierających origin");
    connectCommandInTurn(AddMenuItem(processing, "Obracanieelementwzawierajcychorigin1", rotating, true),
                   [this, rotating] {
                       // The angle is in degrees and may be negative; 0 would turn nothing and is
                       // asked again. The answer "1", which Cancel gives too, ends the command as
                       // it does for scaling.
                       const std::optional<double> angle =
                           askEditingValue(QStringLiteral("Obracanie elementów"),
                                           QStringLiteral("Wprowadź kąt obrotu w stopniach:"), true,
                                           [](double v) { return v != 0.0; });
                       if (angle)
                           reportEditing(rotating, RotateElements(0, false, *angle));
                   });
    const QString width = QStringLiteral("Ustawienie szer. czcionek wzgl. wysokości");
    connectCommandInTurn(AddMenuItem(processing, "Ustawienieszerczcionekwzglwysokoci1", width, true),
                   [this, width] {
                       // Here 1 is a proportion worth applying, so `endOnOne` is off: confirming
                       // the default, or Cancel, goes on with 1.0. Values of 0 or below are asked
                       // again.
                       const std::optional<double> factor =
                           askEditingValue(QStringLiteral("Ustawienie szerokości czcionek"),
                                           QStringLiteral("Proporcja wys./szer.:"), false,
                                           [](double v) { return v > 0.0; });
                       if (factor)
                           reportEditing(width, SetTextWidthFromHeight(*factor));
                   });
    // Both directions share one operation, with the flag telling the wanted state: false makes the
    // elements depend on the view, true makes them independent of it. The flag is captured by
    // value for the later click.
    const auto viewDependence = [this, processing](const char* name, const QString& caption, bool independent) {
        connectCommandInTurn(AddMenuItem(processing, name, caption, true), [this, caption, independent] {
            reportEditing(caption, SetCellsViewIndependent(independent, true, true));
        });
    };
    viewDependence("Zamiecelkiniezaleneodwidokunazalene1",
                   QStringLiteral("Zamień symbole i teksty niezależne od widoku na zależne"), false);
    viewDependence("Zamiecelkizaleneodwidokunaniezalene1",
                   QStringLiteral("Zamień symbole i teksty zależne od widoku na niezależne"), true);
    const QString hidden = QStringLiteral("Pokaż elementy ukryte");
    connectCommandInTurn(AddMenuItem(processing, "MenuItemShowHiddenElements", hidden, true), [this, hidden] {
        // The operation cannot be undone, so it runs only on an explicit Yes; any other way out of
        // the dialog leaves the drawing untouched.
        if (ShowMessageDlg(QStringLiteral("Operacji tej nie można będzie cofnąć. Zaleca się zapisanie rysunku przed "
                                          "rozpoczęciem\nCzy chcesz kontynuować?"),
                           MsgDlgType::Warning, mbYes | mbCancel) == mrYes)
            reportEditing(hidden, ShowHiddenElements());
    });
    const QString explode = QStringLiteral("Przetwarzanie atrybutów bloków na teksty");
    connectCommandInTurn(AddMenuItem(processing, "MenuItemAcadExplodeBlockAttr", explode, true),
                   [this, explode] { reportEditing(explode, ExplodeBlockAttributes()); });
    QMenu* mask = AddSubmenu(processing, "MenuItemTextMask", QStringLiteral("Maska tekstu"));
    mask->menuAction()->setProperty("built", true);
    const QString maskCaption = QStringLiteral("Maska tekstu");
    // Switching on and off differ only in the argument, 1 or 0. Both report under the submenu's
    // caption, as "Włącz" alone would not tell the user which command failed.
    connectCommandInTurn(AddMenuItem(mask, "Wcz1", QStringLiteral("Włącz"), true),
                   [this, maskCaption] { reportEditing(maskCaption, SetMTextMask(1)); });
    connectCommandInTurn(AddMenuItem(mask, "Wycz1", QStringLiteral("Wyłącz"), true),
                   [this, maskCaption] { reportEditing(maskCaption, SetMTextMask(0)); });
}

void TVelmarFrm::fillEditToolbar()
{
    // Each row ties a button to a menu item by the item's object name. Renaming an item in
    // addEditingItems without changing it here leaves its button doing nothing.
    const struct
    {
        const char* button;
        const char* hint;
        const char* item;
    } buttons[] = {
        {"ToolbarButton974", "Kopiuj", "Kopiujelement1"},
        {"ToolbarButton978", "Kopiuj i obróć", "Skopiujiobrelement1"},
        {"ToolbarButton977", "Przesuń", "Przesuelement1"},
        {"ToolbarButton976", "Przesuń i obróć", "Przesuiobrelement1"},
        {"ToolbarButton975", "Przesuń równolegle", "Przesurwnolegle1"},
        {"ToolbarButton973", "Obróć", "Obr1"},
        {"ToolbarButton972", "Skaluj", "Skaluj1"},
    };
    for (const auto& b : buttons) {
        auto* button = new QToolButton;
        button->setObjectName(QString::fromLatin1(b.button));
        button->setText(QString::fromUtf8(b.hint));
        button->setToolTip(QString::fromUtf8(b.hint));
        // The button is created without a parent; the toolbar takes ownership of it here.
        ToolbarEdit->addWidget(button);
        // The item of the same caption, made with the menus.
        connect(button, &QToolButton::clicked, this, [this, name = QString::fromLatin1(b.item)] {
            // The item is looked up at the click, not when the toolbar is filled, so the toolbar
            // does not depend on the menus being made first. Triggering the item runs the same
            // handler as the menu, with its turn and its failure message. A name that is not found
            // is passed over.
            if (QAction* item = findChild<QAction*>(name))
                item->trigger();
        });
    }
}
