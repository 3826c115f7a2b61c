#pragma once

#include <QString>

// What loading and saving the definitions file needs of the main window and its configuration.
class DefinitionsFileHost
{
public:
    virtual ~DefinitionsFileHost() = default;

    // The folder of the configuration files, with its trailing separator; relative definitions
    // file names and "objdef_empty.csv" are taken from it.
    virtual QString ConfigurationsFolder() const = 0;
    // The file name of the active configuration ("mapa500.cfg").
    virtual QString ActiveConfigurationName() const = 0;
    // The configuration's definitions-file field ("EditObjDefFile").
    virtual QString ObjDefFileName() const = 0;
    virtual void SetObjDefFileName(const QString& fileName) = 0;
    // The element history is emptied whenever another table is loaded.
    virtual void ClearHistory() = 0;
};
