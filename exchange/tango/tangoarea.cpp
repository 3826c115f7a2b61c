/*
 * Builds the text lines of one area object in memory and passes them to WriteTangoFile in a single
 * call, with the flag set for appending.
 */
#include "exchange/tango/tangoarea.h"

#include "common/numbers.h"
#include "exchange/tango/tangofile.h"

#include <QFileInfo>

bool AppendTangoArea(const QString& fileName, const TangoArea& area, QString& error)
{
    TangoLines lines;
    // Tested before anything is written, so that only a new file gets a header and no second one
    // lands between objects.
    if (!QFileInfo::exists(fileName))
        AddTangoHeader(lines, QStringLiteral("1000"), QStringLiteral("65_S0"));
    lines.add(QString());
    lines.add(QStringLiteral("A,") + TangoFieldText(area.table) + QStringLiteral(",3,2,,"));
    for (const TangoAreaPoint& p : area.points)
        lines.add(QStringLiteral("B,") + TangoFieldText(p.number) + u',' + RoundFloatToStr(2, p.x) +
                  u',' + RoundFloatToStr(2, p.y) + QStringLiteral(",,1"));
    lines.add(QStringLiteral("C,") + TangoFieldText(area.attribute) + u'=' +
              TangoFieldText(area.value, TangoField::ToLineEnd));
    return WriteTangoFile(fileName, lines, true, error);
}
