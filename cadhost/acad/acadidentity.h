#pragma once

#include <QString>
#include <QStringList>

namespace cadhost {

// Who the embedded CAD says it is in its AutoCAD-family personality: what a program reads to
// tell the members of the family apart. The presets are starting points; every field can be
// set (a test of a quirk changes the one it needs).
struct AcadIdentity
{
    QString name;            // Application.Name: "AutoCAD", "BricsCAD", "ZWCAD", ...
    QString version;         // Application.Version and ACADVER: "23.0s (LMS Tech)"
    QString path;            // Application.Path: the program's folder
    QString fullName;        // Application.FullName: the program file
    QString title;           // the main window's title before " - [<drawing>]"
    QString windowClass;     // the main window's class
    QStringList progIds;     // answered as running object and as class
    QStringList ddeServices; // DDE services, each with the topic "SYSTEM"
    int indexBase = 0;       // of collection items and of vertex indexes (Coordinate)
    int localeId = 1045;     // Application.LocaleId: the CAD speaks Polish

    // AutoCAD of a release (23 = 2019): ProgIDs "AutoCAD.Application" and
    // "AutoCAD.Application.<release>", DDE service "AutoCAD.R<release>.DDE".
    static AcadIdentity autoCad(int release = 23);
    static AcadIdentity bricsCad(int version = 20);
    // The IntelliCAD-based programs (the CAD kind 21 of a program): items counted from 1
    // except GstarCAD, each with its own ProgID and window class.
    static AcadIdentity zwCad(int year = 2020);
    static AcadIdentity gstarCad(int year = 2012);
    static AcadIdentity progeCad(int year = 2018);
    static AcadIdentity intelliCad();
};

} // namespace cadhost
