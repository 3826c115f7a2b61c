#pragma once

#include <QPointer>
#include <QString>

class TTANGO_ExportFrm;
class ExchangeHost;

// "Eksport do TANGO" of the main window: the window (made once and kept) and the export of the
// drawing and the ticked coordinate tables into a TANGO file.
class TangoExport
{
public:
    explicit TangoExport(ExchangeHost& frm);
    ~TangoExport();

    // The window, then the file asked for, then the export.
    void Run();
    // ExportTango: the file is written whole at the end, so a failure leaves an earlier file as
    // it was. True when it was written.
    bool ExportTango(const QString& fileName);
    TTANGO_ExportFrm* window();

private:
    ExchangeHost& m_frm;
    QPointer<TTANGO_ExportFrm> m_window;
};
