/*
 * Sends each request on an element's extended data to the MicroStation or the AutoCAD-family code
 * by the current CAD kind, after checking that automation is in use and the kind is supported.
 * Writing also splits the text into coded items first.
 */
#include "cadbridge/xdata/xdata.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/xdata/acadxdata.h"
#include "cadbridge/xdata/ustnxdata.h"
#include "cadbridge/xdata/xdatatext.h"
#include "common/debuglog.h"

using platform::AutoValue;

namespace {

bool isAcadKind()
{
    return vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad;
}

bool canReach()
{
    return vkUseOle && (vkCadKind == CadKind::Ustn || isAcadKind());
}

} // namespace

int vkSetXData(const AutoValue& element, const QString& appName, const QString& text)
{
    if (!canReach())
        return 0;
    if (text.isEmpty())
        return vkDeleteXData(element, appName);
    if (text.contains(u'\r') || text.contains(u'\n')) {
        DebugLog(QStringLiteral("Atrybuty z końcem wiersza nie zostały zapisane: ") + text);
        return 0;
    }
    QStringList codes;
    QStringList values;
    // "LINK=2F|30;X=1" becomes five items: the text "LINK=", the handle 2F, the text "|", the
    // handle 30 and the text ";X=1". The undivided text goes along to MicroStation because a side
    // record keeps it whole.
    vkParseXDataText(text, codes, values);
    if (vkCadKind == CadKind::Ustn)
        return vkUstnSetXData(element, appName, codes, values, text);
    return vkAcadSetXData(element, appName, codes, values);
}

int vkGetXData(const AutoValue& element, const QString& appName, QString& text)
{
    if (!canReach())
        return 0;
    // Both readers append to the text, so it has to be emptied before either is called.
    text.clear();
    if (vkCadKind == CadKind::Ustn)
        return vkUstnGetXData(element, appName, text);
    return vkAcadGetXData(element, appName, text);
}

int vkDeleteXData(const AutoValue& element, const QString& appName)
{
    if (!canReach())
        return 0;
    if (vkCadKind == CadKind::Ustn)
        return vkUstnDeleteXData(element, appName);
    return vkAcadDeleteXData(element, appName);
}
