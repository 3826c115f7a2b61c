/*
 * Opens design files, attaches references and merges DXF files through the bridge, then compares
 * the result codes and returned handles with what the embedded CAD's drawing holds. A test
 * attaches a CAD by one of several routes, writes its input into the sandbox folder, calls the
 * bridge and inspects drawing() or the active model. Loops call forgetCad() before attaching the
 * next CAD, since the fixture holds one at a time. The merge tests take a snapshot with present()
 * before the call and work out the new entities afterwards.
 */
#include "cadbridge/files/designfiles.h"
#include "cadbridge/files/dxfmerge.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/handle.h"
#include "cadhost/dxf/dxffile.h"
#include "tests/cadbridge/symbologyfixture.h"
#include "tests/support/pythonoracle.h"
#include "tests/support/qtprinters.h"

#include <QDir>
#include <QFile>

#include <set>

using cadhost::Entity;
using cadhost::Handle;

// Files opened, references attached and DXF files merged, shown by what the CAD holds after.
class DesignFiles : public SymbologyTest
{
protected:
    enum class Route { AcadAutomation, AcadCommandLine, Connect, UstnKeyins };

    // The key-in route stands for MicroStation V7 here; tests that also need V8 key-ins call
    // attachUstnKeyins themselves.
    void attach(Route route)
    {
        switch (route) {
        case Route::AcadAutomation: attachAcad(); break;
        case Route::AcadCommandLine:
            attachAcadDde();
            break;
        case Route::Connect: attachConnect(); break;
        case Route::UstnKeyins: attachUstnKeyins(CadKind::Ustn7); break;
        }
    }
    static const char* name(Route route)
    {
        switch (route) {
        case Route::AcadAutomation: return "AutoCAD automation";
        case Route::AcadCommandLine: return "AutoCAD command line";
        case Route::Connect: return "MicroStation CONNECT";
        case Route::UstnKeyins: return "MicroStation V7";
        }
        return "";
    }
    // The path holds spaces and a Polish letter, so a file name passed to the CAD has to survive
    // quoting and encoding on the way. mkpath succeeds when the folder already exists, so this can
    // be called repeatedly.
    QString folder() const
    {
        const QString dir = sandbox.root() + "/pliki z odstępem";
        QDir().mkpath(dir);
        return dir;
    }
    // A drawing the embedded CAD writes: a line, a text and a closed polyline.
    QString writeDrawing(const QString& fileName) const
    {
        // The three entities added here are what later counts rest on: 3 after opening the file, 4
        // after merging it beside one older entity. Change them together.
        cadhost::Drawing d;
        d.add(Entity::line({0, 0, 0}, {10, 5, 0}));
        d.add(Entity::text("działka 12/3", {1, 2, 0}, 2.0));
        d.add(Entity::polyline(cadhost::EntityKind::LwPolyline,
                               {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}, true));
        const QString file = folder() + "/" + fileName;
        EXPECT_TRUE(cadhost::saveDxf(d, file).ok);
        return file;
    }
    // Writes a handle in the form the bridge returns it: AutoCAD's handle text, or a plain decimal
    // number for MicroStation. The merge test compares these strings directly.
    QString handleOf(Handle h) const
    {
        return acad ? cadhost::handleText(h) : QString::number(h);
    }
    // Take this snapshot after the test's own entities are in the drawing and before the merge, or
    // madeSince() will count them as merged.
    std::set<Handle> present() const
    {
        std::set<Handle> handles;
        const cadhost::Block& space = drawing().modelSpace();
        for (int i = 0; i < space.count(); ++i)
            handles.insert(space.at(i).handle);
        return handles;
    }
    // What the merge made, in drawing order: each new entity and the attributes of a new block
    // reference that hold a text.
    QStringList madeSince(const std::set<Handle>& before) const
    {
        QStringList made;
        const cadhost::Block& space = drawing().modelSpace();
        for (int i = 0; i < space.count(); ++i) {
            const Entity& e = space.at(i);
            if (before.count(e.handle))
                continue;
            made << handleOf(e.handle);
            // Attributes come straight after their block reference, and the order counts because
            // the lists are compared element by element. On MicroStation the entities alone are
            // listed.
            if (acad && e.kind() == cadhost::EntityKind::Insert)
                for (const Entity& attribute : e.data<cadhost::InsertData>().attributes)
                    if (!attribute.data<cadhost::AttributeData>().text.text.isEmpty())
                        made << handleOf(attribute.handle);
        }
        return made;
    }
};

