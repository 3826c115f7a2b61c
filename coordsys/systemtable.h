#pragma once

#include <QString>

#include <functional>
#include <optional>

// The table of coordinate systems, "proj.txt": one system a line, fields split as the program's
// tokenizer splits them (blanks, tabs, "|"; double quotes group): name, lower X, lower Y, upper
// X, upper Y (X the northing, Y the easting) and the system's code, an EPSG number. A line whose
// first field is empty or begins with "#" is a comment.
struct ProjLine
{
    QString name;
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;
    QString code;

    // Strictly inside: a point on a limit belongs to neither neighbour.
    bool contains(double x, double y) const { return minX < x && x < maxX && minY < y && y < maxY; }
};

// One line of the table; nothing for a comment. Missing fields are empty, missing numbers 0.
std::optional<ProjLine> ParseProjLine(const QString& line);
// The first line of the table's text that is no comment and matches.
std::optional<ProjLine> FirstProjLine(const QString& text,
                                      const std::function<bool(const ProjLine&)>& match);

// The fixed pair that needs no table.
inline const QString kGoogleProjectionName = QStringLiteral("Google Projection");
inline const QString kGoogleProjectionCode = QStringLiteral("900913");

// The table as the program finds it: the first folder holding "proj.txt" of the user's
// application data ("Ovra/Common/Transf"), the application data of all users (the same), the
// program's folder's "Transf" and the program's folder itself. The folder is kept once found;
// every look-up reads the file anew from its start.
class CoordinateSystemTable
{
public:
    // True when the folder is known or found now; otherwise an error message and false, and the
    // next call searches again.
    bool FindProjFile();
    const QString& ProjFolder() const { return m_folder; }

    // The name of the first system whose box holds the point; empty when none does.
    QString SystemNameAtPoint(double x, double y);
    // The name of the first system of the code, case-sensitive; empty when none has it.
    QString SystemNameFromCode(const QString& code);
    // The code of the first system of the name; empty when there is none.
    QString SystemCodeFromName(const QString& name);

    // The program's table, its folder kept for the rest of the run.
    static CoordinateSystemTable& shared();

private:
    std::optional<ProjLine> firstLine(const std::function<bool(const ProjLine&)>& match);

    QString m_folder;
};

// The look-ups of the program's table.
QString SystemNameAtPoint(double x, double y);
QString SystemNameFromCode(const QString& code);
QString SystemCodeFromName(const QString& name);
