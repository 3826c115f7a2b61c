#pragma once

#include "cadbridge/state/bridgeunits.h"
#include "cadhost/acad/acadhost.h"
#include "cadhost/input/scripteduser.h"
#include "cadhost/ustn/ustnhost.h"
#include "common/manualclock.h"
#include "common/scripteddialogservice.h"
#include "platform/seamtestscope.h"
#include "tests/cadbridge/bridgefixture.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <memory>

class TWaitFrm;

// The bridge with its own attachment against the embedded CAD: folders and registry in a
// sandbox, the seam recording, the clock manual, dialogs scripted, the bridge's windows quiet
// (detection tries the preferred kinds without a window) and a strict scripted user in the CAD.
class CadBridgeTest : public ::testing::Test
{
protected:
    CadBridgeTest();
    void TearDown() override;

    // Starts the embedded CAD in a personality; the bridge is not attached yet.
    cadhost::AcadHost& startAcad(cadhost::AcadIdentity identity = cadhost::AcadIdentity::autoCad());
    cadhost::UstnHost& startUstn(cadhost::UstnIdentity identity = cadhost::UstnIdentity::connect());
    // Chooses the kind as the choice window would and attaches (the link closed after).
    void attachAs(int kind);

    // What the CAD took as key-ins and command lines, in order.
    QStringList commands() const;
    // A support file of the bridge, in the program's "Vekto" folder.
    QString writeSupportFile(const QString& name) const;
    // The files of the temporary folder, without the names GetTempFileNameEx holds empty.
    QStringList temporaryFiles() const;
    // A line by which the CAD refuses what it was sent fails the test, unless the test expects
    // it: then any refusal containing `part` is taken.
    void expectCadError(const QString& part) { m_expectedCadErrors << part; }

    Sandbox sandbox;
    platform::SeamTestScope seam;
    ManualClock clock;
    ScopedClock scopedClock{clock};
    ScriptedDialogService dialogs;
    ScopedDialogService scopedDialogs{dialogs};
    FakeBridgeWindows windows;
    ScopedBridgeWindows scopedWindows{windows};
    cadhost::ScriptedUser user;
    std::unique_ptr<cadhost::AcadHost> acad;
    std::unique_ptr<cadhost::UstnHost> ustn;
    BridgeUnits units;

private:
    // A wait window still open after this long is a CAD that never answers: the test fails
    // and the wait is aborted, so it never hangs.
    static constexpr qint64 waitLimitMs = 300'000;
    void watchWaits();
    QStringList m_expectedCadErrors;
    QPointer<TWaitFrm> m_watchedWait;
    qint64 m_watchedSince = 0;
};
