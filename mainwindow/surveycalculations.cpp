/*
 * Constructs points from field measures and writes their numbers into the drawing. Both commands
 * first have a base line picked with two clicks, then ask for the measures and a number in one
 * form, compute the point and pass it to markPoint. They share the number marked last, which
 * changes only when a text was really drawn, so a failed number is proposed again. The first
 * command ends after one point, while the second goes on until the form is cancelled or no point
 * results.
 */
#include "mainwindow/surveycalculations.h"

#include "cadbridge/input/pointinput.h"
#include "cadbridge/primitives/texts.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "common/dialogservice.h"
#include "common/distances.h"
#include "common/inputquery.h"
#include "common/language.h"
#include "common/numbers.h"
#include "common/textvalues.h"
#include "mainwindow/coordinatestab.h"
#include "mainwindow/velmarfrm.h"
#include "mainwindow/worktextstyle.h"
#include "tools/offsets/offsetpoint.h"

#include <QAction>

namespace {

// A base line given by two clicks; false when a pick failed or both clicks fell on one point.
bool pickLine(TVelmarFrm& frm, const QString& firstPrompt, const QString& secondPrompt,
              PointXY& first, PointXY& second)
{
    // The height is required by the call but not used. A failed first pick ends the test, so the
    // second point is not asked for, and no message is shown.
    double z = 0.0;
    if (vkGetPoint(firstPrompt, first.x, first.y, z) != 1 ||
        vkGetPoint(secondPrompt, second.x, second.y, z) != 1)
        return false;
    // Used only as a test: a zero offset gives no point when the two clicks set no direction.
    if (OffsetPoint(first, second, 0, 0))
        return true;
    frm.ShowMessageDlg(LangMsg(QStringLiteral("CalcMsgSamePoints"),
                               QStringLiteral("Wskazane punkty pokrywają się; nie wyznaczają kierunku prostej.")),
                       MsgDlgType::Information, mbOK);
    return false;
}

} // namespace

SurveyCalculations::SurveyCalculations(TVelmarFrm& frm)
    : QObject(&frm)
    , m_frm(frm)
{
    setObjectName(QStringLiteral("SurveyCalculations"));
    // Looks the menu item up by its object name and enables it; a name that is not found is passed
    // over, so renaming an action silently disconnects its command.
    const auto command = [this](const char* name, void (SurveyCalculations::*handler)()) {
        if (QAction* item = m_frm.findChild<QAction*>(QString::fromLatin1(name))) {
            item->setEnabled(true);
            m_frm.connectCommandInTurn(item, this, [this, handler] { (this->*handler)(); });
        }
    };
    command("Wcicieliniowe1", &SurveyCalculations::Wcicieliniowe1Click);
    command("Domiaryprostoktne1", &SurveyCalculations::Domiaryprostoktne1Click);
}

void SurveyCalculations::Wcicieliniowe1Click()
{
    // Lives until the function returns, so it spans the picks, the form and the drawing on each
    // way out.
    const CadOperation link(CadOperation::Start::ConnectOnly);
    PointXY left, right;
    if (!pickLine(m_frm, QStringLiteral("Wskaż punkt lewy:"), QStringLiteral("Wskaż punkt prawy:"), left, right))
        return;
    const QString caption = QStringLiteral("Wcięcie liniowe");
    const QStringList prompts = {QStringLiteral("Odległość lewa:"), QStringLiteral("Odległość prawa"),
                                 QStringLiteral("Numer punktu")};
    // Filled once, before the loop, so after a message the form comes back with what the person
    // typed.
    QStringList values = {QString(), QString(), IncNumberInText(m_lastPointNumber)};
    for (;;) {
        if (!OvInputQueryFields(caption, prompts, values))
            return;
        const std::optional<PointXY> point =
            LinearIntersection(left, right, StrToFloatTolerant(values[0]), StrToFloatTolerant(values[1]));
        if (!point) {
            m_frm.ShowMessageDlg(LangMsg(QStringLiteral("CalcMsgBadDistances"),
                                         QStringLiteral("Błędne dane. Sprawdź odległości.")),
                                 MsgDlgType::Information, mbOK);
            continue;
        }
        if (values[2].trimmed().isEmpty()) {
            m_frm.ShowMessageDlg(LangMsg(QStringLiteral("CalcMsgNoNumber"), QStringLiteral("Wpisz numer punktu.")),
                                 MsgDlgType::Information, mbOK);
            continue;
        }
        if (markPoint(values[2], point->x, point->y))
            m_lastPointNumber = values[2];
        return;
    }
}

