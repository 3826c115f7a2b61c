/*
 * Finds the version of the attached CAD as a number and stores it in vkCadVersion. MicroStation is
 * asked through automation or by a BASIC macro, and its free-form text is reduced to something
 * that parses as a number; the other programs give the whole part of a version property. The
 * MicroStation route also sets vkUstnV8 and vkRestrictedProduct, so asking for the version has
 * effects beyond the result.
 */
#include "cadbridge/attach/cadversion.h"

#include "cadbridge/commands/answermacro.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "common/numbers.h"
#include "platform/automationerror.h"

#include <cmath>

using platform::AutomationError;

namespace {

constexpr int kRestrictedProductNumber = 100;

// The version and product number that a BASIC macro reads from MicroStation; empty when the
// macro did not answer.
QStringList ustnVersionByMacro()
{
    // The answers come back in the order of the Print lines; ustnVersion relies on version first
    // and product second.
    return vkRunAnswerMacro(
               {QStringLiteral("Dim version as String"), QStringLiteral("Dim product as Integer"),
                QStringLiteral("version = MbeSession.msVersion"),
                QStringLiteral("product = MbeSession.msProduct")},
               {QStringLiteral("Print #1,version"), QStringLiteral("Print #1,product")})
        .value_or(QStringList());
}

float ustnVersion()
{
    QString text;
    if (vkCadKind == CadKind::Ustn && vkUseOle) {
        try {
            // Read before the version, so the product flag is already updated if the Version
            // property then fails and leaves the text empty.
            vkRestrictedProduct = vkApp.get(QStringLiteral("FullName"))
                                      .toText()
                                      .contains(QLatin1String("BentleyRdl"));
            text = vkApp.get(QStringLiteral("Version")).toText();
        } catch (const AutomationError&) {
        }
    } else {
        const QStringList answer = ustnVersionByMacro();
        if (!answer.isEmpty())
            text = answer[0].trimmed();
        if (answer.size() > 1)
            vkRestrictedProduct = answer[1].trimmed().toInt() == kRestrictedProductNumber;
    }
    const double version = vkUstnVersionFromText(text);
    // A text of fewer than two characters says nothing reliable, so the kind decides: Ustn counts
    // as V8, Ustn7 does not.
    vkUstnV8 = text.size() < 2 ? vkCadKind == CadKind::Ustn : version >= 8.0;
    return float(version);
}

// The whole number of a version property; 0 when it cannot be read.
float wholeVersion(const QString& property, int characters = -1, const QString& fallback = {})
{
    try {
        QString text = vkApp.get(property).toText();
        if (text.isEmpty() && !fallback.isEmpty())
            text = fallback;
        // With two characters "24.1s" becomes "24" and then 24; without a limit "21.7" is cut to
        // 21 by trunc. The fallback covers an empty property, not a failed read, which gives 0.
        return float(std::trunc(StrToFloatDot(characters < 0 ? text : text.left(characters))));
    } catch (const AutomationError&) {
        return 0.0f;
    }
}

} // namespace

double vkUstnVersionFromText(const QString& text)
{
    if (text.size() < 2)
        return text.isEmpty() ? 0.0 : StrToFloatTolerant(text);
    QString t = text;
    const qsizetype point = t.indexOf(u'.');
    if (point >= 0)
        t = t.left(point) + u',' + t.mid(point + 1).remove(u'.');
    // The platform suffix has to go before parsing, since its digits would otherwise follow the
    // version's.
    t.remove(QLatin1String("x86")).remove(QLatin1String("x64"));
    t.replace(QLatin1String("Wersja"), QLatin1String("Version"));
    const qsizetype word = t.indexOf(QLatin1String("Version"));
    if (word >= 0)
        t = t.mid(word + 7);
    // A leftover minus sign or letter e could otherwise be taken for a sign or an exponent.
    t.remove(u'-').remove(u'e').remove(u'E');
    return StrToFloatTolerant(t);
}

float vkGetCadVersion()
{
    const CadOperation operation;
    // This value stands for kinds without a version query, such as CorelDraw, and for the AutoCAD
    // and IntelliCAD kinds when automation is off; a query that fails in wholeVersion gives 0
    // instead.
    float version = -100.0f;
    switch (vkCadKind) {
    case CadKind::Ustn7:
    case CadKind::Ustn: version = ustnVersion(); break;
    case CadKind::Acad:
    case CadKind::Icad:
        // The text starts as "14", which stands when the property is empty.
        if (vkUseOle)
            version = wholeVersion(QStringLiteral("Version"), 2, QStringLiteral("14"));
        break;
    case CadKind::TurboCad: version = wholeVersion(QStringLiteral("Version")); break;
    case CadKind::DesignCad: version = wholeVersion(QStringLiteral("ProgramVersion")); break;
    default: break;
    }
    vkCadVersion = version;
    return version;
}
