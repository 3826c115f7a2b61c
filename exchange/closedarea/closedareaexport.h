#pragma once

#include "exchange/closedarea/closedareaexchange.h"

#include <QPointer>

class QWidget;
class TTangoExportSetupFrm;

// The exchange's half of the closed-area export: "Ustawienia eksportu do TANGO", made on first
// use and kept (its choices and its running number stay), and the area written by the TANGO
// file's own writer.
class ClosedAreaExport : public ClosedAreaExchange
{
public:
    explicit ClosedAreaExport(QWidget& mainWindow);
    ~ClosedAreaExport() override;

    std::optional<TangoAreaSettings> AskSettings(const QString& defaultFile) override;
    void KeepNextNumber(int number) override;
    bool AppendArea(const TangoAreaSettings& settings, const QString& value,
                    const std::vector<NumberedVertex>& vertices, QString& error) override;

    // The window once made; null before the first use.
    TTangoExportSetupFrm* window() const;

private:
    QWidget& m_mainWindow;
    QPointer<TTangoExportSetupFrm> m_window; // a child of the main window
};
