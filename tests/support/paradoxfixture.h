#pragma once

#include <QByteArray>
#include <QString>

#include <variant>
#include <vector>

// Small Paradox tables for tests, written by pxlib as another program would write them.
struct ParadoxColumn
{
    QByteArray name;
    int type = 0; // pxlib's pxfAlpha, pxfNumber, ...
    int size = 0;
};
// An empty value, a text (code page bytes) or a number.
using ParadoxValue = std::variant<std::monostate, QByteArray, double>;
using ParadoxRow = std::vector<ParadoxValue>;

struct ParadoxSpec
{
    std::vector<ParadoxColumn> columns;
    std::vector<ParadoxRow> rows;
    int codePage = 1250;
    int keyFields = 0;
};

// Writes the table into the file; false when pxlib failed.
bool WriteParadoxFixture(const QString& path, const ParadoxSpec& spec);
// The C-GEO layout: numer (Alpha of `numberSize`), x, y, h (Number), kod (Alpha 10).
ParadoxSpec CGeoSpec(int numberSize = 10);
ParadoxRow CGeoRow(const char* number, double x, double y, double h, const char* code);
