/*
 * Maps element types and entity names to kind words through fixed tables, giving an empty string
 * for whatever is not listed. The numeric types go through switches, while an entity name is first
 * reduced to a class by vkAcadEntityClass and then looked up in word lists.
 */
#include "cadbridge/readback/kindwords.h"

#include "cadbridge/entities/entitykinds.h"

#include <QStringList>

QString vkUstnKindWord(int elementType)
{
    switch (elementType) {
    case 2:
    case 35: return QStringLiteral("Symbol");
    case 3:
    case 4:
    case 12: return QStringLiteral("Line");
    case 6:
    case 14: return QStringLiteral("Shape");
    case 7:
    case 17: return QStringLiteral("Text");
    case 11:
    case 27: return QStringLiteral("Spline");
    case 15: return QStringLiteral("Circle");
    case 16: return QStringLiteral("Arc");
    default: return QString();
    }
}

QString vkAcadKindWord(const QString& entityName)
{
    // The comparison is case-sensitive, so a row matches only when vkAcadEntityClass returns
    // capitals. No class stands in two rows, so their order does not change the answer. MLINE
    // gives "Line", while XLINE is in no row and gives an empty string.
    const struct
    {
        const char* word;
        QStringList classes;
    } words[] = {
        {"Spline", {QStringLiteral("SPLINE")}},
        {"Line",
         {QStringLiteral("LINE"), QStringLiteral("POLYLINE"), QStringLiteral("LWPOLYLINE"),
          QStringLiteral("2DPOLYLINE"), QStringLiteral("3DPOLYLINE"),
          QStringLiteral("LIGHTWEIGHTPOLYLINE"), QStringLiteral("MLINE")}},
        {"Text", {QStringLiteral("TEXT"), QStringLiteral("MTEXT")}},
        {"Symbol",
         {QStringLiteral("BLOCKREFERENCE"), QStringLiteral("BLOCKINSERT"),
          QStringLiteral("MINSERTBLOCK"), QStringLiteral("BLOCK")}},
        {"Point", {QStringLiteral("POINT")}},
        {"Circle", {QStringLiteral("CIRCLE")}},
        {"Ellipse", {QStringLiteral("ELLIPSE")}},
        {"Arc", {QStringLiteral("ARC")}},
    };
    const QString entityClass = vkAcadEntityClass(entityName);
    for (const auto& w : words)
        if (w.classes.contains(entityClass))
            return QLatin1String(w.word);
    return QString();
}

QString vkAcadKindWordOfType(int entityType)
{
    // Fewer kinds are told apart here than by name: no number gives "Spline", "Ellipse" or "Arc".
    switch (entityType) {
    case 21:
    case 22: return QStringLiteral("Line");
    case 33: return QStringLiteral("Text");
    case 6: return QStringLiteral("Symbol");
    case 24: return QStringLiteral("Point");
    case 7: return QStringLiteral("Circle");
    default: return QString();
    }
}
