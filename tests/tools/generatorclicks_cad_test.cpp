// The frame generator's and the grid generator's commands chosen with the mouse, the points
// clicked in the CAD's window: the sheet list filled from clicks, a clicked point described, the
// tables' pop-up items, a project saved and opened again; the grid's range from the drawing, a
// sheet designation and two clicks.

#include "tests/tools/toolcadfixture.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/symbology/activestate.h"
#include "common/scripteddialogservice.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"
#include "cadhost/window/acadwindow.h"
#include "cadhost/window/ustnwindow.h"
#include "common/numbers.h"
#include "common/ovgrid.h"
#include "common/valedit.h"
#include "tests/cadhost/windowuser.h"
#include "tests/support/menuclicks.h"
#include "tests/support/picture.h"
#include "tools/frames/tolvmainfrm.h"
#include "tools/grids/gensiatkif.h"
#include "tools/sheets/mapsheet.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using cadhost::Point3;

// Inside the sheets 7.125.24.15.3.1 (north-west), .2 (north-east) and .4 (south-east) of 1:500,
// in the CAD's coordinates (x the easting).
const Point3 kInFirst{7530600, 5547375, 0};
const Point3 kInSecond{7531000, 5547400, 0};
const Point3 kInFourth{7531050, 5547100, 0};

class GeneratorClicks : public ToolCadTest
{
protected:
    void SetUp() override
    {
        ToolCadTest::SetUp();
        // The person answers in the CAD's own window.
        if (acad)
            acad->setUserInput(nullptr);
        else
            ustn->setUserInput(nullptr);
        // The four sheets of the 1:1000 sheet 7.125.24.15.3 fill the view.
        ASSERT_TRUE(ShowCadWindow(cadWindow(), {7530800, 5547250, 0}, 700));
    }
    void TearDown() override
    {
        cadWindow().hide();
        if (acad)
            acad->setUserInput(&user);
        else
            ustn->setUserInput(&user);
        ToolCadTest::TearDown();
    }

    cadhost::DrawingWindow& cadWindow() const
    {
        if (ustn)
            return ustn->window();
        return acad->window();
    }
    // Where a click at the point lands: the point of its pixel.
    Point3 landing(Point3 at) const { return WindowUser(cadWindow()).landing(at); }

    // The command started by `start` gets the points clicked in the CAD's window.
    void clickFor(const std::function<void()>& start, const std::vector<Point3>& points)
    {
        const QStringList problems = WindowUser::clickWhenAsked(cadWindow(), start, points);
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    }

    // A frame generator shown beside the CAD with the default scale 1:500.
    std::unique_ptr<TTolvMainFrm> frames()
    {
        auto window = std::make_unique<TTolvMainFrm>(sandbox.programFolder());
        window->SetScale("500");
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }
    static QMenuBar* menuBar(TTolvMainFrm& w) { return w.findChild<QMenuBar*>("MainMenu1"); }
    // A click on a data cell, which becomes the current one (a click on the current cell would
    // open its editor).
    static void clickCell(TOvGrid* grid, int col, int row)
    {
        const QModelIndex index = grid->model()->index(row - 1, col - grid->fixedCols());
        if (index != grid->currentIndex())
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
        EXPECT_EQ(grid->gridModel().row(), row);
    }
    static QPoint cellCentre(TOvGrid* grid, int col, int row)
    {
        return grid->visualRect(grid->model()->index(row - 1, col - grid->fixedCols())).center();
    }
    // The filled data rows of a grid, from column `from`.
    static QList<QStringList> filledRows(const TOvGrid* grid, int from = 0)
    {
        QList<QStringList> rows;
        const TOvGridModel& model = grid->gridModel();
        for (int row = 1; row < model.rowCount(); ++row) {
            const QStringList cells = model.rowCells(row).mid(from);
            if (std::any_of(cells.begin(), cells.end(), [](const QString& c) { return !c.isEmpty(); }))
                rows << cells;
        }
        return rows;
    }

