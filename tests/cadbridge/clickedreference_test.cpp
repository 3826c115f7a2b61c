/*
 * Clicks an element as the user would and checks that vkChangeFileByClickedReference switches the
 * CAD to the file the element comes from. Each test writes or opens small drawings, queues clicks
 * or picks on user and makes the call. The outcome shows in two places that have to agree: the
 * fileName argument and the full name of the open drawing. Several tests pass fileName in with the
 * text "stary", so that an empty result proves it was cleared and not just left alone.
 */
#include "cadbridge/files/clickedreference.h"
#include "cadbridge/files/designfiles.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"
#include "tests/cadbridge/symbologyfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

using cadhost::Entity;
using cadhost::Handle;

namespace {

// What MicroStation prompts after a click on an element of the active file itself; compared word
// for word.
const QString kNotInReference =
    QStringLiteral("Kliknięty element nie znajduje się w odniesieniu, wskaż inny.");

} // namespace

// The user clicks an element of a reference and the CAD switches to the reference's file.
class ClickedReference : public SymbologyTest
{
protected:
    // The space and the Polish letter in the folder's name are part of the test: the paths have to
    // pass through every route unharmed. Calling this again is harmless, as mkpath accepts a
    // folder that exists.
    QString folder() const
    {
        const QString dir = sandbox.root() + "/mapy z odstępem";
        QDir().mkpath(dir);
        return dir;
    }
    // One entity to a file, so a click near it can hit nothing else from that file.
    QString writeFile(const QString& name, const Entity& entity) const
    {
        cadhost::Drawing d;
        d.add(entity);
        const QString file = folder() + "/" + name;
        EXPECT_TRUE(cadhost::saveDxf(d, file).ok);
        return file;
    }
    // The active design file with a line along the x axis and a reference with a text at 50,50.
    QString prepareUstn(const QString& referenceName = QStringLiteral("ewidencja gruntów.dgn"))
    {
        const QString plan = writeFile("plan.dgn", Entity::line({0, 0, 0}, {10, 0, 0}));
        const QString reference = writeFile(referenceName, Entity::text("dz. 12", {50, 50, 0}, 2.0));
        QString message;
        EXPECT_TRUE(ustn->openDesignFile(plan, false, &message)) << message.toStdString();
        EXPECT_TRUE(ustn->attachReference(reference, "ewid", &message)) << message.toStdString();
        return reference;
    }
    // Returns the first match in the block's order, or 0 if there is none, so a caller should rule
    // out 0 before picking with the result.
    Handle firstOfKind(cadhost::EntityKind kind) const
    {
        const cadhost::Block& space = drawing().modelSpace();
        for (int i = 0; i < space.count(); ++i)
            if (space.at(i).kind() == kind)
                return space.at(i).handle;
        return 0;
    }
};

TEST_F(ClickedReference, MicroStationAsksAgainUntilAReferenceIsClickedAndSwitchesToIt)
{
    struct Route
    {
        const char* what;
        std::function<void()> attach;
    };
    // One expectation for four ways of reaching MicroStation; the trace names the route that
    // differs.
    const Route routes[] = {
        {"CONNECT", [this] { attachConnect(); }},
        {"V8", [this] { attachV8(); }},
        {"V8 bez automatyzacji", [this] { attachUstnKeyins(CadKind::Ustn); }},
        {"V7", [this] { attachUstnKeyins(CadKind::Ustn7); }},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.what);
        route.attach();
        const QString reference = prepareUstn();
        const QString plan = drawing().fullName();

        // The prompts pile up over the session, so the count is taken here and only the later ones
        // are compared.
        const qsizetype asked = user.prompts().size();
        // Three clicks with three outcomes: (5, 0) hits the plan's own line, (70, 70) hits
        // nothing, and (50.5, 50.5) hits the text of the reference at (50, 50).
        user.point({5, 0, 0}).point({70, 70, 0}).point({50.5, 50.5, 0});
        QString fileName = QStringLiteral("stary");
        vkChangeFileByClickedReference(fileName);
        EXPECT_EQ(fileName, reference);
        EXPECT_EQ(drawing().fullName(), reference) << "the CAD shows the reference's file";
        // Traced by click: the first prompt is the opening one, the second is the refusal after
        // the plan's line, the third comes after the click on nothing. The click on the text ends
        // the locate, so no fourth prompt follows.
        const QStringList prompts = user.prompts().mid(asked);
        EXPECT_EQ(prompts, QStringList({"Wskaż element", kNotInReference, "Wskaż element"}))
            << "a click on nothing asks as at the start";
        EXPECT_EQ(user.pending(), 0);
        EXPECT_TRUE(ustn->selection().empty());
        EXPECT_TRUE(temporaryFiles().filter(".tmp").isEmpty())
            << temporaryFiles().join(' ').toStdString();

        // A reset stops the locate: nothing changes.
        QString message;
        // The switch made the reference the active file, so the plan has to be opened again before
        // the reset can be tried on it.
        ASSERT_TRUE(ustn->openDesignFile(plan, false, &message)) << message.toStdString();
        user.point({5, 0, 0}).escape();
        // fileName still holds the reference from the first call, so the empty text below shows
        // that a reset clears it.
        vkChangeFileByClickedReference(fileName);
        EXPECT_EQ(fileName, "");
        EXPECT_EQ(drawing().fullName(), plan);
        EXPECT_EQ(user.pending(), 0);
        forgetCad();
    }
}

