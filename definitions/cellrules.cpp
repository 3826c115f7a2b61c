/*
 * Picks values out of table cells and derives the scale index that per-scale cells are read by;
 * the one state it changes is the DefinitionState passed in.
 */
#include "definitions/cellrules.h"

#include "common/tokenizer.h"
#include "definitions/definitionstate.h"

bool ListHasItem(const QString& item, const QString& list, const QString& separator)
{
    return list == item || list.startsWith(item + separator) ||
           list.contains(separator + item + separator) || list.endsWith(separator + item);
}

QString PickScaleVariant(const QString& text, int scaleIndex)
{
    QString value = text;
    value.replace(u';', u'|');
    const QStringList variants = Tokenize(value, 0, 9);
    if (variants.size() < 2)
        return value;
    // An index outside the list, 0 included, gets the last value: "0.2;0.3" gives 0.2 for index 1
    // and 0.3 for index 4.
    if (scaleIndex >= 1 && scaleIndex <= variants.size())
        return variants[scaleIndex - 1];
    return variants.back();
}

QString StripForceMark(const QString& text)
{
    return text.startsWith(u'!') ? text.mid(1) : text;
}

int ScaleIndexForMapScale(double mapScale)
{
    if (mapScale <= 500)
        return 1;
    if (mapScale <= 1000)
        return 2;
    if (mapScale <= 2000)
        return 3;
    return 4;
}

void ValEditDefScaleChange(DefinitionState& state, double valEditDefScale)
{
    state.MapScale = valEditDefScale == 0 ? 1000.0 : valEditDefScale;
    // Derived from the stored value, so an entry of 0 becomes 1000 and gives index 2.
    state.ScaleIndex = ScaleIndexForMapScale(state.MapScale);
}