    std::vector<const cadhost::TextData*> texts() const
    {
        std::vector<const cadhost::TextData*> found;
        const cadhost::Block& model = drawing().modelSpace();
        for (int i = 0; i < model.count(); ++i)
            if (const cadhost::TextData* text = model.at(i).textData())
                found.push_back(text);
        return found;
    }
    void addText(const QString& text, Point3 at, double height)
    {
        cadhost::Entity e = cadhost::Entity::text(text, at, height);
        if (acad) {
            drawing().add(std::move(e));
            return;
        }
        ustn->applyActiveSettings(e);
        e.data<cadhost::TextData>().height = height;
        ustn->addElement(std::move(e));
    }
};

// Each item of "Dodaj arkusz" fills a new row of the sheet list from the points clicked.
TEST_P(GeneratorClicks, EveryAddSheetItemFillsTheListFromTheClickedPoints)
{
    struct Case
    {
        const char* caption;
        std::vector<Point3> points;
        // The new rows, from column 1, for the landing points.
        std::function<QList<QStringList>(const std::vector<Point3>&, const QString& defaultHeight)> rows;
    };
    const auto cells = [](std::initializer_list<std::pair<int, QString>> list) {
        QStringList row(12);
        for (const auto& [column, text] : list)
            row[column - 1] = text;
        return row;
    };
    // Columns 4 and 5 of an area: its height and width in mm at 1:500.
    const auto mm = [](double metres) { return FloatToStrDot(metres / 0.5); };
    const Case cases[] = {
        {"Dodaj sekcję przez kliknięcie punktu", {kInFirst},
         [&](const std::vector<Point3>&, const QString&) { return QList<QStringList>{cells({{1, "7.125.24.15.3.1"}})}; }},
        {"Dodaj kilka sekcji przez kliknięcie obszaru", {kInFirst, kInFourth},
         [&](const std::vector<Point3>&, const QString&) {
             return QList<QStringList>{cells({{1, "7.125.24.15.3.3"}}), cells({{1, "7.125.24.15.3.4"}}),
                                       cells({{1, "7.125.24.15.3.1"}}), cells({{1, "7.125.24.15.3.2"}})};
         }},
        {"Dodaj arkusz jednostkowy o standardowych wymiarach przez kliknięcie punktu", {kInSecond},
         [&](const std::vector<Point3>& at, const QString&) {
             return QList<QStringList>{cells({{2, FloatToStrDec(2, at[0].y)}, {3, FloatToStrDec(2, at[0].x)}})};
         }},
        {"Dodaj arkusz jednostkowy przez kliknięcie obszaru", {kInFourth, kInFirst},
         [&](const std::vector<Point3>& at, const QString&) {
             const double X1 = std::min(at[0].y, at[1].y), X2 = std::max(at[0].y, at[1].y);
             const double Y1 = std::min(at[0].x, at[1].x), Y2 = std::max(at[0].x, at[1].x);
             return QList<QStringList>{
                 cells({{2, FloatToStrDot(X1)}, {3, FloatToStrDot(Y1)}, {4, mm(X2 - X1)}, {5, mm(Y2 - Y1)}})};
         }},
        {"Dodaj arkusz jednostkowy przez kliknięcie obszaru (ustalona wysokość)", {kInFirst, kInFourth},
         [&](const std::vector<Point3>& at, const QString& height) {
             const double X1 = std::min(at[0].y, at[1].y);
             const double Y1 = std::min(at[0].x, at[1].x), Y2 = std::max(at[0].x, at[1].x);
             return QList<QStringList>{
                 cells({{2, FloatToStrDot(X1)}, {3, FloatToStrDot(Y1)}, {4, height}, {5, mm(Y2 - Y1)}})};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const auto w = frames();
        w->MLG->gridModel().setCell(1, 1, "\"Osiedle\""); // a row of the person's own stays first
        std::vector<Point3> landed;
        for (const Point3& p : c.points)
            landed.push_back(landing(p));
        clickFor([&] { ChooseMenuItem(menuBar(*w), {"Dodaj arkusz", c.caption}); }, c.points);
        const QList<QStringList> rows = filledRows(w->MLG, 1);
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows.first().first(), "\"Osiedle\"");
        EXPECT_EQ(rows.mid(1), c.rows(landed, w->ValEditWAH->text()));
    }
}

// An area clicked inside a sheet that a system's bound cuts: the sheet is listed, named from
// the side the system reaches (its centre lies beyond the bound, where the system names nothing).
TEST_P(GeneratorClicks, AnAreaInASheetCutByASystemsBoundListsThatSheet)
{
    struct Case
    {
        const char* what;
        const char* scale;
        Point3 view;
        double viewHeight;
        Point3 first, second; // the CAD's x the easting
        QStringList names;
    };
    const Case cases[] = {
        // Gromnik names up to X 56 750; sheet 1261 reaches from 56 500 to 57 000.
        {"Gromnik", "1000", {80'400, 56'625, 0}, 800, {80'100, 56'510, 0}, {80'700, 56'740, 0}, {"1261"}},
        // Zone 3 of the 1965 system ends at Y 3 729 000, 1000 m into sheet 347.123.
        {"1965 zone 3", "10000", {3'728'500, 5'992'500, 0}, 5000, {3'728'200, 5'990'500, 0},
         {3'728'800, 5'994'500, 0}, {"347.123"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ShowCadWindow(cadWindow(), c.view, c.viewHeight));
        const auto w = frames();
        w->SetScale(c.scale);
        clickFor([&] { ChooseMenuItem(menuBar(*w), {"Dodaj arkusz", "Dodaj kilka sekcji przez kliknięcie obszaru"}); },
                 {c.first, c.second});
        QStringList listed;
        for (const QStringList& row : filledRows(w->MLG, 1))
            listed << row.first();
        EXPECT_EQ(listed, c.names);
    }
}

// "Opisz współrzędne klikniętego punktu": the point's X at angle 0, its Y at 90°, both at the point.
TEST_P(GeneratorClicks, TheClickedPointIsDescribedWithItsCoordinates)
{
    const auto w = frames();
    const Point3 at = landing(kInSecond);
    clickFor([&] { ChooseMenuItem(menuBar(*w), {"Narzędzia", "Opisz współrzędne klikniętego punktu"}); },
             {kInSecond});
    const auto found = texts();
    ASSERT_EQ(found.size(), 2u);
    // The bridge's angles are counted clockwise, as the map counts them: 90 turns the text down.
    const auto turned = [](const cadhost::TextData* t) { return std::remainder(t->rotation, 2 * M_PI); };
    EXPECT_EQ(found[0]->text, FloatToStrDec(2, at.y));
    EXPECT_NEAR(turned(found[0]), 0, 1e-9);
    EXPECT_EQ(found[1]->text, FloatToStrDec(2, at.x));
    EXPECT_NEAR(turned(found[1]), -M_PI / 2, 1e-9);
    for (const cadhost::TextData* text : found) {
        // Left top and right top: the point is where the text hangs from.
        const Point3 anchor = text->horizontal == 0 && text->vertical == 0 ? text->position : text->alignmentPoint;
        EXPECT_NEAR(anchor.x, at.x, 1e-6) << text->text.toStdString();
        EXPECT_NEAR(anchor.y, at.y, 1e-6) << text->text.toStdString();
    }
}

// The sheet list's and the texts' pop-up items that ask the CAD fill the row the person stands in.
TEST_P(GeneratorClicks, ThePopUpItemsFillTheCurrentRowFromTheClicks)
{
    const auto w = frames();
    TOvGrid* sheets = w->MLG;
    sheets->gridModel().setRowCount(3);
    sheets->gridModel().setCell(1, 1, "\"A\"");
    sheets->gridModel().setCell(1, 2, "\"B\"");

    clickCell(sheets, 1, 2);
    Point3 at = landing(kInFirst);
    clickFor([&] { ChoosePopUpItem(sheets, cellCentre(sheets, 1, 2), "Ustaw XY przez kliknięcie na mapie"); },
             {kInFirst});
    EXPECT_EQ(sheets->gridModel().rowCells(2).mid(1, 3),
              QStringList({"\"B\"", FloatToStrDec(2, at.y), FloatToStrDec(2, at.x)}));

    clickCell(sheets, 1, 1);
    const Point3 a = landing(kInFourth), b = landing(kInFirst);
    clickFor([&] { ChoosePopUpItem(sheets, cellCentre(sheets, 1, 1), "Ustaw obszar przez kliknięcie na mapie"); },
             {kInFourth, kInFirst});
    EXPECT_EQ(sheets->gridModel().rowCells(1).mid(1, 5),
              QStringList({"\"A\"", FloatToStrDot(std::min(a.y, b.y)), FloatToStrDot(std::min(a.x, b.x)),
                           w->ValEditWAH->text(), FloatToStrDot((std::max(a.x, b.x) - std::min(a.x, b.x)) / 0.5)}));
    EXPECT_EQ(filledRows(sheets).size(), 2) << "no row was added";

    // A text of the drawing, picked, and its base point: offsets in mm at 1:500.
    w->PageControl1->setCurrentWidget(w->OvGridFixTxt);
    TOvGrid* textsGrid = w->OvGridFixTxt;
    const Point3 textAt{7530700, 5547300, 0};
    addText("ARKUSZ", textAt, 2.0);
    at = landing(kInFirst);
    clickFor([&] { ChoosePopUpItem(textsGrid, cellCentre(textsGrid, 0, 1), "Dodaj tekst przez wskazanie"); },
             {textAt, kInFirst});
    const QList<QStringList> added = filledRows(textsGrid);
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0].mid(0, 7),
              QStringList({"ARKUSZ", FloatToStrDec(4, (textAt.y - at.y) * 2), FloatToStrDec(4, (textAt.x - at.x) * 2),
                           "LD", FloatToStrDec(4, 4.0), added[0].value(5), "LD"}));
    // A level text: 0 or a full turn, as the CAD reports it.
    EXPECT_NEAR(std::remainder(StrToFloatTolerant(added[0].value(7)), 360), 0, 1e-9) << added[0].value(7).toStdString();

    clickCell(textsGrid, 0, 1);
    const Point3 insert = landing(kInSecond), base = landing(kInFirst);
    clickFor([&] {
        ChoosePopUpItem(textsGrid, cellCentre(textsGrid, 0, 1), "Ustaw XY na podstawie dwóch kliknięć na mapie");
    },
             {kInSecond, kInFirst});
    EXPECT_EQ(textsGrid->gridModel().rowCells(1).mid(0, 3),
              QStringList({"ARKUSZ", FloatToStrDec(4, (insert.y - base.y) * 2), FloatToStrDec(4, (insert.x - base.x) * 2)}));
}