// A reference whose name a key-in cannot carry is not switched to, and its name never reaches
// a key-in, on the macro route as on automation.
TEST_F(ClickedReference, AReferenceNameThatWouldEndTheKeyinIsNotSwitchedTo)
{
    const std::pair<const char*, std::function<void()>> routes[] = {
        {"CONNECT", [this] { attachConnect(); }},
        {"V8 bez automatyzacji", [this] { attachUstnKeyins(CadKind::Ustn); }},
    };
    for (const auto& [what, attach] : routes) {
        SCOPED_TRACE(what);
        attach();
        // Put into a key-in as it stands, this name would end at the semicolon and co=3 would run
        // as a command setting the active colour. Hence the colour is compared before and after,
        // and the commands sent are searched for it.
        prepareUstn("ewid;co=3.dgn");
        const QString plan = drawing().fullName();
        const int color = ustn->activeColor();
        user.point({50.5, 50.5, 0});
        QString fileName;
        vkChangeFileByClickedReference(fileName);
        EXPECT_EQ(fileName, "");
        EXPECT_EQ(drawing().fullName(), plan);
        EXPECT_EQ(ustn->activeColor(), color);
        for (const QString& command : commands())
            EXPECT_FALSE(command.contains("co=3")) << command.toStdString();
        EXPECT_EQ(user.pending(), 0);
        forgetCad();
    }
}

TEST_F(ClickedReference, AutoCadSwitchesToThePickedExternalReference)
{
    attachAcad();
    const QString plan = writeFile("plan.dxf", Entity::line({20, 20, 0}, {30, 20, 0}));
    const QString reference = writeFile("podkład.dxf", Entity::circle({0, 0, 0}, 3.0));
    ASSERT_EQ(vkOpenFile(plan), vkDone);
    ASSERT_EQ(vkAttachReference(reference), vkDone);
    // An attached external reference appears in the plan as an Insert, and it is the only one
    // there, so the first of its kind is the right one.
    const Handle xref = firstOfKind(cadhost::EntityKind::Insert);
    const Handle line = firstOfKind(cadhost::EntityKind::Line);
    ASSERT_NE(xref, 0u);

    // Not a reference: the line, then an external reference whose file went away.
    user.pick(line, {25, 20, 0});
    QString fileName = QStringLiteral("stary");
    vkChangeFileByClickedReference(fileName);
    EXPECT_EQ(fileName, "");
    ASSERT_FALSE(user.messages().isEmpty());
    EXPECT_EQ(user.messages().last(), "\rWskazany element nie jest odnośnikiem.");
    // Renamed and not deleted, so that the file can come back for the last step. The insert stays
    // in the plan and can still be picked at (0, 3), a point on the circle of radius 3.
    ASSERT_TRUE(QFile::rename(reference, reference + ".bak"));
    user.pick(xref, {0, 3, 0});
    vkChangeFileByClickedReference(fileName);
    EXPECT_EQ(fileName, "");
    EXPECT_EQ(user.messages().last(), "\rNie znaleziono ścieżki.");
    // Both names are brought to absolute form first, so that only a different file can make them
    // differ.
    EXPECT_EQ(QFileInfo(drawing().fullName()).absoluteFilePath(), QFileInfo(plan).absoluteFilePath());

    // The same pick now succeeds, so the failure above hung on the lost file alone.
    ASSERT_TRUE(QFile::rename(reference + ".bak", reference));
    user.pick(xref, {0, 3, 0});
    vkChangeFileByClickedReference(fileName);
    EXPECT_EQ(QFileInfo(fileName).absoluteFilePath(), QFileInfo(reference).absoluteFilePath());
    EXPECT_EQ(QFileInfo(drawing().fullName()).absoluteFilePath(),
              QFileInfo(reference).absoluteFilePath());
    EXPECT_EQ(user.pending(), 0);
}

// IntelliCAD tells no external reference apart: a block's file beside the drawing is taken.
TEST_F(ClickedReference, IntelliCadTakesTheBlocksFileBesideTheDrawing)
{
    attachAcad(cadhost::AcadIdentity::intelliCad(), CadKind::Icad);
    const QString plan = writeFile("plan.dxf", Entity::line({20, 20, 0}, {30, 20, 0}));
    const QString beside = writeFile("DRZEWO.dxf", Entity::circle({0, 0, 0}, 3.0));
    ASSERT_EQ(vkOpenFile(plan), vkDone);
    // An ordinary block, defined in the drawing itself; all that ties it to DRZEWO.dxf is the
    // name. The pick at (40, 41) lies on its circle of radius 1 around (40, 40).
    drawing().addBlock("DRZEWO");
    drawing().add(Entity::circle({0, 0, 0}, 1.0), "DRZEWO");
    const Handle tree = drawing().add(Entity::insert("DRZEWO", {40, 40, 0}));
    user.pick(tree, {40, 41, 0});
    QString fileName;
    vkChangeFileByClickedReference(fileName);
    EXPECT_EQ(QFileInfo(fileName).absoluteFilePath(), QFileInfo(beside).absoluteFilePath());
    EXPECT_EQ(QFileInfo(drawing().fullName()).absoluteFilePath(),
              QFileInfo(beside).absoluteFilePath());
}

// Without automation, or with a drawing never saved, the AutoCAD family switches nothing and
// asks nothing.
TEST_F(ClickedReference, AutoCadWithoutAutomationOrFileAsksNothing)
{
    for (const bool automation : {true, false}) {
        SCOPED_TRACE(automation);
        // Neither pass saves the drawing: the one with automation covers the unsaved drawing, the
        // other the lack of automation.
        attachAcadBy(automation);
        drawing().add(Entity::line({0, 0, 0}, {1, 1, 0}));
        QString fileName = QStringLiteral("stary");
        vkChangeFileByClickedReference(fileName);
        EXPECT_EQ(fileName, "");
        EXPECT_TRUE(user.prompts().isEmpty()) << user.prompts().join('|').toStdString();
        forgetCad();
    }
}
