#include "tests/cadbridge/cadfixture.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/attach/cadattachment.h"
#include "cadbridge/state/operationframe.h"
#include "common/files.h"
#include "platform/transcript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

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

void runBasicAnswers(const QString& macro, const QMap<QString, QString>& values)
{
    static const QRegularExpression open(
        QStringLiteral("^Open \"((?:[^\"]|\"\")*)\" For Output As #(\\d+)$"));
    static const QRegularExpression print(QStringLiteral("^(?:Print|Write) #(\\d+),(.*)$"));
    QMap<QString, QString> files; // channel -> path
    QMap<QString, QStringList> written;
    for (const QString& raw : macro.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        const QString line = raw.trimmed();
        if (const auto m = open.match(line); m.hasMatch()) {
            files[m.captured(2)] =
                m.captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        } else if (const auto m = print.match(line); m.hasMatch()) {
            QString value = m.captured(2).trimmed();
            if (value.startsWith(u'"'))
                value = value.mid(1, value.size() - 2);
            else if (!value.front().isDigit() && value.front() != u'-')
                value = values.value(value);
            written[files.value(m.captured(1))] << value;
        }
    }
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        SaveTextToFile(it.value().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), it.key());
}
