#pragma once

#include <QString>

#include <functional>
#include <memory>

class Catalogue;
class DefinitionTable;
class DefinitionTableSource;
class DefinitionsFileHost;

// Loading the definition table from a definitions file of any supported kind, the button
// "Zapisz" of the tab "Definicje" and the command "Importuj definicje...".
class DefinitionsFiles
{
public:
    // Results of LoadDefinitionsFile.
    static constexpr int Loaded = 1;
    static constexpr int UnknownFormat = 0;
    static constexpr int Failed = 255; // missing, unreadable or read only in part

    using TableSourceFactory =
        std::function<std::unique_ptr<DefinitionTableSource>(const QString& fileName)>;

    DefinitionsFiles(DefinitionTable& table, Catalogue& catalogue, DefinitionsFileHost& host);

    // The own-format file the table was loaded from or last saved to; empty after an import.
    const QString& DefinitionsFileName() const { return m_definitionsFileName; }
    // The table was replaced by one that belongs to no file: the next "Zapisz" asks for one.
    void ForgetDefinitionsFile() { m_definitionsFileName.clear(); }

    // Loads the table by the file's type: ".csv" and ".grd" (own format), ".mdb", ".sbm"
    // (appended to the table as it is) and "KODY.DDD"; the other kinds fill the columns of
    // "objdef_empty.csv" of the configurations folder. A name found in the configurations
    // folder is taken from there. Afterwards the column cache, the element history and the
    // category list are rebuilt. A load that fails leaves the table and the file name as they
    // were. `message` receives the reason of a failure, or after a load what was left out.
    int LoadDefinitionsFile(const QString& fileName, QString* message = nullptr);

    // "Zapisz": saves to the definitions file, or, after an import, asks to create a new one
    // named after the configuration (asking again before replacing an existing file). Every
    // failure is shown; true when the table was saved.
    bool SaveDefinitions();

    // "Importuj definicje...": asks for a file and loads it; a failure is shown.
    void ImportDefinitions();

    // The database reader for ".mdb" files (libmdb unless replaced).
    void setTableSourceFactory(TableSourceFactory factory) { m_sourceFactory = std::move(factory); }

private:
    QString templatePath() const;

    DefinitionTable& m_table;
    Catalogue& m_catalogue;
    DefinitionsFileHost& m_host;
    QString m_definitionsFileName;
    TableSourceFactory m_sourceFactory;
};
