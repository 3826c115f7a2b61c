#pragma once

#include "cadhost/drawing/tables.h"
#include "platform/autoobject.h"

#include <memory>

namespace cadhost {

class AcadDocument;
class Drawing;

// A named record of a drawing (layer, linetype, text style, group, selection set): its Name
// and the document it belongs to. The record is looked up by name at each call.
class AcadTableRecord : public platform::AutoObject
{
public:
    AcadTableRecord(const QString& typeName, std::shared_ptr<AcadDocument> document,
                    const QString& name);
    const QString& name() const { return m_name; }

protected:
    Drawing& drawing() const;
    std::shared_ptr<AcadDocument> document() const;

private:
    std::weak_ptr<AcadDocument> m_document;
    QString m_name;
};

// Layer: Name (renames), Color, LayerOn, Freeze, Lock, Linetype, Lineweight, Delete. The
// object stays with its layer through a rename, as it holds the layer's handle.
class AcadLayer : public AcadTableRecord
{
public:
    AcadLayer(std::shared_ptr<AcadDocument> document, const QString& name);

private:
    const Layer& layer() const;
    Handle m_handle = 0;
};

// Linetype: Description, Delete.
class AcadLinetype : public AcadTableRecord
{
public:
    AcadLinetype(std::shared_ptr<AcadDocument> document, const QString& name);
};

// TextStyle: Height, Width, ObliqueAngle, fontFile, Delete.
class AcadTextStyle : public AcadTableRecord
{
public:
    AcadTextStyle(std::shared_ptr<AcadDocument> document, const QString& name);
};

// Group: Count, Item, AppendItems, RemoveItems, Delete.
class AcadGroup : public AcadTableRecord
{
public:
    AcadGroup(std::shared_ptr<AcadDocument> document, const QString& name);
};

// SelectionSet: Count, Item, Select, SelectOnScreen, AddItems, RemoveItems, Clear, Delete.
class AcadSelectionSet : public AcadTableRecord
{
public:
    AcadSelectionSet(std::shared_ptr<AcadDocument> document, const QString& name);
};

// The collections of records: Count, Item (by index or name), Add; Linetypes also Load.
class AcadRecords : public platform::AutoCollection
{
public:
    enum class Table { Layers, Linetypes, TextStyles, Groups, SelectionSets };
    AcadRecords(Table table, std::shared_ptr<AcadDocument> document);
    int count() const override;

protected:
    platform::AutoValue itemAt(int index) const override;
    platform::AutoValue itemNamed(const QString& name) const override;

private:
    platform::AutoValue record(const QString& name) const;
    QString nameAt(int index) const;

    Table m_table;
    std::weak_ptr<AcadDocument> m_document;
};

} // namespace cadhost
