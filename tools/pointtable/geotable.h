#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class TOvGrid;

// Where the points of a TGeoTable are. Only a grid and a memory list hold points; the other
// kinds have no reader and behave as empty tables.
enum class TGeoTableType { gttFile, gttOvGrid, gttDB, gttBinFile, gttBinFileGNSS, gttMemory };

// A point of a memory table.
struct TGeoPointGNSS
{
    int Index = 0; // 1-based place at which it was added
    QString Number; // at most 20 characters
    QString Code;   // at most 10 characters
    double X = 0.0;
    double Y = 0.0;
    double H = 0.0;
};

// Uniform access to a table of survey points (number, code, X, Y, H), whatever holds them: a
// string grid (columns found by their titles) or a list in memory. A walk is First, then
// GetPoint(CurrentIndex()) while Next is true.
class TGeoTable : public QObject
{
    Q_OBJECT
public:
    static constexpr int NumberLength = 20;

    explicit TGeoTable(QObject* owner = nullptr);
    ~TGeoTable() override;

    QString FilePath; // kept only
    TGeoTableType GeoTableType = TGeoTableType::gttFile;

    // The grid of gttOvGrid; the table forgets it when the grid is destroyed.
    TOvGrid* OvGrid() const { return m_grid; }
    void setOvGrid(TOvGrid* grid);

    // Points in the table: -1 while it is not active; the grid's rows below the header; the
    // list's length; -1 for the kinds without points.
    int Count() const;
    bool Active() const { return m_active; }
    // Opens or closes the table; the database and binary-file kinds stay as they are.
    void SetActive(bool value);

    // The point of a row (1-based): 1 and its values, or 0 for a row outside 1..Count. X, Y and
    // H that the row leaves empty are MissingValue; Number and Code then empty.
    int GetPoint(int row, QString& number, double& h, double& y, double& x, QString& code) const;
    // Adds a point with a number to an active table. A grid takes it into the row with the same
    // number or else into its first empty row (added when needed); a memory table appends it,
    // the number cut to NumberLength characters and the code to 10. False when nothing was
    // added; `numberCut` tells when a memory table had to cut the number.
    bool AddPoint(const QString& number, const QString& code, double x, double y, double h,
                  bool* numberCut = nullptr);

    void First() { m_current = 1; }
    bool Next();
    int CurrentIndex() const { return m_current; }
    // The grid row written last.
    int LastRow() const { return m_lastRow; }

    // Reads a point file through the point-base link, each point added with AddPoint; 1 when
    // the link is there (the file may still have held nothing), else 0. Numbers cut to fit a
    // memory table are reported to the user: two points may then share one number.
    int LoadFromPointBase(const QString& fileName);

    const std::vector<TGeoPointGNSS>& Points() const { return m_points; }

private:
    struct GridColumns
    {
        int number = -1, x = -1, y = -1, h = -1, code = -1;
    };
    GridColumns gridColumns() const;
    bool addToGrid(const QString& number, const QString& code, double x, double y, double h);
    // The first grid row holding the number; -1 when none.
    int rowOfNumber(int numberColumn, const QString& number);

    QPointer<TOvGrid> m_grid;
    // The rows of the grid's numbers, so that adding many points is not a search each; made
    // again after anyone but this table changes the grid.
    QHash<QString, int> m_rowOfNumber;
    bool m_rowsKnown = false;
    bool m_writing = false;
    bool m_active = false;
    int m_current = 0;
    int m_lastRow = 0;
    std::vector<TGeoPointGNSS> m_points;
};
