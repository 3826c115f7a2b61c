#pragma once

#include "common/ovgridmodel.h"
#include "definitions/catalogue.h"
#include "definitions/definitionactivation.h"
#include "definitions/definitiontable.h"
#include "definitions/definitionoptions.h"
#include "definitions/definitionsfilehost.h"
#include "definitions/definitionstate.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

// The main window's options as the tests set them.
class TestOptions : public DefinitionOptions
{
public:
    bool hideUndefined = true;
    bool autoFirst = false;
    bool drawingTabVisible = true;
    int drawingTabHidden = 0; // how often the tab was hidden
    QString layerScheme = QStringLiteral("$KTG - $ELM");
    QString historyScheme = QStringLiteral("$KTG - $OBJ - $ELM");
    bool levelDelSpaces = false;
    bool levelDelDia = false;
    bool acLevelDelSpaces = false;
    bool acLevelDelDia = false;

    bool HideUndefinedDefs() const override { return hideUndefined; }
    bool AutoFirstElm() const override { return autoFirst; }
    void SetAutoFirstElm(bool on) override { autoFirst = on; }
    void SetDrawingTabVisible(bool visible) override
    {
        drawingTabVisible = visible;
        drawingTabHidden += visible ? 0 : 1;
    }
    QString LayerNameScheme() const override { return layerScheme; }
    QString HistoryScheme() const override { return historyScheme; }
    bool LevelDelSpaces() const override { return levelDelSpaces; }
    bool LevelDelDia() const override { return levelDelDia; }
    bool AcLevelDelSpaces() const override { return acLevelDelSpaces; }
    bool AcLevelDelDia() const override { return acLevelDelDia; }
};

// Records every activation and resolves it as the walk does.
class RecordingActivation : public DefinitionActivation
{
public:
    explicit RecordingActivation(DefinitionTable& table)
        : m_table(table)
        , m_resolve(table)
    {
    }
    void ActivateDefinition(int row) override
    {
        rows.append(row);
        modes.append(m_table.state().ActivationMode);
        m_resolve.ActivateDefinition(row);
    }
    QList<int> rows;
    QList<int> modes; // the activation mode of each

private:
    DefinitionTable& m_table;
    ResolvingActivation m_resolve;
};

// The connected CAD kind for one test.
class ScopedCadKind
{
public:
    explicit ScopedCadKind(int kind);
    ~ScopedCadKind();

private:
    int m_saved;
};

QString fixturePath(const QString& name); // a file of tests/fixtures/definitions

// A definition table with a catalogue over it.
// Fills a definition table's grid: header cells "t    " + title, row 1 the working row, `rows`
// from the root row on.
void FillDefinitionGrid(TOvGridModel& grid, const QStringList& titles,
                        const QList<QStringList>& rows);

class DefinitionTest : public ::testing::Test
{
protected:
    // Header cells "t    " + title; row 1 the working row; `rows` from row 2 (the root) on.
    void setTable(const QStringList& titles, const QList<QStringList>& rows);
    // The realistic fixture "mapa500.csv".
    void loadFixture();
    // The first row whose "opis" is that text; fails the test when there is none.
    int rowOf(const QString& opis) const;
    // Sets the selection path: entry 0 the root row, then the given rows.
    void selectPath(const QList<int>& rows);

    TOvGridModel grid;
    DefinitionState state;
    DefinitionTable table{grid, state};
    TestOptions options;
    RecordingActivation activation{table};
    Catalogue catalogue{table, options, activation};
};
