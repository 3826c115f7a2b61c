/*
 * Builds the definition tables, activations and symbol drawings that the engine tests start from.
 * The table comes first: activate() finds its rows by their description through rowOf() and writes
 * the path to them into the shared state before it calls the engine. Symbols are prepared
 * separately, as blocks in the open drawing or as a cell library file, depending on the
 * personality attached.
 */
#include "tests/integration/enginefixture.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/placementstate.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"

#include <QDir>
#include <QFileInfo>

void EngineTest::setTable(const QStringList& titles, const QList<QStringList>& rows)
{
    FillDefinitionGrid(grid, titles, rows);
    // Has to follow the fill, since columns are looked up by title and each table may bring other
    // titles.
    table.RefreshColumnIndexes();
}

// One object per element kind under one category; the root gives the text height per scale.
void EngineTest::setKindsTable()
{
    // The second cell of a row names the id of its parent, so the kinds hang under O, O under K
    // and K under the root. Cells match titles by position and a row may stop early, but gaps must
    // be kept: $POLECENIE is the sixteenth cell and so falls under "komenda użytkownika".
    setTable({"id", "obiekt nadrzędny", "typ", "kod", "opis", "nazwa warstwy", "kolor",
              "nr grubości linii", "styl linii", "nazwa symbolu", "wys. tekstu", "szer. tekstu",
              "atrybuty tekstu", "wypełnienie", "GML_Childs", "komenda użytkownika",
              "wyrównanie tekstu", "domyślny tekst", "plik", "GML_Target",
              "komenda użytkownika 2"},
             {{DefaultAttrId, "", "", "", "Domyślne", "", "", "", "", "", "1|2|3|4"},
              {"K", DefaultAttrId, "", "K", "Kategoria"},
              {"O", "K", "", "&O", "Obiekt"},
              {"", "O", "Line", "&1", "Linia", "SIEC_L", "!3", "!2", "!DASHED"},
              {"", "O", "Shape", "&2", "Polilinia", "OBRYS", "!5", "!1", "0"},
              {"", "O", "Shape", "&3", "Powierzchnia", "POW", "!4", "!0", "", "", "", "", "",
               "BG"},
              {"", "O", "Symbol", "&4", "Symbol", "ZNAKI", "!2", "!0", "", "ZNAK"},
              {"", "O", "Text", "&5", "Tekst", "OPISY", "!1", "!0", "", "", "2", "1,5", "U"},
              {"", "O", "Symbol1", "&6", "Blok z atrybutami", "BLOKI", "!6", "!1", "", "BLOK_A",
               "", "", "", "", "rodzaj=|nazwa="},
              {"", "O", "UserOnly", "&7", "Tylko polecenie", "NIE_TA", "!7", "!4", "DASHED", "",
               "", "", "", "", "", "$POLECENIE"}});
}

int EngineTest::rowOf(const QString& opis) const
{
    // Starts at the root row to pass over the working row, which can hold a copy of an activated
    // definition. The first match wins.
    for (int row = DefinitionRows::Root; row < table.rowCount(); ++row) {
        if (table.RawCell(QStringLiteral("opis"), row) == opis)
            return row;
    }
    // Marks the test as failed without stopping it; the caller goes on with row 0.
    ADD_FAILURE() << "no row " << opis.toStdString();
    return 0;
}

void EngineTest::activate(const QString& opis, int mode)
{
    // Fits only tables with the rows Kategoria and Obiekt and the wanted row directly under
    // Obiekt. The depth 3 is the index of the last entry, and all of it must be set before the
    // engine is called.
    state.SelectionPath[0] = DefinitionRows::Root;
    state.SelectionPath[1] = rowOf("Kategoria");
    state.SelectionPath[2] = rowOf("Obiekt");
    state.SelectionPath[3] = rowOf(opis);
    state.SelectionDepth = 3;
    state.ActivationMode = mode;
    engine.ActivateDefinition(rowOf(opis));
}

void EngineTest::attachWithSymbols(bool microStation, const QStringList& symbols)
{
    forgetCad();
    if (microStation) {
        attachConnect();
        vkCellLibrary = writeSymbolFile(QStringLiteral("komorki.cel"), symbols);
    } else {
        attachAcad();
        vkSmartText = true;
        for (const QString& name : symbols) {
            // The block must exist before a circle can be added to it by name.
            drawing().addBlock(name);
            drawing().add(cadhost::Entity::circle({0, 0, 0}, 1.0), name);
        }
    }
    vkLockWhileDrawing = true;
}

QString EngineTest::writeSymbolFile(const QString& relativePath, const QStringList& symbols) const
{
    // A drawing of its own, so the one under test gains no blocks.
    cadhost::Drawing file;
    for (const QString& name : symbols) {
        // Drawn by cell, as the sample library's symbols are: placed, they take the cell's
        // level and symbology.
        cadhost::Entity circle = cadhost::Entity::circle({0, 0, 0}, 1.0);
        circle.color = cadhost::Colors::ByBlock;
        circle.lineweight = cadhost::Lineweights::ByBlock;
        circle.linetype = QStringLiteral("ByBlock");
        file.addBlock(name);
        file.add(circle, name);
    }
    const QString path = sandbox.root() + u'/' + relativePath;
    // The relative path may name folders that do not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    EXPECT_TRUE(cadhost::saveDxf(file, path).ok);
    return path;
}