TEST_F(DesignFiles, AMissingOrDamagedFileIsNotOpenedAndTheDrawingStays)
{
    // The CAD refuses what this test sends it on purpose.
    expectCadError("brak.dxf");
    // One expected message belongs to the missing file, the other to the damaged one; both are met
    // within the loop below.
    expectCadError("Błędny plik DXF");
    // Without automation MicroStation is asked which file it shows once its key-in ran.
    for (const Route route : {Route::AcadAutomation, Route::AcadCommandLine, Route::Connect, Route::UstnKeyins}) {
        SCOPED_TRACE(name(route));
        const QString damaged = folder() + "/uszkodzony.dxf";
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Group 10 of the LINE should carry a coordinate but holds words, and the section is never
        // closed, so reading fails partway through an entity.
        file.write("  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnie liczba\n");
        file.close();
        attach(route);
        if (route == Route::UstnKeyins)
            ustn->newDesignFile(folder() + "/projekt.dgn"); // MicroStation always shows a file
        const Handle line = drawing().add(Entity::line({0, 0, 0}, {1, 1, 0}));
        // The address is kept to tell the same drawing from an equal one: reopening or replacing
        // it would give another object even if the content matched.
        const cadhost::Drawing* shown = &drawing();

        for (const QString& fileName : {folder() + "/brak.dxf", damaged}) {
            SCOPED_TRACE(fileName.toStdString());
            EXPECT_EQ(vkOpenFile(fileName), vkFailed);
            EXPECT_EQ(&drawing(), shown);
            EXPECT_TRUE(drawing().entity(line)) << "the open drawing untouched";
        }

        // The same link must still work after two refusals. The count of 3 shows that the new
        // file's content replaced the single line drawn above.
        const QString good = writeDrawing("dobry plik.dxf");
        EXPECT_EQ(vkOpenFile(good), vkDone);
        EXPECT_EQ(QFileInfo(drawing().fullName()).fileName(), "dobry plik.dxf");
        EXPECT_EQ(drawing().modelSpace().count(), 3);
        forgetCad();
    }
}

