/*
 * Brings the embedded CADs into the states that the symbology and placement tests start from, and
 * reads back what reached them. Each attach method starts a CAD, attaches the bridge, checks that
 * the intended route is in use and clears the transcript last, so that tests see only their own
 * calls. A failed ASSERT leaves just the helper, and the calling test goes on.
 */
#include "tests/cadbridge/symbologyfixture.h"

#include "cadbridge/state/batchmode.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/groupvalue.h"
#include "common/waitfrm.h"

#include <QApplication>
#include <QPushButton>


void SymbologyTest::attachConnect()
{
    startUstn();
    attachAs(CadKind::Ustn);
    ASSERT_TRUE(vkUseOle);
    seam.transcript().clear();
}

void SymbologyTest::attachV8()
{
    startUstn(cadhost::UstnIdentity::v8());
    attachAs(CadKind::Ustn);
    ASSERT_TRUE(vkUseOle);
    // Below 10 is what sets V8 apart from CONNECT here, as both are attached with the same kind.
    ASSERT_LT(vkCadVersion, 10.0f);
    seam.transcript().clear();
}

void SymbologyTest::attachUstnKeyins(int kind)
{
    if (kind == CadKind::Ustn7) {
        startUstn(cadhost::UstnIdentity::v7());
        attachAs(CadKind::Ustn7);
        ASSERT_EQ(vkCadKind, CadKind::Ustn7);
    } else {
        startUstn(cadhost::UstnIdentity::v8());
        attachAs(CadKind::Ustn);
        // The kind is overwritten only after attaching, as the V8 has to be attached as
        // CadKind::Ustn first.
        vkCadKind = kind;
    }
    // Turned off after attaching, since a V8 is attached with automation on; from here on the
    // setters use key-ins.
    vkUseOle = false;
    ASSERT_LT(vkCadVersion, 10.0f);
    seam.transcript().clear();
}

void SymbologyTest::attachAcad(cadhost::AcadIdentity identity, int kind)
{
    startAcad(std::move(identity));
    attachAs(kind);
    ASSERT_TRUE(vkUseOle);
    seam.transcript().clear();
}

void SymbologyTest::attachAcadDde()
{
    startAcad(cadhost::AcadIdentity::autoCad(19));
    // Has to be set before attachAs, which chooses between automation and DDE.
    vkCadSwitchOverrides.noOle = true; // "/cadddde"
    attachAs(CadKind::Acad);
    ASSERT_FALSE(vkUseOle);
    seam.transcript().clear();
}

void SymbologyTest::attachV8OrConnect(bool connect)
{
    if (connect)
        attachConnect();
    else
        attachV8();
}

void SymbologyTest::attachAcadBy(bool automation)
{
    if (automation)
        attachAcad();
    else
        attachAcadDde();
}

// Clears the bridge's own state before destroying the CADs. The switch overrides go too, or a
// noOle left by attachAcadDde would keep the next CAD on DDE.
void SymbologyTest::forgetCad()
{
    vkCadKind = CadKind::None;
    vkCadSwitchOverrides = {};
    vkUndoMarks.clear();
    acad.reset();
    ustn.reset();
}

void SymbologyTest::abortWaits()
{
    if (auto* window = qobject_cast<TWaitFrm*>(QApplication::activeModalWidget()))
        window->BitBtn1->click();
    // Schedules itself again 500 ms later whether or not a window was open, so one call covers
    // every later wait.
    clock.at(clock.nowMs() + 500, [this] { abortWaits(); });
}

QStringList SymbologyTest::lastMacroLines() const
{
    if (ustn->macros().empty())
        return {};
    return ustn->macros().back().text.split("\r\n", Qt::SkipEmptyParts);
}

QString SymbologyTest::writeLinetypeFile() const
{
    return sandbox.writeFile("config/linie.lin", "*DASHED,Kreskowana __ __ __\n"
                                                 "A,.5,-.25\n"
                                                 "*KRESKA,Kreska __  __\n"
                                                 "A,1.0,-.5\n"
                                                 "*DWA PUNKTY,. . .\n"
                                                 "A,0,-.25\n");
}

cadhost::Drawing& SymbologyTest::drawing() const
{
    // Needs an attached CAD: with neither one there, the null ustn would be dereferenced. If both
    // exist, the AutoCAD drawing is used.
    return acad ? *acad->activeDrawing() : *ustn->activeDrawing();
}

QString SymbologyTest::variableText(const QString& name) const
{
    return cadhost::groupText(drawing().variable(name).value_or(cadhost::GroupValue()));
}

QStringList SymbologyTest::automationCalls() const
{
    QStringList calls;
    for (const QString& line : seam.transcript().lines())
        if (line.startsWith("automation: "))
            calls << line.mid(12);
    return calls;
}

BatchScope::BatchScope()
{
    vkSetBatchMode(true);
}

BatchScope::~BatchScope()
{
    // Switches the mode off without restoring an earlier value, so an inner scope would also end
    // the batch of an outer one.
    vkSetBatchMode(false);
}
