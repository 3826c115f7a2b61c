/*
 * Shows the editable table of old and new layer names and gives its rows to the caller. Filling
 * goes column by column: StartFilling, then AddLayerName for each name, and FinishFilling once
 * after both columns. m_nextRow starts again for each column, while m_lastFilled keeps the lowest
 * row reached by either. After the dialog closes, the caller checks Accepted() and then takes
 * Rows().
 */
#include "exchange/layers/layercvtfrm.h"

#include "common/ovgrid.h"
#include "common/windowutils.h"
#include "exchange/layers/layerrenameplan.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TLayerCvtFrm::TLayerCvtFrm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("LayerCvtFrm"));
    setWindowTitle(QStringLiteral("Konwersja warstw"));
    SetVistaFonts(this);

    OvGrid1 = new TOvGrid;
    OvGrid1->setObjectName(QStringLiteral("OvGrid1"));
    TOvGridModel& grid = OvGrid1->gridModel();
    grid.setColCount(3);
    // The heading row and one empty row to type into.
    grid.setRowCount(2);
    grid.setNaglowek({QStringLiteral("t    L.p."), QStringLiteral("t    Stara nazwa warstwy"),
                      QStringLiteral("t    Nowa nazwa warstwy")});
    OvGrid1->setRowIndexDisplay(true);
    OvGrid1->setFixedCols(1);
    OvGrid1->setRowCountChanging(true);
    OvGrid1->setEditing(true);
    grid.setColWidth(0, 25);
    grid.setColWidth(1, 183);
    grid.setColWidth(2, 173);
    OvGrid1->setMinimumSize(420, 300);

    const auto toolButton = [this](const char* name, const QString& hint, QStyle::StandardPixmap icon) {
        auto* button = new QToolButton;
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(hint);
        button->setIcon(style()->standardIcon(icon));
        return button;
    };
    ToolbarButton973 = toolButton("ToolbarButton973", QStringLiteral("Wczytaj tabelkę z pliku..."),
                                  QStyle::SP_DialogOpenButton);
    ToolbarButton974 = toolButton("ToolbarButton974", QStringLiteral("Zapisz tabelkę do pliku..."),
                                  QStyle::SP_DialogSaveButton);
    connect(ToolbarButton973, &QToolButton::clicked, this, &TLayerCvtFrm::ToolbarButton973Click);
    connect(ToolbarButton974, &QToolButton::clicked, this, &TLayerCvtFrm::ToolbarButton974Click);
    auto* tools = new QHBoxLayout;
    tools->addWidget(ToolbarButton973);
    tools->addWidget(ToolbarButton974);
    tools->addStretch();

    BitBtn1 = new QPushButton(QStringLiteral("OK"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Anuluj"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        // Only this button sets the flag; Anuluj and closing the window leave it false.
        m_accepted = true;
        accept();
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    // The widgets were created without a parent; this layout, installed on the dialog, makes them
    // its children, so the dialog deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(OvGrid1, 1);
    layout->addLayout(buttons);
}

void TLayerCvtFrm::showEvent(QShowEvent* event)
{
    // Cleared at each showing, so an earlier OK can't count for a later one.
    m_accepted = false;
    QDialog::showEvent(event);
}

void TLayerCvtFrm::StartFilling(int column)
{
    m_column = column;
    // Row 0 holds the headings.
    m_nextRow = 1;
    // Room for 1000 names below the headings; a table that is already larger is not cut.
    if (OvGrid1->gridModel().rowCount() < 1001)
        OvGrid1->gridModel().setRowCount(1001);
}

void TLayerCvtFrm::AddLayerName(const QString& name)
{
    TOvGridModel& grid = OvGrid1->gridModel();
    // With 1001 rows the last index is 1000, so name 1001 makes the table grow to 1101 rows first.
    if (m_nextRow >= grid.rowCount())
        grid.setRowCount(grid.rowCount() + 100);
    grid.setCell(m_column, m_nextRow, name);
    m_lastFilled = std::max(m_lastFilled, m_nextRow);
    ++m_nextRow;
}

void TLayerCvtFrm::FinishFilling()
{
    // 40 names leave 41 rows with the headings. Without any names, 2 rows remain, so there is
    // still one to edit.
    OvGrid1->gridModel().setRowCount(std::max(2, m_lastFilled + 1));
}

std::vector<LayerRenameRow> TLayerCvtFrm::Rows() const
{
    const TOvGridModel& grid = OvGrid1->gridModel();
    std::vector<LayerRenameRow> rows;
    // Empty rows are kept: table row r becomes index r - 1, from which the plan gets its row
    // numbers back.
    for (int r = 1; r < grid.rowCount(); ++r)
        rows.push_back({grid.cell(1, r), grid.cell(2, r)});
    return rows;
}

void TLayerCvtFrm::ToolbarButton973Click()
{
    OvGrid1->ImportDlg2(false, true);
}

void TLayerCvtFrm::ToolbarButton974Click()
{
    OvGrid1->ExportDlg(false, false);
}
