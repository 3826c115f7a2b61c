#pragma once

#include <QList>
#include <QString>

// The checks of the attribute window before it saves: pipe sizes in whole millimetres, given as
// a diameter or as both dimensions but not all three, a bundle of cables with at least two,
// material identifiers as the schema writes them.
struct AttributeCheck
{
    bool passed = true;
    QString message;          // the warning for the user when not passed
    bool disableSave = false; // "Zaktualizuj atrybuty" goes off with the warning
    QList<int> emptied;       // rows whose value the check emptied ("wiazka" false)
};

// The rows as (name, value) in grid order.
struct CheckedValue
{
    QString name;
    QString value;
};
AttributeCheck ValidateAttributes(const QList<CheckedValue>& rows);
