#pragma once

#include <QString>

class DefinitionTable;
class DrawingEngine;

// How the special drawing commands name definitions: by id, "_" for none. An id of a row makes
// that row's symbology active (nothing drawn); an id of no row leaves the active symbology.
class SpecialDefinitions
{
public:
    SpecialDefinitions(DefinitionTable& table, DrawingEngine& engine);

    // "_" means none: the empty id.
    static QString noneToEmpty(const QString& id);
    // The row of the id, 0 when the id is empty or names none.
    int row(const QString& id) const;
    // Makes the row's symbology active; nothing for row 0.
    void activate(int row);
    // The symbol of an id: its row's symbology made active and its "nazwa symbolu", or, when
    // it names no row, the id itself as the block or cell name.
    QString resolveSymbol(const QString& id);
    // "nazwa symbolu" of the symbol definition made active last.
    QString activeSymbolName() const;
    // The scale every symbol of these commands is inserted at.
    double symbolScale() const;
    // "Kąt bazowy dla obracanych bloków:", degrees.
    double rotationBase() const;

private:
    DefinitionTable& m_table;
    DrawingEngine& m_engine;
};
