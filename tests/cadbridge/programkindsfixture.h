#pragma once

#include "cadhost/corel/corelhost.h"
#include "cadhost/designcad/designcadhost.h"
#include "cadhost/turbocad/turbocadhost.h"
#include "tests/cadbridge/cadfixture.h"

#include <memory>
#include <vector>

// The CAD programs the bridge drives through their object models alone, in the editions whose
// routes differ: TurboCAD; DesignCAD Express (the newer object model) and 3D MAX (the older
// one); CorelDRAW X5 (which asks for clicks itself) and CorelDRAW 12 (through CorelScript).
enum class Program { TurboCad, DesignCadExpress, DesignCadMax, CorelDraw, CorelDraw12 };

const char* programName(Program program);
int programKind(Program program);
const std::vector<Program>& allPrograms();

#define PROGRAM_TRACE(program) SCOPED_TRACE(programName(program))

class ProgramKindsTest : public CadBridgeTest
{
protected:
    // Starts the program with the test's person at it; the bridge is not attached yet.
    cadhost::CadProgram& start(Program program);
    // Starts it and attaches the bridge as the choice of its kind would (the link closed).
    cadhost::CadProgram& attach(Program program);
    // The bridge forgets the CAD and the CAD goes: the next row of a table starts afresh.
    void forgetCad();

    cadhost::CadProgram& cad() const;
    cadhost::Drawing& drawing() const { return cad().drawing(); }
    int entityCount() const { return drawing().modelSpace().count(); }
    const cadhost::Entity* newest() const { return drawing().newest(); }

    std::unique_ptr<cadhost::TurboCadHost> turboCad;
    std::unique_ptr<cadhost::DesignCadHost> designCad;
    std::unique_ptr<cadhost::CorelHost> corel;
};