// The pop-up items of the tables that need no CAD: rows inserted and deleted, a table written to
// CSV and read back; the reference files added, and their paths made relative and absolute.
TEST_P(GeneratorClicks, ThePopUpItemsOfTheTablesWithoutTheCad)
{
    const auto w = frames();
    w->PageControl1->setCurrentWidget(w->OvGridLines);
    TOvGrid* lines = w->OvGridLines;
    lines->gridModel().setRowCount(3);
    lines->gridModel().setRowCells(1, {"1", "2", "3", "4"});
    lines->gridModel().setRowCells(2, {"5", "6", "7", "8"});
    clickCell(lines, 0, 1);
    ChoosePopUpItem(lines, cellCentre(lines, 0, 1), "Wstaw wiersz");
    EXPECT_EQ(filledRows(lines).size(), 2);
    EXPECT_EQ(lines->gridModel().cell(0, 2), "1") << "the rows moved down";
    EXPECT_EQ(lines->gridModel().cell(0, 1), "");
    const QString csv = sandbox.root() + "/linie.csv";
    dialogs.answerFile({csv});
    ChoosePopUpItem(lines, cellCentre(lines, 0, 2), "Eksport CSV");
    ASSERT_TRUE(QFileInfo::exists(csv));
    clickCell(lines, 0, 2);
    ChoosePopUpItem(lines, cellCentre(lines, 0, 2), "Kasuj wiersz");
    EXPECT_EQ(filledRows(lines), QList<QStringList>({{"5", "6", "7", "8", "", "", "", ""}}));
    dialogs.answerFile({csv});
    ChoosePopUpItem(lines, cellCentre(lines, 0, 1), "Import CSV");
    EXPECT_EQ(filledRows(lines).size(), 2);
    EXPECT_EQ(lines->gridModel().cell(0, 2), "1") << "the table as written";
    EXPECT_EQ(lines->gridModel().cell(0, 0), "f1r  x1 [mm]") << "the codes came back with the titles";

    w->PageControl1->setCurrentWidget(w->OvGridDwgIns);
    TOvGrid* references = w->OvGridDwgIns;
    const QString folder = sandbox.root() + "/podklady";
    QDir().mkpath(folder);
    const QString one = folder + "/a.dwg", two = folder + "/b.dxf";
    for (const QString& file : {one, two})
        ASSERT_TRUE(cadhost::saveDxf(cadhost::Drawing(), file).ok);
    dialogs.answerFile({one, two});
    ChoosePopUpItem(references, cellCentre(references, 0, 1), "Dodaj pliki...");
    const auto* asked = dialogs.last<FileDialogRequest>();
    ASSERT_NE(asked, nullptr);
    EXPECT_TRUE(asked->allowMultiSelect);
    const QString activeFile = sandbox.root() + "/biezacy.dwg";
    ASSERT_TRUE(cadhost::saveDxf(drawing(), activeFile).ok);
    drawing().setFullName(activeFile);
    const QString active = vkGetActiveFileName();
    ChoosePopUpItem(references, cellCentre(references, 0, 1), "Dodaj bieżący rysunek");
    EXPECT_EQ(filledRows(references),
              QList<QStringList>({{one, "", "", "", "T", ""}, {two, "", "", "", "T", ""}, {active, "", "", "", "T", ""}}));
    ChoosePopUpItem(references, cellCentre(references, 0, 1), "Zamień na ścieżki względne");
    QStringList names;
    for (const QStringList& row : filledRows(references))
        names << row[0];
    EXPECT_EQ(names, QStringList({"a.dwg", "b.dxf", QFileInfo(active).fileName()}));
    w->EditWorkDir->setText("D:\\ramki");
    ChoosePopUpItem(references, cellCentre(references, 0, 1), "Zamień na ścieżki bezwzględne");
    EXPECT_EQ(references->gridModel().cell(0, 1), "D:\\ramki\\a.dwg");
}

