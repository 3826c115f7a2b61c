#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// A database of definitions from another drafting system: a category table and an object
// table, their fields read by position as text.
class DefinitionTableSource
{
public:
    virtual ~DefinitionTableSource() = default;

    // Opens the database and both tables; false when any of them cannot be read.
    virtual bool open() = 0;
    virtual QList<QStringList> categoryRecords() = 0;
    // The object records whose field "category" equals the category id, in table order.
    virtual QList<QStringList> objectRecords(const QString& categoryId) = 0;
};

// The ".mdb" database of that file, read with libmdb. The category table is the first table
// whose name contains "kateg" or "categ", the object table the first whose name contains
// "obiekt" or "object" (any case).
std::unique_ptr<DefinitionTableSource> OpenMdbTableSource(const QString& fileName);
