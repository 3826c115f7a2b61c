/*
 * Runs one simulated CAD at a time for the tests and clears the bridge's shared state between
 * them. start makes the host and hands it the test's person, attach then connects the bridge by
 * the program's kind, and forgetCad undoes both. The running host is whichever of the three
 * pointers is set, so a program has to be started before cad() is used and forgotten before
 * another kind starts.
 */
#include "tests/cadbridge/programkindsfixture.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/symbology/activeangle.h"
#include "cadbridge/symbology/symbologycache.h"

const char* programName(Program program)
{
    switch (program) {
    case Program::TurboCad: return "TurboCAD";
    case Program::DesignCadExpress: return "DesignCAD Express";
    case Program::DesignCadMax: return "DesignCAD 3D MAX";
    case Program::CorelDraw: return "CorelDRAW X5";
    case Program::CorelDraw12: return "CorelDRAW 12";
    }
    return "";
}

int programKind(Program program)
{
    switch (program) {
    case Program::TurboCad: return CadKind::TurboCad;
    case Program::DesignCadExpress:
    case Program::DesignCadMax: return CadKind::DesignCad;
    case Program::CorelDraw:
    case Program::CorelDraw12: return CadKind::CorelDraw;
    }
    return CadKind::None;
}

const std::vector<Program>& allPrograms()
{
    static const std::vector<Program> programs = {Program::TurboCad, Program::DesignCadExpress,
                                                  Program::DesignCadMax, Program::CorelDraw,
                                                  Program::CorelDraw12};
    return programs;
}

cadhost::CadProgram& ProgramKindsTest::start(Program program)
{
    switch (program) {
    case Program::TurboCad: turboCad = std::make_unique<cadhost::TurboCadHost>(); break;
    case Program::DesignCadExpress:
        designCad = std::make_unique<cadhost::DesignCadHost>(cadhost::DesignCadIdentity::express());
        break;
    case Program::DesignCadMax:
        designCad =
            std::make_unique<cadhost::DesignCadHost>(cadhost::DesignCadIdentity::threeDMax());
        break;
    case Program::CorelDraw:
        corel = std::make_unique<cadhost::CorelHost>(cadhost::CorelIdentity::draw("X5"));
        break;
    case Program::CorelDraw12:
        corel = std::make_unique<cadhost::CorelHost>(cadhost::CorelIdentity::draw("12"));
        break;
    }
    // cad() can be used from here on, once the switch has filled one of the pointers.
    cad().setUserInput(&user);
    return cad();
}

cadhost::CadProgram& ProgramKindsTest::attach(Program program)
{
    start(program);
    attachAs(programKind(program));
    return cad();
}

void ProgramKindsTest::forgetCad()
{
    // These are globals that outlive a host: an active angle or a cached symbology from one row
    // would otherwise reach the next.
    vkCadKind = CadKind::None;
    vkCadSubVersion = CadSubVersion::None;
    vkResetSymbologyCache();
    vkActiveAngle = 0.0;
    turboCad.reset();
    designCad.reset();
    corel.reset();
}

cadhost::CadProgram& ProgramKindsTest::cad() const
{
    // TurboCAD is looked at first, so a host left behind would hide one started later. One of the
    // three must be set, since corel is dereferenced without a check.
    if (turboCad)
        return *turboCad;
    if (designCad)
        return *designCad;
    return *corel;
}
