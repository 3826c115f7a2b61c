/*
 * Attaches the CAD chosen by the test parameter and gives the tool tests one set of calls for
 * AutoCAD and the MicroStation variants. SetUp attaches first, then the helpers draw lines,
 * provide symbols and queue the scripted user's clicks, and TearDown checks that every queued
 * answer was used and no unexpected message appeared. The AutoCAD branches work on the drawing
 * directly, the others go through ustn. expectOracle hands the saved drawing to a Python script
 * for a second opinion.
 */
#include "tests/tools/toolcadfixture.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"
#include "cadhost/ustn/elementtypes.h"
#include "tests/support/pythonoracle.h"

void ToolCadTest::SetUp()
{
    switch (GetParam()) {
    case ToolCad::AutoCad:
        attachAcad();
        break;
    case ToolCad::Connect:
        attachConnect();
        break;
    case ToolCad::V8:
        attachV8();
        break;
    case ToolCad::V7:
        attachUstnKeyins(CadKind::Ustn7);
        break;
    }
    user.setStrict(true);
}

void ToolCadTest::TearDown()
{
    // Every answer the test gave was asked for, and the CAD reported no error.
    EXPECT_EQ(user.pending(), 0);
    QStringList unexpected;
    for (const QString& message : user.messages()) {
        // The list only permits messages: one that is expected but never arrives is not reported
        // here.
        if (!expectedMessages.contains(message.trimmed()))
            unexpected << message;
    }
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(" | ").toStdString();
    EXPECT_TRUE(user.failures().isEmpty()) << user.failures().join(" | ").toStdString();
    // The base TearDown comes last, after the checks that still read the user's state.
    EngineTest::TearDown();
}

cadhost::Handle ToolCadTest::addLine(const std::vector<cadhost::Point3>& points)
{
    if (GetParam() == ToolCad::AutoCad)
        return drawing().add(cadhost::Entity::polyline(cadhost::EntityKind::LwPolyline, points));
    cadhost::Entity line = cadhost::ustn::lineStringEntity(points, false);
    // The active settings are put on the element before it is added, since addElement takes it
    // over by move.
    ustn->applyActiveSettings(line);
    return ustn->addElement(std::move(line));
}

void ToolCadTest::pickLine(cadhost::Handle line, cadhost::Point3 at)
{
    if (GetParam() == ToolCad::AutoCad)
        user.pick(line, at);
    else
        user.point(at);
}

void ToolCadTest::click(const QString& prompt, cadhost::Point3 at)
{
    if (GetParam() == ToolCad::AutoCad) {
        // In AutoCAD the prompt arrives among the messages, so it must be listed or TearDown would
        // report it. The other branch ties the prompt to the answer itself.
        expectedMessages << prompt;
        user.point(at);
    } else {
        user.expecting(prompt).point(at);
    }
}

void ToolCadTest::cancelClick(const QString& prompt)
{
    if (GetParam() == ToolCad::AutoCad) {
        expectedMessages << prompt;
        user.escape();
    } else {
        user.expecting(prompt).escape();
    }
}

void ToolCadTest::addSymbol(const QString& name, double radius)
{
    if (GetParam() == ToolCad::AutoCad) {
        drawing().addBlock(name);
        drawing().add(cadhost::Entity::circle({0, 0, 0}, radius), name);
        return;
    }
    // MicroStation takes symbols from a cell library, so the block is saved from a separate
    // drawing in DXF form under a .cel name and then attached; the test drawing stays untouched.
    cadhost::Drawing library;
    library.addBlock(name);
    library.add(cadhost::Entity::circle({0, 0, 0}, radius), name);
    vkCellLibrary = sandbox.root() + "/" + name + ".cel";
    ASSERT_TRUE(cadhost::saveDxf(library, vkCellLibrary).ok);
    ASSERT_TRUE(ustn->attachCellLibrary(vkCellLibrary, nullptr));
}

QString ToolCadTest::handleText(cadhost::Handle line) const
{
    if (GetParam() == ToolCad::AutoCad)
        return cadhost::handleText(line);
    // Without OLE a line is named by its position in the model space, so the text goes stale if
    // elements before it are added or removed.
    return vkUseOle ? QString::number(line) : QString::number(drawing().modelSpace().indexOf(line));
}

int ToolCadTest::lines() const
{
    int n = 0;
    const cadhost::Block& model = drawing().modelSpace();
    for (int i = 0; i < model.count(); ++i)
        n += model.at(i).kind() == cadhost::EntityKind::Line ? 1 : 0;
    return n;
}

void ToolCadTest::expectOracle(const QString& check, const std::vector<cadhost::Point3>& first,
                               const std::vector<cadhost::Point3>& second,
                               const QString& expectedLine)
{
    // The skip returns from this helper only; the calling test runs on.
    if (pythonWithEzdxf().isEmpty())
        GTEST_SKIP() << "python3 with ezdxf is missing (scripts/deps.sh installs python3-ezdxf)";
    const auto text = [](const std::vector<cadhost::Point3>& points) {
        QStringList list;
        // Seventeen significant digits carry a double through text without loss.
        for (const cadhost::Point3& p : points)
            list.append(QStringLiteral("%1,%2").arg(p.x, 0, 'g', 17).arg(p.y, 0, 'g', 17));
        return list.join(u';');
    };
    const QString path = sandbox.root() + QStringLiteral("/%1.dxf").arg(check);
    ASSERT_TRUE(cadhost::saveDxf(drawing(), path).ok);
    QString output;
    EXPECT_EQ(runOracle(QStringLiteral("tools/tool_oracle.py"), {path, check, text(first), text(second)},
                        &output),
              0)
        << output.toStdString();
    EXPECT_TRUE(output.contains(expectedLine)) << output.toStdString();
}

std::string ToolCadName(const ::testing::TestParamInfo<ToolCad>& info)
{
    switch (info.param) {
    case ToolCad::AutoCad:
        return "AutoCad";
    case ToolCad::Connect:
        return "Connect";
    case ToolCad::V8:
        return "V8";
    case ToolCad::V7:
        return "V7";
    }
    // Reached only by a value outside the four cases; GoogleTest needs a name for each parameter.
    return "Cad";
}
