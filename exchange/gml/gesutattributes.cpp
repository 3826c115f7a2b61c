/*
 * Adjusts the attribute texts of a model's network objects in place when the base filter names
 * GESUT. FixGesutAttributes picks the members by code and treats those with a "$geom" marker
 * differently from those without. In both groups the measurement date becomes inapplicable unless
 * measured() finds a source that implies a survey.
 */
#include "exchange/gml/gesutattributes.h"

#include "common/paramstring.h"
#include "model/cadmodel.h"

namespace {

bool measured(const QString& attrs)
{
    for (const char* source : {"zrodlo=pomiarNaOsnowe", "zrodlo=pomiarWykrywaczemPrzewodow",
                               "zrodlo=dokumentacjaZWytyczenia"}) {
        if (attrs.contains(QLatin1String(source)))
            return true;
    }
    return false;
}

} // namespace

void FixGesutAttributes(CmEntities& model, const QString& baseFilter)
{
    if (!baseFilter.contains(QLatin1String("GESUT")))
        return;
    for (const auto& member : model.EntList()) {
        if (!member->XDataString.contains(QLatin1String("KOD=SU")))
            continue;
        PackedTextEditor editor(member->XDataString);
        QString& attrs = *editor;
        if (attrs.contains(QLatin1String("wiazka=false")))
            DeleteParam(attrs, QStringLiteral("liczbaPrzewodow"));
        if (!attrs.contains(QLatin1String("$geom"))) {
            // Without "$geom" the nil reason is written as a plain value.
            if (!measured(attrs))
                SetParam(attrs, QStringLiteral("dataPomiaru"), QStringLiteral("inapplicable"));
            if (attrs.contains(QLatin1String("KOD=SUPS01"))) {
                // The default fills only a missing or empty identifier, whereas the diameter below
                // is overwritten.
                if (GetParam(attrs, QStringLiteral("idMaterialu")).isEmpty())
                    SetParam(attrs, QStringLiteral("idMaterialu"), QStringLiteral("P.0.1901.0"));
            } else if (attrs.contains(QLatin1String("KOD=SUUS22_1a")) ||
                       attrs.contains(QLatin1String("KOD=SUUS22_1b"))) {
                SetParam(attrs, QStringLiteral("srednica"), QStringLiteral("inapplicable"));
            }
            continue;
        }
        if (!measured(attrs)) {
            // The placeholder "x" gives the item a known form whatever date it had, so that the
            // replacement can add the nil attributes to the name and leave the value empty.
            SetParam(attrs, QStringLiteral("dataPomiaru"), QStringLiteral("x"));
            attrs.replace(QLatin1String("dataPomiaru=x"),
                          QLatin1String("dataPomiaru(xsi:nil='true' nilReason='inapplicable')="));
        }
        const QString point = GetParam(attrs, QStringLiteral("rodzajPunkt"));
        if (!point.isEmpty() && attrs.contains(QLatin1String("$geom"))) {
            // Moves the item directly before the marker: "rodzajPunkt=p;a=1;$geom" becomes
            // "a=1;rodzajPunkt=p;$geom".
            DeleteParam(attrs, QStringLiteral("rodzajPunkt"));
            attrs.replace(QLatin1String("$geom"), QStringLiteral("rodzajPunkt=") + point + QStringLiteral(";$geom"));
        }
    }
}
