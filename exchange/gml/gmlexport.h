#pragma once

#include "exchange/gml/gmlwriter.h"
#include "exchange/shared/gmloptions.h"
#include "exchange/shared/gmlrule.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CmEntities;
class CoordinateSystemTable;
class TGML_ExportFrm;
class ExchangeHost;

// The GML export of the main window: the window "Eksport do GML" and the export of the whole
// drawing (GML_ExportToFile). The options keep their values between exports of a run.
class GmlExport
{
public:
    explicit GmlExport(ExchangeHost& frm);
    ~GmlExport();

    // "Eksport" / "GML" (MenuItemGMLClick).
    void ExportGml();
    // Reads the drawing, takes or builds the rules, finds the coordinate system and writes the
    // file; an earlier file's name makes a difference file.
    GmlWriteResult GML_ExportToFile(const QString& fileName, const QString& oldGmlFile,
                                    const QString& baseFilter);

    GmlOptions& options() { return m_options; }
    // The export rules of the base filter, from the run's cache when it holds; none, and the
    // message in `refusal`, when a definition's names are no XML names.
    std::vector<GmlRule> ExportRules(const QString& baseFilter, QString* refusal = nullptr);
    // srsName of the drawing's coordinate system, empty when it has none: the system that holds
    // the centre of the drawing's extent, when both of its corners lie in that system too.
    QString DrawingSrsName();
    // The table of coordinate systems the drawing's system is looked up in; the program's own
    // unless one is given.
    void setCoordinateSystems(CoordinateSystemTable* systems) { m_systems = systems; }
    TGML_ExportFrm* window() const;

    // The register of identifiers named as codeSpace of gml:identifier: the settings file's
    // "IdentifierCodeSpace" of section "GML", a default otherwise.
    static QString IdentifierCodeSpace();

private:
    GmlWriteResult exportToFile(const QString& fileName, const QString& oldGmlFile, const QString& baseFilter);
    void readMainWindowOptions();
    // The earlier file's features, every one unrecognised, for a difference file; null when
    // it holds none or cannot be read (the message is shown).
    std::unique_ptr<CmEntities> readOldFile(const QString& fileName, QString& error);

    ExchangeHost& m_frm;
    GmlOptions m_options;
    QPointer<TGML_ExportFrm> m_window;
    CoordinateSystemTable* m_systems = nullptr;
    int m_opisPrzewRow = 0; // OpisPrzewRow, found anew by every export
};
