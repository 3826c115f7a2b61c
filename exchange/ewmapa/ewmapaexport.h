#pragma once

#include <QPointer>
#include <QString>

class TEwMapa_ExportFrm;
class ExchangeHost;

// "Eksport do EWMAPA" of the main window: the window (made once and kept) and the export of the
// whole drawing into a layer file.
class EwMapaExport
{
public:
    explicit EwMapaExport(ExchangeHost& frm);
    ~EwMapaExport();

    // The window, then the file asked for, then the export.
    void Run();
    // ExportEwMapa: reads the drawing, writes the file whole (a file that was there stays as it
    // was when nothing is exported or the write fails) and tells the person what came of it.
    // True when a file was written.
    bool ExportEwMapa(const QString& fileName);
    TEwMapa_ExportFrm* window();

private:
    ExchangeHost& m_frm;
    QPointer<TEwMapa_ExportFrm> m_window;
};
