/*
 * Sets up and judges a bridge test run against the embedded CAD. The constructor makes the
 * scripted user strict and starts a check on the manual clock that schedules itself again and ends
 * a wait window left open too long. TearDown then reads the dialogs' problems and the user's
 * errors gathered over the whole test. Both start methods keep the host in the fixture and give it
 * the same scripted user; attachAs comes after them, since it looks for a running CAD.
 */
#include "tests/cadbridge/cadfixture.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/attach/cadattachment.h"
#include "cadbridge/state/operationframe.h"
#include "common/files.h"
#include "common/waitfrm.h"
#include "platform/transcript.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

CadBridgeTest::CadBridgeTest()
{
    user.setStrict(true);
    user.setFailureHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
    watchWaits();
}

void CadBridgeTest::watchWaits()
{
    auto* window = qobject_cast<TWaitFrm*>(QApplication::activeModalWidget());
    // Another window, or none, restarts the measuring. The QPointer turns null when its window is
    // deleted, so a new window at the same address is not taken for the old one.
    if (window != m_watchedWait) {
        m_watchedWait = window;
        m_watchedSince = clock.nowMs();
    } else if (window && clock.nowMs() - m_watchedSince >= waitLimitMs) {
        ADD_FAILURE() << "The bridge waited " << waitLimitMs / 1000
                      << " s for a CAD that never answered: " << window->Info->text().toStdString();
        // Forgotten before the click, so a window that stays open gets a full new span and does
        // not fail the test again at each check.
        m_watchedWait = nullptr;
        window->BitBtn1->click();
    }
    clock.at(clock.nowMs() + 1000, [this] { watchWaits(); });
}

void CadBridgeTest::TearDown()
{
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
    // MicroStation's level setter tries the level before it makes it: the CAD refuses the
    // first try as the sequence expects.
    static const QStringList byDesign{QStringLiteral("Nie ma poziomu ")};
    for (const QString& error : user.errors()) {
        const auto within = [&](const QString& part) { return error.contains(part); };
        const bool expected = std::any_of(m_expectedCadErrors.begin(), m_expectedCadErrors.end(), within) ||
                              std::any_of(byDesign.begin(), byDesign.end(), within);
        if (!expected)
            ADD_FAILURE() << "The CAD refused what it was sent: " << error.toStdString();
    }
}

cadhost::AcadHost& CadBridgeTest::startAcad(cadhost::AcadIdentity identity)
{
    acad = std::make_unique<cadhost::AcadHost>(std::move(identity));
    acad->setUserInput(&user);
    return *acad;
}

cadhost::UstnHost& CadBridgeTest::startUstn(cadhost::UstnIdentity identity)
{
    ustn = std::make_unique<cadhost::UstnHost>(std::move(identity));
    ustn->setUserInput(&user);
    return *ustn;
}

void CadBridgeTest::attachAs(int kind)
{
    vkCadKind = kind;
    if (vkInitialize())
        vkDisconnect();
}

QStringList CadBridgeTest::commands() const
{
    return seam.transcript().texts(platform::SeamChannel::Command);
}

QString CadBridgeTest::writeSupportFile(const QString& name) const
{
    return sandbox.writeFile(QStringLiteral("program/Vekto/") + name, "project");
}

QStringList CadBridgeTest::temporaryFiles() const
{
    QStringList files;
    // An empty file counts only if its name has a suffix: "a.lsp" of 0 bytes is listed, "a" of 0
    // bytes is not.
    for (const QFileInfo& info : QDir(GetTempDir()).entryInfoList(QDir::Files))
        if (info.size() > 0 || !info.suffix().isEmpty())
            files << info.fileName();
    return files;
}
