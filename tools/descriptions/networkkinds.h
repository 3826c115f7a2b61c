#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <vector>

// The network kinds of a conduit description, in the order the dialog "Opis przewodu" lists
// them, with the attribute codes each has (empty where it has none).
struct NetworkKind
{
    QString item;       // "w - Wodociągowe"
    QString typeCode;   // "ULW"
    QStringList types;  // after "Pusty"
    QString widthCode;  // "UBW"
    QString heightCode; // "UPK"
    QString countCode;  // "UKC"

    QChar letter() const { return item.at(0); }
};

const std::vector<NetworkKind>& NetworkKinds();
// The index of the kind of that letter; -1 when none has it.
int NetworkKindIndex(QChar letter);
// "ZRD:", the source of the position data; the first item means none.
const QStringList& DataSourceItems();

// What the description is made of, as the dialog's boxes stand.
struct ConduitDescriptionParts
{
    QChar kind;
    QChar type;   // null: no type, or the first ("Pusty")
    QChar source; // null: the first item
    QString countCode; // empty: the count box is hidden
    int count = 0;
    bool widthShown = false;
    QString width;
    bool heightShown = false;
    QString height;
};

// The description: the kind's letter, the type, the source, the count ("3x" for a heat
// network's count above 1, any count above 0 for the others), the width, "." and the height.
QString ConduitDescriptionText(const ConduitDescriptionParts& parts);

// The recent entries of the dialog: lines of the kind letter, a tag ("s" width, "w" height,
// "o" description) and the value.
QString RecentLine(QChar kind, QChar tag, const QString& value);
// The values of one kind and tag, in the order of the lines.
QStringList RecentValues(const QStringList& lines, QChar kind, QChar tag);
