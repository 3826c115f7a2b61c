/*
 * Builds the preset identities of the CAD family, one function for each program, most of them from
 * a release, version or year number that is worked into the texts. Each function starts from a
 * default AcadIdentity and sets what differs, so a field it leaves alone keeps the struct's
 * default: indexBase 0, localeId 1045, no DDE services. The functions share no state, and the
 * result is a plain value that a caller can change before giving it to AcadHost.
 */
#include "cadhost/acad/acadidentity.h"

namespace cadhost {

AcadIdentity AcadIdentity::autoCad(int release)
{
    AcadIdentity id;
    id.name = QStringLiteral("AutoCAD");
    id.version = QStringLiteral("%1.0s (LMS Tech)").arg(release);
    id.path = QStringLiteral("C:\\Program Files\\Autodesk\\AutoCAD");
    // Joined from path once, here; a caller that changes path afterwards must set fullName as
    // well.
    id.fullName = id.path + QStringLiteral("\\acad.exe");
    id.title = QStringLiteral("Autodesk AutoCAD");
    id.windowClass = QStringLiteral("AutoCADMainFrame");
    id.progIds = QStringList{QStringLiteral("AutoCAD.Application"),
                             QStringLiteral("AutoCAD.Application.%1").arg(release)};
    id.ddeServices = QStringList{QStringLiteral("AutoCAD.R%1.DDE").arg(release)};
    return id;
}

AcadIdentity AcadIdentity::bricsCad(int version)
{
    AcadIdentity id;
    id.name = QStringLiteral("BricsCAD");
    // Version 20 gives "20.2.08 (x64)" here and a second ProgID that ends in ".20.0".
    id.version = QStringLiteral("%1.2.08 (x64)").arg(version);
    id.path = QStringLiteral("C:\\Program Files\\Bricsys\\BricsCAD V%1 en_US").arg(version);
    id.fullName = id.path + QStringLiteral("\\bricscad.exe");
    id.title = QStringLiteral("BricsCAD");
    id.windowClass = QStringLiteral("BricscadMainWindow");
    id.progIds = QStringList{QStringLiteral("BricscadApp.AcadApplication"),
                             QStringLiteral("BricscadApp.AcadApplication.%1.0").arg(version)};
    return id;
}

AcadIdentity AcadIdentity::zwCad(int year)
{
    AcadIdentity id;
    id.name = QStringLiteral("ZWCAD");
    id.version = QStringLiteral("%1.00").arg(year);
    id.path = QStringLiteral("C:\\Program Files\\ZWSOFT\\ZWCAD %1").arg(year);
    id.fullName = id.path + QStringLiteral("\\ZWCAD.exe");
    id.title = QStringLiteral("ZWCAD %1").arg(year);
    id.windowClass = QStringLiteral("ZwCADApplicationWindow");
    id.progIds = QStringList{QStringLiteral("ZWCAD.Application"),
                             QStringLiteral("ZWCAD.Application.%1").arg(year)};
    id.indexBase = 1;
    return id;
}

AcadIdentity AcadIdentity::gstarCad(int year)
{
    AcadIdentity id;
    id.name = QStringLiteral("GstarCAD");
    // Fixed text: the year reaches only the path and the title. indexBase is left at 0, unlike in
    // the other presets with this window class.
    id.version = QStringLiteral("12.0");
    id.path = QStringLiteral("C:\\Program Files\\Gstarsoft\\GstarCAD %1").arg(year);
    id.fullName = id.path + QStringLiteral("\\gcad.exe");
    id.title = QStringLiteral("GstarCAD %1").arg(year);
    id.windowClass = QStringLiteral("IntelliCADApplicationWindow");
    id.progIds = QStringList{QStringLiteral("Gcad.Application")};
    return id;
}

AcadIdentity AcadIdentity::progeCad(int year)
{
    AcadIdentity id;
    id.name = QStringLiteral("progeCAD");
    // The version takes the last two digits of the year, so 2018 gives "18.0", while path and
    // title keep 2018. A year such as 2005 gives "5.0", without a leading zero.
    id.version = QStringLiteral("%1.0").arg(year % 100);
    id.path = QStringLiteral("C:\\Program Files\\progeCAD %1 Professional").arg(year);
    id.fullName = id.path + QStringLiteral("\\icad.exe");
    id.title = QStringLiteral("progeCAD %1 Professional").arg(year);
    id.windowClass = QStringLiteral("IntelliCADApplicationWindow");
    id.progIds = QStringList{QStringLiteral("ICAD.Application")};
    id.indexBase = 1;
    return id;
}

AcadIdentity AcadIdentity::intelliCad()
{
    AcadIdentity id;
    id.name = QStringLiteral("IntelliCAD");
    id.version = QStringLiteral("10.1");
    id.path = QStringLiteral("C:\\Program Files\\IntelliCAD");
    id.fullName = id.path + QStringLiteral("\\icad.exe");
    id.title = QStringLiteral("IntelliCAD");
    id.windowClass = QStringLiteral("IntelliCADApplicationWindow");
    // The same ProgID and window class as progeCad, so only the texts, such as name and title,
    // tell the two apart.
    id.progIds = QStringList{QStringLiteral("ICAD.Application")};
    id.indexBase = 1;
    return id;
}

} // namespace cadhost
