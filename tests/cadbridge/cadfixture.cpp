#include "tests/cadbridge/cadfixture.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/attach/cadattachment.h"
#include "cadbridge/state/operationframe.h"
#include "common/files.h"
#include "platform/transcript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

CadBridgeTest::CadBridgeTest()
{
    user.setStrict(true);
    user.setFailureHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
}

void CadBridgeTest::TearDown()
{
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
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
    for (const QFileInfo& info : QDir(GetTempDir()).entryInfoList(QDir::Files))
        if (info.size() > 0 || !info.suffix().isEmpty())
            files << info.fileName();
    return files;
}