TEST_F(DesignFiles, NamesThatCannotBeTypedAreRefused)
{
    struct Case
    {
        Route route;
        QString fileName;
    };
    // Each name holds characters with a meaning to the receiver: a quote ends a quoted string,
    // parentheses start a Lisp expression on AutoCAD's command line, and a semicolon separates
    // key-ins in MicroStation.
    const std::vector<Case> cases = {
        {Route::AcadCommandLine, "a\"b.dxf"},
        {Route::AcadCommandLine, "(command \"_ERASE\" \"_ALL\").dxf"},
        {Route::Connect, "a;DELETE ALL.dxf"},
        {Route::Connect, "a\"b.dxf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName.toStdString());
        attach(c.route);
        const Handle line = drawing().add(Entity::line({0, 0, 0}, {1, 1, 0}));
        // Attaching may already have sent commands, so the check below looks just at those sent
        // from here on.
        const int before = commands().size();

        EXPECT_EQ(vkReopenFile(folder() + "/" + c.fileName), vkFailed);
        if (c.route == Route::Connect)
            EXPECT_EQ(vkAttachReference(folder() + "/" + c.fileName), vkFailed);

        EXPECT_TRUE(drawing().entity(line));
        // A failure code alone would not show that the name stayed out of the CAD, so the commands
        // are searched for it as well.
        for (const QString& command : commands().mid(before))
            EXPECT_FALSE(command.contains(c.fileName)) << command.toStdString();
        forgetCad();
    }
}

TEST_F(DesignFiles, AReferenceIsAttachedAtTheOrigin)
{
    const QString reference = writeDrawing("podkład mapy.dxf");
    attachConnect();
    EXPECT_EQ(vkAttachReference(reference), vkDone);
    ASSERT_EQ(ustn->activeModel()->attachments.size(), 1u);
    EXPECT_EQ(ustn->activeModel()->attachments[0]->attachedFileName,
              QFileInfo(reference).absoluteFilePath());
    forgetCad();

    attachAcad();
    EXPECT_EQ(vkAttachReference(reference), vkDone);
    // AutoCAD's block takes the file's name without its extension. isXref tells a reference from a
    // block whose content was copied in.
    const cadhost::Block* block = drawing().block("podkład mapy");
    ASSERT_TRUE(block);
    EXPECT_TRUE(block->isXref());
}

TEST_F(DesignFiles, AMergeAnswersTheHandlesOfExactlyWhatItMade)
{
    // Empty when there is no python3 with ezdxf; the test then runs with the embedded CAD's own
    // file and reports itself as skipped at the end.
    const QString python = pythonWithEzdxf();
    QStringList sources = {writeDrawing("z programu.dxf")};
    if (!python.isEmpty()) {
        const QString outside = folder() + "/z ezdxf.dxf";
        QString output;
        ASSERT_EQ(runOracle("cadhost/ezdxf_write.py", {outside}, &output), 0) << output.toStdString();
        sources << outside;
    }
    // Two routes, up to two source files, and an empty or a filled drawing make up to eight
    // rounds, each with a newly attached CAD.
    for (const Route route : {Route::AcadAutomation, Route::Connect}) {
        for (const QString& source : sources) {
            for (const bool empty : {true, false}) {
                SCOPED_TRACE(std::string(name(route)) + ", " + source.toStdString() +
                             (empty ? ", empty drawing" : ""));
                attach(route);
                vkPreferVbaMacro = false; // the bridge's VBA project is not installed here
                // Older entities would show up in the returned handles if the merge answered the
                // whole drawing instead of its own additions.
                if (!empty) {
                    drawing().add(Entity::line({100, 100, 0}, {110, 100, 0}));
                    drawing().add(Entity::text("stary", {100, 90, 0}, 1.0));
                }
                const std::set<Handle> before = present();
                QStringList handles;

                EXPECT_EQ(vkMergePreparedDxf(source, true, handles), vkDone);

                const QStringList made = madeSince(before);
                EXPECT_FALSE(made.isEmpty());
                // An equal list rules out a missing handle, an extra one, a duplicate and a
                // changed order. The check before it keeps two empty lists from passing.
                EXPECT_EQ(handles, made);
                // On AutoCAD the file passes through a block named after it. Were that block left
                // behind, the drawing would keep an unused definition for the merged file.
                if (acad)
                    EXPECT_FALSE(drawing().block(QFileInfo(source).completeBaseName()))
                        << "the block the file became is gone";
                forgetCad();
            }
        }
    }
    // Skipping comes last because GTEST_SKIP returns from the test; placed earlier it would also
    // drop the rounds that need no Python.
    if (python.isEmpty())
        GTEST_SKIP() << "no python3 with ezdxf: only the embedded CAD's file was merged";
}

// MicroStation V8 merging the program's DXF, whose cells hold only a placeholder circle: a
// cell the design file defines keeps its definition, one it lacks comes from the configured
// cell library, one that neither has keeps the file's placeholder.
TEST_F(DesignFiles, MergedCellsShowTheDesignFilesOrTheLibrarysDefinitionNotThePlaceholder)
{
    // Gives each cell a single circle whose radius tells where the definition came from: 0.1 for
    // the merged file, 0.5 for the library, 2 for the design file.
    const auto withCells = [](cadhost::Drawing& d, const QStringList& names, double radius) {
        for (const QString& name : names) {
            d.addBlock(name);
            d.add(Entity::circle({0, 0, 0}, radius), name);
        }
    };
    cadhost::Drawing file;
    withCells(file, {"HYDRANT", "SLUP", "NIEZNANY"}, 0.1);
    file.add(Entity::insert("HYDRANT", {10, 10, 0}));
    file.add(Entity::insert("SLUP", {20, 10, 0}));
    file.add(Entity::insert("NIEZNANY", {30, 10, 0}));
    file.add(Entity::insert("HYDRANT", {40, 10, 0}));
    const QString source = folder() + "/komorki z programu.dxf";
    ASSERT_TRUE(cadhost::saveDxf(file, source).ok);
    cadhost::Drawing library;
    // SLUP is in the library too, with 0.5, so the test also shows that the design file's
    // definition wins over the library's.
    withCells(library, {"HYDRANT", "SLUP"}, 0.5);
    vkCellLibrary = folder() + "/mapa.cel";
    ASSERT_TRUE(cadhost::saveDxf(library, vkCellLibrary).ok);

    attachV8();
    vkPreferVbaMacro = false; // the bridge's VBA project is not installed here
    // The design file must define SLUP before the merge, as it is the existing definition that has
    // to be kept.
    withCells(drawing(), {"SLUP"}, 2.0);
    // This older reference is in the snapshot below, so it does not appear among the placed cells.
    drawing().add(Entity::insert("SLUP", {0, 0, 0}));
    const std::set<Handle> before = present();
    QStringList handles;
    ASSERT_EQ(vkMergePreparedDxf(source, true, handles), vkDone);

    QStringList placed;
    const cadhost::Block& space = drawing().modelSpace();
    for (int i = 0; i < space.count(); ++i) {
        const Entity& e = space.at(i);
        if (before.count(e.handle) || e.kind() != cadhost::EntityKind::Insert)
            continue;
        const cadhost::Block* cell = drawing().block(e.data<cadhost::InsertData>().block);
        ASSERT_NE(cell, nullptr);
        // One entity per cell: a definition added to the placeholder instead of replacing it would
        // give two circles.
        ASSERT_EQ(cell->count(), 1);
        ASSERT_EQ(cell->at(0).kind(), cadhost::EntityKind::Circle);
        placed << QString("%1 r=%2").arg(cell->name).arg(cell->at(0).data<cadhost::CircleData>().radius);
    }
    // HYDRANT is missing from the design file and takes the library's 0.5, both times it is
    // placed. SLUP keeps the design file's 2, and NIEZNANY, found in neither, keeps the file's
    // 0.1. The order is that of the references in the source file.
    EXPECT_EQ(placed, (QStringList{"HYDRANT r=0.5", "SLUP r=2", "NIEZNANY r=0.1", "HYDRANT r=0.5"}));
    // Four references give four handles; the circles inside the cells are not counted.
    EXPECT_EQ(handles.size(), 4);
}

TEST_F(DesignFiles, AMissingDxfIsNotMerged)
{
    for (const Route route : {Route::AcadAutomation, Route::Connect}) {
        SCOPED_TRACE(name(route));
        attach(route);
        drawing().add(Entity::line({0, 0, 0}, {1, 1, 0}));
        QStringList handles{"stare"};
        EXPECT_EQ(vkMergePreparedDxf(folder() + "/brak.dxf", true, handles), vkFailed);
        // The one entity is the line drawn above, so the failed merge added and removed nothing.
        EXPECT_EQ(drawing().modelSpace().count(), 1);
        forgetCad();
    }
}

TEST_F(DesignFiles, AReferenceMicroStationCouldNotAttachIsAFailure)
{
    // The CAD refuses what this test sends it on purpose.
    expectCadError("brak.dxf");
    // The good file is attached after the refused one on the same link, so a failure must not
    // spoil the next call.
    const QString reference = writeDrawing("podkład mapy.dxf");
    for (const int kind : {CadKind::Ustn7, CadKind::Ustn}) {
        SCOPED_TRACE(kind);
        attachUstnKeyins(kind);
        EXPECT_EQ(vkAttachReference(folder() + "/brak.dxf"), vkFailed);
        // Checked before the second attach: a half-made attachment left by the failure would
        // otherwise turn the later count of 1 into 2.
        EXPECT_TRUE(ustn->activeModel()->attachments.empty());
        EXPECT_EQ(vkAttachReference(reference), vkDone);
        ASSERT_EQ(ustn->activeModel()->attachments.size(), 1u);
        forgetCad();
    }
}

TEST_F(DesignFiles, AMergeOnTheCommandLineThatBringsNothingExplodesNothing)
{
    // The damaged file is refused, and the rest of the insertion's line goes to the command
    // prompt, as the real CAD takes a script on after a failed command.
    expectCadError("Błędny plik DXF");
    expectCadError("Nieznane polecenie \"");
    attach(Route::AcadCommandLine);
    // The person's own block reference is the newest entity of the drawing.
    drawing().addBlock("ZNAK");
    drawing().add(Entity::line({0, 0, 0}, {1, 0, 0}), "ZNAK");
    drawing().add(Entity::line({0, 1, 0}, {1, 1, 0}), "ZNAK");
    // An explode aimed at the last entity without checking that the file arrived would hit this
    // reference. ZNAK holds two lines, so the drawing would then count 2 entities instead of 1.
    drawing().add(Entity::insert("ZNAK", {50, 50, 0}));
    const QString damaged = folder() + "/uszkodzony.dxf";
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnie liczba\n");
    file.close();
    QStringList handles;

    EXPECT_EQ(vkMergePreparedDxf(damaged, false, handles), vkFailed);
    ASSERT_EQ(drawing().modelSpace().count(), 1) << "nothing came, nothing was exploded";
    EXPECT_EQ(drawing().modelSpace().at(0).kind(), cadhost::EntityKind::Insert);

    // The same link then merges a good file: 1 older reference and 3 exploded entities make 4, and
    // the reference still comes first.
    EXPECT_EQ(vkMergePreparedDxf(writeDrawing("z programu.dxf"), false, handles), vkDone);
    ASSERT_EQ(drawing().modelSpace().count(), 4) << "the file's three entities, exploded";
    EXPECT_EQ(drawing().modelSpace().at(0).kind(), cadhost::EntityKind::Insert);
}
