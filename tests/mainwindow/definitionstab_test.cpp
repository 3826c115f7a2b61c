// The tab "Definicje" as a person uses it beside the embedded AutoCAD with the sample
// configuration: unlocking, row and column edits from the keyboard and the pop-up, a row filled
// from a text picked in the drawing, the search both ways, saving; the element list's pop-up as
// the selected element shapes it; the technical instruction's pages.

#include "tests/mainwindow/mainwindowfixture.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/drawing/drawing.h"
#include "common/ovgrid.h"
#include "common/windowutils.h"
#include "platform/windowlist.h"
#include "mainwindow/configoptions.h"
#include "mainwindow/elementhelp.h"
#include "mainwindow/helppages.h"
#include "mainwindow/finddialog.h"
#include "tests/definitions/definitionfixture.h"
#include "tests/support/picture.h"
#include "tests/support/pythonoracle.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

namespace {

class DefinitionsTabTest : public MainWindowTest
{
protected:
    TVelmarFrm& started(const QString& configName = "Mapa zasadnicza 500.cfg")
    {
        TVelmarFrm& frm = startedBesideAcad(configName);
        frm.PageControl1->setCurrentWidget(frm.TabSheetDefinicje);
        QCoreApplication::processEvents();
        return frm;
    }

    static TOvGridModel& grid(TVelmarFrm& frm) { return frm.ODG->gridModel(); }

    static int rowOf(TVelmarFrm& frm, const QString& opis)
    {
        for (int row = DefinitionRows::First; row < grid(frm).rowCount(); ++row) {
            if (frm.definitionTable().RawCell("opis", row) == opis)
                return row;
        }
        ADD_FAILURE() << "no row " << opis.toStdString();
        return -1;
    }

