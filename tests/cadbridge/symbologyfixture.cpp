#include "tests/cadbridge/symbologyfixture.h"

#include "cadbridge/state/batchmode.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/groupvalue.h"

#include <QRegularExpression>

void SymbologyTest::attachConnect()
{
    startUstn();
    attachAs(CadKind::Ustn);
    ASSERT_TRUE(vkUseOle);
    seam.transcript().clear();
}

void SymbologyTest::attachUstnKeyins(int kind)
{
    startUstn(cadhost::UstnIdentity::v8());
    attachAs(CadKind::Ustn);
    vkCadKind = kind;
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
    vkCadSwitchOverrides.noOle = true; // "/cadddde"
    attachAs(CadKind::Acad);
    ASSERT_FALSE(vkUseOle);
    seam.transcript().clear();
}

void SymbologyTest::attachAcadBy(bool automation)
{
    if (automation)
        attachAcad();
    else
        attachAcadDde();
}

void SymbologyTest::forgetCad()
{
    vkCadKind = CadKind::None;
    acad.reset();
    ustn.reset();
}

void SymbologyTest::answerMacros(const QMap<QString, QString>& values, bool writeAnswerFile)
{
    m_values = values;
    m_writeAnswerFile = writeAnswerFile;
    m_answered = ustn->macros().size();
    if (m_answering)
        return; // the running round takes the new values
    m_answering = true;
    clock.at(clock.nowMs() + 1, [this] { answerNewMacros(); });
}

void SymbologyTest::answerNewMacros()
{
    if (!ustn) {
        m_answering = false;
        return;
    }
    static const QRegularExpression answerFile(QStringLiteral("^Open \".*\" For Output As #1\r?$"),
                                               QRegularExpression::MultilineOption);
    for (; m_answered < ustn->macros().size(); ++m_answered) {
        QString text = ustn->macros()[m_answered].text;
        if (!m_writeAnswerFile)
            text.remove(answerFile);
        runBasicAnswers(text, m_values);
    }
    clock.at(clock.nowMs() + 100, [this] { answerNewMacros(); });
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
    vkSetBatchMode(false);
}
