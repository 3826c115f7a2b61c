/*
 * Turns a colour text into one colour index in the terms of the connected CAD. Each recognised
 * word fills a MicroStation candidate, an AutoCAD candidate or both, and a later word overwrites
 * an earlier one. After the last word the candidate of the connected family is taken, or the other
 * one is converted, so the same text can give different indexes under different kinds.
 */
#include "cadbridge/symbology/colortexts.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/symbology/colortables.h"
#include "cadbridge/state/connectedkind.h"
#include "common/numbers.h"

#include <cmath>
#include <optional>

namespace {

int indexFromText(const QString& text)
{
    // Rounds to the nearest whole number, halves away from zero: a value of 2.5 gives 3.
    return int(std::lround(StrToFloatTolerant(text)));
}

int wholeNumber(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

void vkParseColorText(const QString& text, int& index, int& red, int& green, int& blue)
{
    const QString words = QString(text).replace(u';', u' ');
    const QStringList list = words.split(u' ', Qt::SkipEmptyParts);
    std::optional<int> ustn;
    std::optional<int> acad;
    for (const QString& original : list) {
        const QString word = original.toLower();
        if (word.startsWith(QLatin1String("ustn"))) {
            ustn = indexFromText(word.mid(4));
        } else if (word.startsWith(QLatin1String("acad"))) {
            acad = indexFromText(word.mid(4));
        } else if (word.startsWith(QLatin1String("rgb:"))) {
            const QStringList parts = word.mid(4).split(u',');
            // A missing part reads as an empty string and so as 0: "rgb:255,128" gives 255, 128,
            // 0.
            red = wholeNumber(parts.value(0));
            green = wholeNumber(parts.value(1));
            blue = wholeNumber(parts.value(2));
            const WinColor color = RGBColor(red, green, blue);
            int nearest = 0;
            NearestPaletteColor(color, vkAcadPalette(), nearest);
            acad = nearest;
            NearestPaletteColor(color, vkUstnPalette(), nearest);
            ustn = nearest;
        }
    }
    // Runs when no prefixed word was found, so at least one candidate is set from here on and the
    // dereferences below hold. The size test also keeps front() away from the empty list of a
    // blank text.
    if (!ustn && !acad)
        ustn = indexFromText(list.size() < 2 ? text : list.front());
    if (vkIsAcadFamily())
        index = acad ? *acad : vkAcadColorFromUstnColor(*ustn);
    else
        index = ustn ? *ustn : vkUstnColorFromAcadColor(*acad);
}

int vkColorIndexFromText(const QString& text)
{
    int index = 0;
    int red = 0;
    int green = 0;
    int blue = 0;
    vkParseColorText(text, index, red, green, blue);
    return index;
}
