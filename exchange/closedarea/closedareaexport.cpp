/*
 * Asks for the TANGO export's settings in a modal window and passes each finished area on to
 * AppendTangoArea. The window is made by the first AskSettings and only hidden afterwards, so its
 * fields carry the choices from run to run. The settings handed out are a copy: a number counted
 * on in them reaches the window only through KeepNextNumber.
 */
#include "exchange/closedarea/closedareaexport.h"

#include "common/valedit.h"
#include "exchange/tango/tangoarea.h"
#include "exchange/tango/tangoexportsetupfrm.h"

#include <QComboBox>
#include <QLineEdit>

ClosedAreaExport::ClosedAreaExport(QWidget& mainWindow)
    : m_mainWindow(mainWindow)
{
}

ClosedAreaExport::~ClosedAreaExport() = default;

TTangoExportSetupFrm* ClosedAreaExport::window() const
{
    return m_window;
}

std::optional<TangoAreaSettings> ClosedAreaExport::AskSettings(const QString& defaultFile)
{
    if (!m_window)
        m_window = new TTangoExportSetupFrm(&m_mainWindow);
    if (m_window->FilenameEdit1->text().trimmed().isEmpty())
        m_window->FilenameEdit1->setText(defaultFile);
    if (m_window->exec() != QDialog::Accepted)
        return std::nullopt;
    TangoAreaSettings settings;
    settings.fileName = m_window->FilenameEdit1->text().trimmed();
    settings.tableName = m_window->ComboBox1->currentText();
    settings.attributeName = m_window->ComboBox2->currentText();
    settings.numberPrefix = m_window->Edit1->text();
    settings.nextNumber = int(m_window->ValEdit1->value());
    return settings;
}

void ClosedAreaExport::KeepNextNumber(int number)
{
    // Before the first AskSettings there is no field to hold the number, and it is dropped.
    if (m_window)
        m_window->ValEdit1->setValue(number);
}

bool ClosedAreaExport::AppendArea(const TangoAreaSettings& settings, const QString& value,
                                  const std::vector<NumberedVertex>& vertices, QString& error)
{
    TangoArea area;
    area.table = settings.tableName;
    area.attribute = settings.attributeName;
    area.value = value;
    for (const NumberedVertex& v : vertices)
        area.points.push_back({v.number, v.x, v.y});
    return AppendTangoArea(settings.fileName, area, error);
}
