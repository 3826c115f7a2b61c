#pragma once

#include "cadhost/drawing/geometry.h"
#include "cadhost/drawing/handle.h"
#include "tests/integration/enginefixture.h"
#include "tools/shared/toolcontext.h"

#include <QString>

#include <vector>

// The CADs a person draws with, as the drafting tools reach them: AutoCAD through automation,
// MicroStation CONNECT and V8 through automation, MicroStation V7 through key-ins and BASIC.
// The definition table and the engine stand beside them for the commands that draw in a
// definition's symbology.
enum class ToolCad { AutoCad, Connect, V8, V7 };

class ToolCadTest : public EngineTest, public ::testing::WithParamInterface<ToolCad>
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A line drawn beforehand by the person, and the person picking it at a point on it.
    cadhost::Handle addLine(const std::vector<cadhost::Point3>& points);
    void pickLine(cadhost::Handle line, cadhost::Point3 at);
    // The person clicks a point at the bridge's prompt, or cancels it. The AutoCAD family shows
    // the prompt on its command line, where it is expected, and asks with none.
    void click(const QString& prompt, cadhost::Point3 at);
    void cancelClick(const QString& prompt);
    // A symbol the CAD has, a circle of the radius about its origin: a block of the AutoCAD
    // drawing, a cell of the library MicroStation has attached.
    void addSymbol(const QString& name, double radius);
    // The handle the bridge gives the line.
    QString handleText(cadhost::Handle line) const;

    // The drawing saved as DXF, checked by tool_oracle.py; its output.
    void expectOracle(const QString& check, const std::vector<cadhost::Point3>& first,
                      const std::vector<cadhost::Point3>& second, const QString& expectedLine);

    // The lines of the model space.
    int lines() const;

    ToolContext context;
    // Lines of the CAD's command line the test expects (prompts); any other fails it.
    QStringList expectedMessages;
};

// The test name of a CAD.
std::string ToolCadName(const ::testing::TestParamInfo<ToolCad>& info);