    // Typed into a cell as a person does: the first key opens the cell's editor, Enter stores.
    static void typeInto(TVelmarFrm& frm, const QString& column, int row, const QString& text)
    {
        TOvGridModel& g = grid(frm);
        g.setCol(frm.definitionTable().ColumnIndex(column));
        g.setRow(row);
        QTest::keyClick(frm.ODG, 'x');
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : frm.ODG->viewport()->findChildren<QLineEdit*>()) {
            if (e->isVisible())
                editor = e;
        }
        ASSERT_NE(editor, nullptr) << "no cell editor opened";
        editor->selectAll();
        // The test's key events know no letters beyond ASCII: those are typed as input.
        const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
        if (ascii)
            QTest::keyClicks(editor, text);
        else
            editor->insert(text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void trigger(TVelmarFrm& frm, const char* name)
    {
        QAction* action = frm.PopupMenuODG->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
};

// The row of every history entry, by its caption, as the history draws it now.
QMap<QString, QString> drawnByHistory(TVelmarFrm& frm, RecordingActivation& engine)
{
    QMap<QString, QString> drawn;
    QStringList captions;
    for (const THistElm& entry : frm.catalogue().history().entries())
        captions << entry.Caption;
    for (const QString& caption : captions) {
        const QList<THistElm>& entries = frm.catalogue().history().entries();
        const auto at = std::find_if(entries.begin(), entries.end(),
                                     [&](const THistElm& e) { return e.Caption == caption; });
        if (at == entries.end())
            continue;
        engine.rows.clear();
        frm.MenuItemHistoriaClick(int(at - entries.begin()));
        drawn[caption] = engine.rows.isEmpty() ? QString()
                                               : frm.definitionTable().RawCell("opis", engine.rows.last());
    }
    return drawn;
}

// Before a configuration is loaded the grid has its default shape: 19 text columns under the
// default titles at their widths, 20 rows.
TEST_F(DefinitionsTabTest, TheGridStartsWithTheDefaultTitlesAndWidths)
{
    TVelmarFrm& frm = makeWindow({}, QString());
    const TOvGridModel& g = grid(frm);
    const QStringList titles{"id", "obiekt nadrzędny", "typ", "kod", "opis", "warstwa", "kolor",
                             "nr grubości linii", "styl linii", "nazwa symbolu", "domyślny tekst",
                             "wys. tekstu", "wys./szer. tekstu", "atrybuty tekstu", "wyrównanie tekstu",
                             "inne atrybuty", "komenda użytkownika", "plik", "notatka"};
    const QList<int> widths{34, 43, 44, 24, 89, 29, 27, 38, 29, 40, 46, 51, 48, 42, 89, 64, 64, 56, 64};
    ASSERT_EQ(g.colCount(), 19);
    EXPECT_EQ(g.rowCount(), 20);
    for (int col = 0; col < g.colCount(); ++col) {
        EXPECT_EQ(g.cell(col, 0), "t   l" + titles[col]) << col;
        EXPECT_EQ(g.colWidth(col), widths[col]) << col;
    }
    EXPECT_EQ(frm.definitionTable().ColumnIndex("komenda użytkownika"), 16);
}

TEST_F(DefinitionsTabTest, APersonEditsTheTableAndSavesIt)
{
    TVelmarFrm& frm = started();
    RecordingActivation engine(frm.definitionTable());
    frm.setActivation(&engine);
    DefinitionTable& table = frm.definitionTable();
    Catalogue& catalogue = frm.catalogue();
    // Three picks in the catalogue for the history.
    for (const auto& [category, object, element] : {std::tuple{0, 0, 0}, std::tuple{2, 0, 1}, std::tuple{3, 1, 0}}) {
        catalogue.chooseCategory(category);
        catalogue.chooseObject(object);
        ASSERT_EQ(catalogue.chooseElement(element), Catalogue::ElementChoice::Activated);
    }
    const QMap<QString, QString> historyBefore = drawnByHistory(frm, engine);
    ASSERT_EQ(historyBefore.size(), 3);

    // Locked: one fixed column, nothing to save or fill.
    EXPECT_TRUE(frm.TableLocked());
    EXPECT_EQ(frm.ODG->fixedCols(), 1);
    EXPECT_FALSE(frm.SpeedButton2->isEnabled());
    EXPECT_FALSE(frm.SpeedButton3->isEnabled());
    grid(frm).setCol(table.ColumnIndex("opis"));
    grid(frm).setRow(rowOf(frm, "Opis budynku"));
    EXPECT_EQ(frm.StatusBar1->currentMessage(), "opis: Opis budynku");
    savePicture(frm, "definitions-tab-locked");

    QTest::mouseClick(frm.SpeedButton1, Qt::LeftButton);
    EXPECT_FALSE(frm.TableLocked());
    EXPECT_EQ(frm.ODG->fixedCols(), 0);
    EXPECT_TRUE(frm.SpeedButton2->isEnabled());
    EXPECT_TRUE(frm.SpeedButton3->isEnabled());
    EXPECT_EQ(grid(frm).row(), rowOf(frm, "Opis budynku"));

    // Ctrl+W on the grid inserts a row at the current one; the person fills it in.
    const int rows = grid(frm).rowCount();
    const int inserted = rowOf(frm, "Opis budynku");
    frm.activateWindow();
    frm.ODG->setFocus();
    QTest::keyClick(frm.ODG, Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(grid(frm).rowCount(), rows + 1);
    EXPECT_EQ(rowOf(frm, "Opis budynku"), inserted + 1);
    typeInto(frm, "obiekt nadrzędny", inserted, "BUD_M");
    typeInto(frm, "typ", inserted, "Line");
    typeInto(frm, "kod", inserted, "&7");
    typeInto(frm, "opis", inserted, "Mur oporowy");
    EXPECT_EQ(table.RawCell("opis", inserted), "Mur oporowy");
    savePicture(frm, "definitions-tab-unlocked");

    // Copied from the pop-up and the copy renamed; a row deleted with Ctrl+K; the root row kept.
    trigger(frm, "Powielwiersz1");
    EXPECT_EQ(grid(frm).rowCount(), rows + 2);
    typeInto(frm, "opis", inserted + 1, "Mur oporowy 2");
    grid(frm).setRow(rowOf(frm, "Taras"));
    frm.ODG->setFocus();
    QTest::keyClick(frm.ODG, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(grid(frm).rowCount(), rows + 1);
    grid(frm).setRow(DefinitionRows::Root);
    dialogs.answerMessage(mrOk);
    trigger(frm, "Kasujwiersz1");
    EXPECT_EQ(grid(frm).rowCount(), rows + 1);
    EXPECT_EQ(table.RawCell("id", DefinitionRows::Root), "_default_attr");

    // Columns: inserted, a repeated title refused, renamed after the warning.
    grid(frm).setCol(table.ColumnIndex("notatka"));
    dialogs.answerInput("notatka 2");
    trigger(frm, "Wstawkolumn1");
    const int added = table.ColumnIndex("notatka 2");
    ASSERT_GE(added, 0);
    EXPECT_EQ(grid(frm).cell(added, 0), "t   lnotatka 2");
    const int columns = grid(frm).colCount();
    dialogs.answerInput("OPIS");
    dialogs.answerMessage(mrOk);
    trigger(frm, "Wstawkolumn1");
    EXPECT_EQ(grid(frm).colCount(), columns);
    grid(frm).setCol(added);
    dialogs.answerInput("uwagi");
    dialogs.answerMessage(mrYes);
    trigger(frm, "Zmienazwkolumny1");
    EXPECT_EQ(table.ColumnIndex("uwagi"), added);
    EXPECT_EQ(table.ColumnIndex("notatka 2"), -1);
    typeInto(frm, "uwagi", inserted, "dopisane ręcznie");

    // The row filled from a text picked in the drawing: 2.0 high, 1.6 wide at 1:500.
    cadhost::Drawing& drawing = *acad->activeDrawing();
    cadhost::Entity text = cadhost::Entity::text("mur.", {10, 20, 0}, 2.0);
    text.textData()->widthFactor = 0.8;
    text.color = 3;
    const cadhost::Handle picked = drawing.add(text);
    user.expecting("Wskaż element").pick(picked, {10.5, 20.5, 0});
    grid(frm).setRow(inserted);
    QTest::mouseClick(frm.SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(user.pending(), 0);
    EXPECT_EQ(table.RawCell("typ", inserted), "Text");
    EXPECT_EQ(table.RawCell("nazwa warstwy", inserted), "0");
    EXPECT_EQ(table.RawCell("kolor", inserted), "2"); // AutoCAD's green in MicroStation's terms
    EXPECT_EQ(table.RawCell("wys. tekstu", inserted), "4.000");
    EXPECT_EQ(table.RawCell("wys./szer. tekstu", inserted), "0.800");
    EXPECT_EQ(table.RawCell("domyślny tekst", inserted), "mur.");

    // The search of "opis": down from the top to the first "mur", on to the copy, and back up.
    grid(frm).setCol(table.ColumnIndex("opis"));
    grid(frm).setRow(DefinitionRows::First);
    int firstMur = -1;
    for (int row = DefinitionRows::First + 1; row < grid(frm).rowCount() && firstMur < 0; ++row) {
        if (table.RawCell("opis", row).toUpper().contains("MUR"))
            firstMur = row;
    }
    QTest::mouseClick(frm.SpeedButton4, Qt::LeftButton);
    ASSERT_TRUE(frm.FindDialog1->isVisible());
    QTest::keyClicks(frm.FindDialog1->EditFindText, "mur");
    QTest::mouseClick(frm.FindDialog1->ButtonFindNext, Qt::LeftButton);
    EXPECT_EQ(grid(frm).row(), firstMur);
    savePicture(*frm.FindDialog1, "definitions-find-dialog");
    savePicture(frm, "definitions-tab-search");
    grid(frm).setRow(inserted);
    QTest::mouseClick(frm.FindDialog1->ButtonFindNext, Qt::LeftButton);
    EXPECT_EQ(grid(frm).row(), inserted + 1);
    frm.FindDialog1->RadioButtonUp->setChecked(true);
    QTest::mouseClick(frm.FindDialog1->ButtonFindNext, Qt::LeftButton);
    EXPECT_EQ(grid(frm).row(), inserted);
    frm.FindDialog1->hide();

    frm.PopupMenuODG->popup(frm.ODG->mapToGlobal(QPoint(40, 60)));
    QCoreApplication::processEvents();
    savePicture(*frm.PopupMenuODG, "definitions-popup");
    frm.PopupMenuODG->hide();

    // "Wykonaj" draws a definition row only.
    engine.rows.clear();
    grid(frm).setRow(DefinitionRows::Active);
    trigger(frm, "Wykonaj1");
    EXPECT_TRUE(engine.rows.isEmpty());
    grid(frm).setRow(inserted + 1);
    trigger(frm, "Wykonaj1");
    EXPECT_EQ(engine.rows, QList<int>{inserted + 1});
    EXPECT_EQ(table.ActiveCell("opis"), "Mur oporowy 2");
    // A row inserted above every definition moves what "Wykonaj" put into the history too.
    grid(frm).setRow(DefinitionRows::First);
    frm.ODG->setFocus();
    QTest::keyClick(frm.ODG, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(rowOf(frm, "Mur oporowy 2"), inserted + 2);

    // Saved: any CSV reader reads back the grid.
    QTest::mouseClick(frm.SpeedButton2, Qt::LeftButton);
    const QString saved = configsFolder() + "Mapa zasadnicza 500.csv";
    if (pythonWithEzdxf().isEmpty())
        GTEST_SKIP() << "no python3";
    QString output;
    ASSERT_EQ(runOracle("mainwindow/definitions_csv.py", {saved}, &output), 0) << output.toStdString();
    QList<QStringList> read;
    for (const QString& line : output.split(u'\n', Qt::SkipEmptyParts)) {
        QStringList cells;
        for (const QJsonValue& cell : QJsonDocument::fromJson(line.toUtf8()).array())
            cells << cell.toString();
        read << cells;
    }
    // The titles, the widths, then every row from the root row on; the file keeps a cell's ";"
    // as "|".
    ASSERT_EQ(read.size(), grid(frm).rowCount());
    EXPECT_EQ(read[0], grid(frm).rowCells(0));
    for (int row = DefinitionRows::Root; row < grid(frm).rowCount(); ++row) {
        QStringList cells = read[row];
        cells.replaceInStrings("|", ";");
        EXPECT_EQ(cells, grid(frm).rowCells(row)) << row;
    }

    // The history draws what it drew before, and the row drawn with "Wykonaj" besides.
    const QMap<QString, QString> historyAfter = drawnByHistory(frm, engine);
    EXPECT_EQ(historyAfter.size(), historyBefore.size() + 1);
    for (auto it = historyBefore.cbegin(); it != historyBefore.cend(); ++it)
        EXPECT_EQ(historyAfter.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_TRUE(historyAfter.values().contains("Mur oporowy 2"));

    frm.setActivation(nullptr);
    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

TEST_F(DefinitionsTabTest, LockingKeepsTheRowAndThePickingNothingChangesNothing)
{
    TVelmarFrm& frm = started();
    QTest::mouseClick(frm.SpeedButton1, Qt::LeftButton);
    grid(frm).setCol(0);
    grid(frm).setRow(DefinitionRows::Active);
    QTest::mouseClick(frm.SpeedButton1, Qt::LeftButton);
    EXPECT_TRUE(frm.TableLocked());
    EXPECT_EQ(grid(frm).row(), DefinitionRows::Active);
    EXPECT_EQ(grid(frm).col(), 1);
    EXPECT_EQ(frm.ODG->editTriggers(), QAbstractItemView::NoEditTriggers);

    QTest::mouseClick(frm.SpeedButton1, Qt::LeftButton);
    const int row = rowOf(frm, "Schody");
    grid(frm).setRow(row);
    const QStringList before = grid(frm).rowCells(row);
    user.expecting("Wskaż element").escape();
    QTest::mouseClick(frm.SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(grid(frm).rowCells(row), before);

    // A double click in "menu kolor" asks for the colour, starting from the cell's; OK writes
    // the chosen one as a decimal number, Cancel leaves the cell.
    DefinitionTable& table = frm.definitionTable();
    const int menuColor = table.ColumnIndex("menu kolor");
    ASSERT_GE(menuColor, 0);
    table.SetCell("menu kolor", row, "255");
    grid(frm).setCol(menuColor);
    const auto doubleClick = [&] {
        const QModelIndex cell = frm.ODG->currentIndex();
        ASSERT_TRUE(cell.isValid());
        const QPoint at = frm.ODG->visualRect(cell).center();
        QTest::mouseClick(frm.ODG->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(frm.ODG->viewport(), Qt::LeftButton, {}, at);
    };
    frm.ODG->scrollTo(frm.ODG->currentIndex());
    dialogs.answerColor(TColor(0x00FF00));
    doubleClick();
    ASSERT_NE(dialogs.last<ColorRequest>(), nullptr);
    EXPECT_EQ(dialogs.last<ColorRequest>()->color, TColor(255));
    EXPECT_EQ(table.RawCell("menu kolor", row), QString::number(0x00FF00));
    dialogs.cancelColor();
    doubleClick();
    EXPECT_EQ(table.RawCell("menu kolor", row), QString::number(0x00FF00));

    dialogs.answerMessage(mrNo);
    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

// A row dragged to another place: the catalogue and the history follow it; the titles, the
// working row and the defaults stay where they are.
TEST_F(DefinitionsTabTest, DraggedRowsTakeTheHistoryAlongAndTheFirstThreeStay)
{
    TVelmarFrm& frm = started();
    RecordingActivation engine(frm.definitionTable());
    frm.setActivation(&engine);
    Catalogue& catalogue = frm.catalogue();
    for (const auto& [category, object, element] : {std::tuple{0, 0, 0}, std::tuple{3, 1, 0}}) {
        catalogue.chooseCategory(category);
        catalogue.chooseObject(object);
        ASSERT_EQ(catalogue.chooseElement(element), Catalogue::ElementChoice::Activated);
    }
    const QMap<QString, QString> before = drawnByHistory(frm, engine);
    ASSERT_EQ(before.size(), 2);
    QTest::mouseClick(frm.SpeedButton1, Qt::LeftButton);
    QHeaderView* rows = frm.ODG->verticalHeader();

    // The first definition row dragged to the end; the header's sections are the rows from 1.
    const QStringList first = grid(frm).rowCells(DefinitionRows::First);
    const int last = grid(frm).rowCount() - 1;
    rows->moveSection(DefinitionRows::First - 1, last - 1);
    EXPECT_EQ(grid(frm).rowCells(last), first);
    EXPECT_EQ(drawnByHistory(frm, engine), before);
    // The first category is now listed last.
    ASSERT_GT(frm.CBe1->count(), 1);
    EXPECT_EQ(frm.CBe1->itemText(frm.CBe1->count() - 1), frm.definitionTable().RawCell("opis", last));

    // The working row and the default row cannot be dragged, nor a row dragged above them.
    for (const auto& [from, to] : {std::pair{DefinitionRows::Active, 5}, std::pair{DefinitionRows::Root, 6},
                                   std::pair{7, DefinitionRows::Active}}) {
        const QList<QStringList> cells = [&] {
            QList<QStringList> all;
            for (int row = 0; row < grid(frm).rowCount(); ++row)
                all << grid(frm).rowCells(row);
            return all;
        }();
        rows->moveSection(from - 1, to - 1);
        for (int row = 0; row < grid(frm).rowCount(); ++row)
            EXPECT_EQ(grid(frm).rowCells(row), cells[row]) << from << "->" << to << " row " << row;
    }
    EXPECT_EQ(frm.definitionTable().RawCell("id", DefinitionRows::Active), LastAttrId);
    EXPECT_EQ(frm.definitionTable().RawCell("id", DefinitionRows::Root), DefaultAttrId);
    EXPECT_EQ(drawnByHistory(frm, engine), before);

    frm.setActivation(nullptr);
    dialogs.answerMessage(mrNo);
    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

// "Otwórz lokalizację aktywnego pliku" opens the folder of the CAD's drawing, named as the CAD
// names it; and the window put back on top whenever it is activated with "Zawsze na wierzchu".
TEST_F(DefinitionsTabTest, TheActiveFilesFolderOpensAndTheWindowComesBackOnTop)
{
    struct Opener final : platform::ProcessLauncher
    {
        bool start(const QString& program, const QStringList& arguments, const QString&) override
        {
            started << (QStringList{program} + arguments);
            return true;
        }
        QList<QStringList> started;
    } opener;
    platform::ProcessLauncher::setInstance(&opener);
    TVelmarFrm& frm = started();
    QDir().mkpath(sandbox.root() + "/mapy");
    const QString file = sandbox.root() + "/mapy/plan.dxf";
    QFile touch(file);
    ASSERT_TRUE(touch.open(QIODevice::WriteOnly));
    touch.close();
    acad->activeDrawing()->setFullName(QString(file).replace(u'/', u'\\'));
    QAction* location = frm.findChild<QAction*>("Wywietlfolderzawierajcyaktywnyrysunek1");
    ASSERT_NE(location, nullptr);
    location->trigger();
    ASSERT_EQ(opener.started.size(), 1);
    EXPECT_EQ(opener.started[0].last(), sandbox.root() + "/mapy");
    // A drawing never saved has no folder to show.
    acad->activeDrawing()->setFullName(sandbox.root() + "/mapy/brak.dxf");
    location->trigger();
    EXPECT_EQ(opener.started.size(), 1);
    platform::ProcessLauncher::setInstance(nullptr);

    const auto reactivated = [&frm] {
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(&frm);
        QCoreApplication::processEvents();
        const platform::WindowHandle handle = platform::WindowList::instance().handleOf(&frm);
        return handle && platform::WindowList::instance().find(handle)->topMost;
    };
    ASSERT_TRUE(frm.MenuItemStayOnTop->isChecked());
    SetTopMost(&frm, false); // as a CAD interaction with auto-hide leaves it
    EXPECT_TRUE(reactivated());
    frm.MenuItemStayOnTop->trigger();
    EXPECT_FALSE(frm.MenuItemStayOnTop->isChecked());
    EXPECT_FALSE(reactivated());

    dialogs.answerMessage(mrNo);
    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

// The element list's pop-up shows what fits the selected element's type.
TEST_F(DefinitionsTabTest, TheElementPopUpFollowsTheElementsType)
{
    TVelmarFrm& frm = started();
    RecordingActivation engine(frm.definitionTable());
    frm.setActivation(&engine);
    Catalogue& catalogue = frm.catalogue();
    catalogue.chooseCategory(0);
    catalogue.chooseObject(0);
    catalogue.selectElement(0);
    DefinitionTable& table = frm.definitionTable();
    const int row = catalogue.elements()[0].row;
    const auto visible = [&frm](const char* name) {
        QAction* action = frm.PopupMenuObj->findChild<QAction*>(name);
        return action && action->isVisible();
    };
    struct Case
    {
        const char* type;
        const char* command;
        bool lines;   // "Linia", "Łuk", "Splajn"
        bool outline; // "Obrys", both "Prostokąt", "Okrąg"
        bool text;    // "Kreśl odnośnik", "Zmień cechy tekstu"
        const char* first;
    };
    const Case cases[] = {
        {"Line", "", true, true, false, "Kreśl"},
        {"arc", "", true, false, false, "Kreśl"},
        {"Shape", "", false, true, false, "Kreśl"},
        {"Text1", "", false, false, true, "Kreśl"},
        {"Symbol", "", false, false, false, "Kreśl"},
        {"User", "", false, false, false, "Wykonaj"},
        {"UserOnly", "", false, false, false, "Wykonaj"},
        {"Line", "$CADMLINE(1)", false, false, false, "Kreśl"}, // a multi-line in AutoCAD
    };
    for (const Case& c : cases) {
        table.SetCell("typ", row, c.type);
        table.SetCell("komenda użytkownika", row, c.command);
        frm.PopupMenuObjPopup();
        EXPECT_EQ(visible("MenuItemKreslJakoLinia"), c.lines) << c.type;
        EXPECT_EQ(visible("MenuItemKreslJakoSplajn"), c.lines) << c.type;
        EXPECT_EQ(visible("MenuItemKreslJakoObrys"), c.outline) << c.type;
        EXPECT_EQ(visible("MenuItemKreslJakoOkrag"), c.outline) << c.type;
        EXPECT_EQ(visible("MenuItemKreslOdnosnik"), c.text) << c.type;
        EXPECT_EQ(visible("Zmieatrybutytekstu1"), c.text) << c.type;
        EXPECT_EQ(frm.Krel1->text(), QString::fromUtf8(c.first)) << c.type;
        EXPECT_EQ(frm.PopupMenuObj->defaultAction(), frm.Krel1);
    }
    // The surface attributes: attribute editing on, a surface target, a cover set.
    table.SetCell("typ", row, "Shape");
    table.SetCell("komenda użytkownika", row, "");
    table.SetCell("GML_Target", row, "ot:OT_BudynekSurface");
    table.SetCell("CoverSet", row, "1");
    frm.options()->CheckBoxAttrib->setChecked(false);
    frm.PopupMenuObjPopup();
    EXPECT_FALSE(frm.MenuItemInfo->isVisible());
    frm.options()->CheckBoxAttrib->setChecked(true);
    frm.PopupMenuObjPopup();
    EXPECT_TRUE(frm.MenuItemInfo->isVisible());
    savePicture(*frm.PopupMenuObj, "element-popup-shape");

    // "Zmień cechy elementu" activates the element in mode 1; "Pokaż definicję" shows its row.
    engine.rows.clear();
    frm.findChild<QAction*>("Zmieatrybutyelementu1")->trigger();
    EXPECT_EQ(engine.rows, QList<int>{row});
    EXPECT_EQ(engine.modes, QList<int>{1});
    frm.PageControl1->setCurrentWidget(frm.TabSheetKreslenie);
    frm.findChild<QAction*>("Pokadefinicj1")->trigger();
    EXPECT_EQ(frm.PageControl1->currentWidget(), frm.TabSheetDefinicje);
    EXPECT_EQ(grid(frm).row(), row);
    EXPECT_GE(grid(frm).col(), 1);

    frm.options()->CheckBoxAttrib->setChecked(false);
    frm.setActivation(nullptr);
    dialogs.answerMessage(mrNo);
    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

TEST(ElementHelpPages, APageIsFoundByItsCodeOrItsOverrideOrTheIndexStands)
{
    QTemporaryDir dir;
    const auto write = [&dir](const QString& name, const QByteArray& text) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("045.html", "<p>strona 45</p>");
    write("046.rtf", "{\\rtf1 strona 46}");
    write("index.html", "<p>spis</p>");
    write("overrides.ini", "[overrides]\r\n047=045\r\n048=brak\r\n");
    struct Case
    {
        const char* page;
        const char* file;
        bool found;
    };
    for (const Case& c : {Case{"045", "045.html", true}, Case{"046", "046.rtf", true}, Case{"047", "045.html", true},
                          Case{"048", "index.html", false}, Case{"999", "index.html", false}, Case{"", "index.html", false}}) {
        const HelpPageFile file = FindHelpPage(dir.path(), c.page);
        EXPECT_EQ(QFileInfo(file.path).fileName(), c.file) << c.page;
        EXPECT_EQ(file.found, c.found) << c.page;
    }
    QFile::remove(dir.filePath("index.html"));
    EXPECT_EQ(FindHelpPage(dir.path(), "999").path, QString());
}

TEST_F(DefinitionsTabTest, InK1ModeTheInstructionOpensOnTheCodesPage)
{
    QFile::copy(samplePath(), configsFolder() + "Instrukcja K-1.cfg");
    QFile list(sandbox.programFolder() + "/K1_wykaz.txt");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("122 044\r\n123 045\r\n");
    list.close();
    TVelmarFrm& frm = started("Instrukcja K-1.cfg");
    ASSERT_TRUE(frm.configurationFiles().K1Mode);
    const QString folder = frm.configurationFiles().ElmHelpFolder;
    QDir().mkpath(folder);
    QFile page(folder + "/045.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<p>Strona czterdziesta piąta</p>");
    page.close();

    frm.ShowTechnicalInstruction("123");
    ASSERT_TRUE(frm.TechnicalInstructionOpen());
    EXPECT_EQ(frm.elementHelp().windowTitle(), "Instrukcja techniczna - 045");
    EXPECT_TRUE(frm.elementHelp().WebBrowser1->toPlainText().contains("czterdziesta"));
    frm.ShowTechnicalInstruction("122,6"); // rounded to 123
    EXPECT_EQ(frm.elementHelp().windowTitle(), "Instrukcja techniczna - 045");
    frm.ShowTechnicalInstruction("777");
    EXPECT_EQ(frm.elementHelp().windowTitle(), "Instrukcja techniczna - 777 (nie znaleziono)");
    frm.elementHelp().hide();

    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

// "Podłącz" attaches the cell library in MicroStation only, its name one quoted path.
TEST_F(DefinitionsTabTest, TheCellLibraryIsAttachedInMicroStationOnly)
{
    TVelmarFrm& frm = started();
    frm.options()->EditCellLib->setText("");
    QTest::mouseClick(frm.options()->BitBtn1, Qt::LeftButton); // nothing to attach
    frm.options()->EditCellLib->setText("mz 500.cel");
    dialogs.answerMessage(mrOk);
    QTest::mouseClick(frm.options()->BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(commands().join("\n").contains("attach library"));
    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

class CellLibraryAttachTest : public MainWindowTest
{
};

TEST_F(CellLibraryAttachTest, MicroStationAttachesTheLibraryByItsWholePath)
{
    startUstn(cadhost::UstnIdentity::connect());
    attachAs(CadKind::Ustn);
    TVelmarFrm& frm = windowWith("Mapa zasadnicza 500.cfg");
    const QString library = sandbox.root() + "/biblioteki/mz 500.cel";
    QDir().mkpath(sandbox.root() + "/biblioteki");
    ASSERT_TRUE(QFile::copy(configsFolder() + "MZ500/MicroStation8/cell/mz500.cel", library));
    frm.options()->EditCellLib->setText(QDir::toNativeSeparators(library));
    QTest::mouseClick(frm.options()->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(QFileInfo(ustn->cellLibrary().fileName()).fileName(), "mz 500.cel");

    // A name the key-in cannot carry as one path is not sent at all.
    const QStringList before = commands();
    frm.options()->EditCellLib->setText("mz500.cel; delete all");
    dialogs.answerMessage(mrOk);
    QTest::mouseClick(frm.options()->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(commands(), before);
}

} // namespace
