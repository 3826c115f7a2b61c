#pragma once

#include <QDialog>

#include <vector>

class TOvGrid;
class QPushButton;
class QToolButton;
struct LayerRenameRow;

// "Konwersja warstw": the table of old and new layer names the drawing's layers are renamed by.
// The program may fill it from the definitions; the person edits, loads or saves it. Made for
// one use.
class TLayerCvtFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TLayerCvtFrm(QWidget* parent = nullptr);

    // Filling from the definitions: the column (1 old names, 2 new ones) and the next row.
    void StartFilling(int column);
    void AddLayerName(const QString& name); // grows the table by 100 rows when full
    void FinishFilling();                  // cuts the table after the last filled row

    // The rows as the person left them (row numbers left out).
    std::vector<LayerRenameRow> Rows() const;
    bool Accepted() const { return m_accepted; }

    void ToolbarButton973Click(); // "Wczytaj tabelkę z pliku..."
    void ToolbarButton974Click(); // "Zapisz tabelkę do pliku..."

    TOvGrid* OvGrid1;
    QToolButton* ToolbarButton973;
    QToolButton* ToolbarButton974;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_accepted = false;
    int m_column = 1;
    int m_nextRow = 1;
    int m_lastFilled = 0;
};
