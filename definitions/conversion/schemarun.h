#pragma once

#include <QString>
#include <QStringList>

class ElementConversion;

// What the schema run asks of the main window: the definitions file the configuration names
// ("BAZA_DEFINICJI=" is compared with it) and the abort window of long batch commands, whose
// button leaves the stop file the run tests after each line.
class SchemaRunHost
{
public:
    virtual ~SchemaRunHost() = default;
    virtual QString DefinitionsFileName() const = 0;
    virtual void StartAbortWindow(const QString& title) = 0;
    virtual bool StopRequested() const = 0;
    virtual void EndAbortWindow() = 0;
};

// "Importuj elementy wg schematu...": a recorded import schema replayed against the open
// drawing, pair by pair, as one step to undo. A "src:" line converts only when the drawing has
// its layer; a "src:" line before any "dst:" converts to the definition active then. What
// could not be done is listed at the end: targets the definitions lack, and lines refused
// (values that cannot stand in the generated code, a conversion the CAD did not take).
class SchemaRun
{
public:
    SchemaRun(ElementConversion& conversion, SchemaRunHost& host);

    void Run(const QString& fileName);

    // What the last run listed.
    const QStringList& notFound() const { return m_notFound; }
    const QStringList& problems() const { return m_problems; }
    int converted() const { return m_converted; }

private:
    void runLines(const QString& fileName);
    bool layerInDrawing(const QString& layer) const;
    void report() const;

    ElementConversion& m_conversion;
    SchemaRunHost& m_host;
    QString m_levels; // CR LF + the drawing's layers joined by CR LF + CR LF; empty: no list
    QStringList m_notFound;
    QStringList m_problems;
    int m_converted = 0;
};