void SurveyCalculations::Domiaryprostoktne1Click()
{
    const CadOperation link(CadOperation::Start::ConnectOnly);
    PointXY a, b;
    if (!pickLine(m_frm, QStringLiteral("Wskaż początek prostej:"), QStringLiteral("Wskaż koniec prostej:"), a, b))
        return;
    const QString caption = QStringLiteral("Domiary prostokątne");
    const double drawn = Distance2D(a, b);
    // The drawn length to three decimals is the proposal, so accepting it unchanged means that the
    // line was measured as it is drawn.
    QString measured = RoundFloatToStr(3, drawn);
    if (!OvInputQuery(caption, QStringLiteral("Długość pomierzona:"), measured))
        return;
    // Running measures along the measured line become lengths along the drawn one.
    const double scale = MeasuredLineScale(drawn, StrToFloatTolerant(measured));
    const QStringList prompts = {QStringLiteral("Miara bieżąca:"), QStringLiteral("Domiar:"),
                                 QStringLiteral("Numer punktu:")};
    QStringList values = {QString(), QString(), QString()};
    for (;;) {
        // Only the number is renewed for each point; the two measures keep the last values typed.
        values[2] = IncNumberInText(m_lastPointNumber);
        if (!OvInputQueryFields(caption, prompts, values))
            return;
        // Only the running measure is scaled to the drawn line; the offset from the line is used
        // as typed.
        const std::optional<PointXY> point =
            OffsetPoint(a, b, StrToFloatTolerant(values[0]) * scale, StrToFloatTolerant(values[1]));
        if (!point)
            return;
        // A number not marked is proposed again.
        if (markPoint(values[2], point->x, point->y))
            m_lastPointNumber = values[2];
    }
}

bool SurveyCalculations::markPoint(const QString& number, double x, double y)
{
    // Asked before anything is drawn, so a refused number leaves the drawing and the style
    // untouched.
    const QString refusal = vkDrawTextRefusal(number);
    if (!refusal.isEmpty()) {
        tellNotMarked(number, refusal);
        return false;
    }
    int drawn = vkFailed;
    {
        // The inner block ends the style right after the text, before a message can appear or the
        // constructions are shown.
        WorkTextStyle style(m_frm, false);
        style.UseNumberLayer();
        drawn = vkDrawText(number, x, y, 0);
    }
    // TurboCAD, DesignCAD and Corel DRAW draw and answer 0: only the others tell a failure.
    if (drawn < 0 || (drawn == vkFailed && (vkIsMicroStation() || vkIsAcadFamily()))) {
        tellNotMarked(number, LangMsg(QStringLiteral("CalcMsgNoText"), QStringLiteral("CAD nie utworzył tekstu")));
        return false;
    }
    // Reached only once the text was accepted as drawn.
    m_frm.coordinatesTab().workCoordinates().EnsureConstructionsVisible();
    return true;
}

void SurveyCalculations::tellNotMarked(const QString& number, const QString& reason)
{
    // The two-argument arg() fills both places in one pass, so a number that itself contains "%2"
    // is shown as it is and not replaced by the reason.
    m_frm.ShowMessageDlg(LangMsg(QStringLiteral("CalcMsgNumberNotMarked"),
                                 QStringLiteral("Numer punktu „%1” nie został narysowany: %2."))
                             .arg(number, reason),
                         MsgDlgType::Warning, mbOK);
}
