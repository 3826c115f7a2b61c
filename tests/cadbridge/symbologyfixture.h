#pragma once

#include "tests/cadbridge/cadfixture.h"

namespace cadhost {
class Drawing;
}

// The bridge against the embedded CAD in the ways the setters reach it: MicroStation through
// automation or through key-ins and BASIC macros, the AutoCAD family through automation or its
// command line.
class SymbologyTest : public CadBridgeTest
{
protected:
    // MicroStation CONNECT with automation.
    void attachConnect();
    // MicroStation V8 (below CONNECT) with automation, which also runs BASIC macros.
    void attachV8();
    // CONNECT or V8, both with automation: a table's row over the two.
    void attachV8OrConnect(bool connect);
    // MicroStation below CONNECT without automation: key-ins over DDE, BASIC macros. Kind 1 a
    // V7 (which has no automation), or kind 2 a V8 with automation off.
    void attachUstnKeyins(int kind = 1);
    void attachAcad(cadhost::AcadIdentity identity = cadhost::AcadIdentity::autoCad(19),
                    int kind = 12);
    // AutoCAD over DDE: command lines only.
    void attachAcadDde();
    // AutoCAD through automation or, without, over DDE.
    void attachAcadBy(bool automation);
    // The bridge forgets the CAD and the CAD goes: the next row of a table starts afresh.
    void forgetCad();

    // The person aborts every wait window the bridge shows from now on: a CAD whose macro
    // stopped never answers.
    void abortWaits();
    // The lines of the macro run last.
    QStringList lastMacroLines() const;

    // A linetype file with DASHED, KRESKA and "DWA PUNKTY" (a name with a blank).
    QString writeLinetypeFile() const;

    cadhost::Drawing& drawing() const;
    // A system variable of the active drawing as a text; empty when it has no such variable.
    QString variableText(const QString& name) const;
    // Calls the bridge made through automation, without the transcript's prefix.
    QStringList automationCalls() const;
};

// Batch mode on for a scope, and off again at its end.
class BatchScope
{
public:
    BatchScope();
    ~BatchScope();
    BatchScope(const BatchScope&) = delete;
    BatchScope& operator=(const BatchScope&) = delete;
};