// "Zapisz jako..." names the project after its file; "Otwórz..." asks about the changes made
// since and reads the file back.
TEST_P(GeneratorClicks, AProjectSavedAsAFileIsOpenedAgain)
{
    const auto w = frames();
    w->MLG->gridModel().setCell(1, 1, "7.125.24.15.3.1");
    const QString file = sandbox.root() + "/osiedle.tvq";
    dialogs.answerFile({file});
    ChooseMenuItem(menuBar(*w), {"Plik", "Zapisz jako..."});
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(w->ProjectPath(), file);
    EXPECT_TRUE(w->windowTitle().endsWith(" [osiedle.tvq]")) << w->windowTitle().toStdString();

    w->MLG->gridModel().setCell(1, 1, "zmieniony");
    dialogs.answerMessage(mrNo);
    dialogs.answerFile({file});
    ChooseMenuItem(menuBar(*w), {"Plik", "Otwórz..."});
    const auto* question = dialogs.last<MessageRequest>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text, "Nie zapisano zmian w projekcie. Czy chcesz zapisać zmiany?");
    EXPECT_EQ(w->MLG->gridModel().cell(1, 1), "7.125.24.15.3.1");
    EXPECT_EQ(dialogs.unusedAnswers(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cads, GeneratorClicks, ::testing::Values(ToolCad::AutoCad, ToolCad::Connect), ToolCadName);

// The range commands of the grid generator's "Określ rozmiar..." button.
class GridRangeClicks : public GeneratorClicks
{
protected:
    std::unique_ptr<TGenSiatkiF> grid()
    {
        auto window = std::make_unique<TGenSiatkiF>();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }
    static void chooseRange(TGenSiatkiF& w, QAction* item)
    {
        QTest::mouseClick(w.BitBtnSize, Qt::LeftButton);
        ASSERT_TRUE(w.MenuSize->isVisible());
        QTest::mouseClick(w.MenuSize, Qt::LeftButton, {}, w.MenuSize->actionGeometry(item).center());
    }
    static std::vector<double> range(const TGenSiatkiF& w)
    {
        return {double(w.exmin->value()), double(w.eymin->value()), double(w.exmax->value()), double(w.eymax->value())};
    }
};

TEST_P(GridRangeClicks, TheRangeComesFromTheDrawingASheetOrTwoClicks)
{
    const auto w = grid();
    // Every element of the drawing: a line and a text far apart.
    addLine({{7530100, 5547100, 0}, {7530300, 5547150, 0}});
    addText("A", {7531200, 5547400, 0}, 2.0);
    chooseRange(*w, w->MenuDrawingRange);
    const std::vector<double> drawn = range(*w);
    EXPECT_NEAR(drawn[0], 5547100, 1e-3);
    EXPECT_NEAR(drawn[1], 7530100, 1e-3);
    EXPECT_GE(drawn[2], 5547400 - 1e-3);
    EXPECT_GE(drawn[3], 7531200 - 1e-3);
    EXPECT_LT(drawn[3], 7531210) << "about as far as the text reaches";

    // A sheet designation: its range, and the standard spacing of its scale.
    w->RGstepExact->setChecked(true);
    dialogs.answerInput(" 7.125.24.15.3.2 ");
    chooseRange(*w, w->MenuSheetRange);
    const auto* asked = dialogs.last<InputQueryRequest>();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->caption, "Obliczanie rozmiaru sekcji");
    EXPECT_EQ(asked->prompt, "Wpisz godło mapy");
    EXPECT_EQ(range(*w), std::vector<double>({5547250, 7530800, 5547500, 7531200}));
    EXPECT_EQ(w->CBsc->currentText(), "500");
    EXPECT_TRUE(w->RGstepStandard->isChecked());
    // One it does not read leaves the range.
    dialogs.answerInput("brak");
    dialogs.answerMessage(mrOk);
    chooseRange(*w, w->MenuSheetRange);
    const auto* warning = dialogs.last<MessageRequest>();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->text, "Nie rozpoznano numeru sekcji");
    EXPECT_EQ(range(*w), std::vector<double>({5547250, 7530800, 5547500, 7531200}));

    // Two corners clicked in the CAD, in any order.
    const Point3 a = landing(kInFourth), b = landing(kInFirst);
    clickFor([&] { chooseRange(*w, w->MenuPickedRange); }, {kInFourth, kInFirst});
    const std::vector<double> picked = range(*w);
    EXPECT_NEAR(picked[0], std::min(a.y, b.y), 1e-3);
    EXPECT_NEAR(picked[1], std::min(a.x, b.x), 1e-3);
    EXPECT_NEAR(picked[2], std::max(a.y, b.y), 1e-3);
    EXPECT_NEAR(picked[3], std::max(a.x, b.x), 1e-3);
    savePicture(*w, QStringLiteral("siatka_zakres"));
}

INSTANTIATE_TEST_SUITE_P(Cads, GridRangeClicks, ::testing::Values(ToolCad::AutoCad, ToolCad::Connect), ToolCadName);

} // namespace
