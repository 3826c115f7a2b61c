/*
 * Maps the name and version a CAD reports to the global identity: program name, sub-version,
 * cancel prefix and command route. The AutoCAD-family rules and the IntelliCAD-family rules are
 * separate entry points, the latter passing on to helpers for three program families. The results
 * build on one another: the VBA project for the AutoCAD family depends on vkCadName, so the name
 * has to be refined first. Values that no rule touches keep what they held before.
 */
#include "cadbridge/attach/cadidentity.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "common/numbers.h"

namespace {

// The comparison is case-sensitive, so the parts must be written as the program reports them.
bool containsAny(const QString& text, std::initializer_list<const char*> parts)
{
    for (const char* part : parts)
        if (text.contains(QLatin1String(part)))
            return true;
    return false;
}

void refineZwCad(const IcadSelfDescription& self)
{
    const QString& version = self.version;
    vkCadName = QStringLiteral("ZwCAD");
    vkIcadSendCommand = false;
    if (version.contains(QLatin1String("2007."))) {
        vkCadSubVersion = CadSubVersion::ZwCad2007;
    } else if (version.contains(QLatin1String("2008."))) {
        vkCadSubVersion = CadSubVersion::ZwCad2008;
    } else if (version.contains(QLatin1String("2009."))) {
        vkCadSubVersion = CadSubVersion::ZwCad2009;
        // Of the versions told apart here, this one alone changes the index base.
        vkIndexBase = 0;
    } else if (containsAny(version, {"2010.", "2011.", "2012.", "2015."})) {
        vkCadSubVersion = CadSubVersion::ZwCad2010;
    }
    if (version.startsWith(QLatin1String("18.")) || version.startsWith(QLatin1String("19."))) {
        // ZwCAD+ speaks as an AutoCAD.
        vkCadName = QStringLiteral("ZwCAD+");
        // The change of kind is also the signal to vkRefineIcadIdentity to stop, so that no
        // further IntelliCAD rule is applied.
        vkCadKind = CadKind::Acad;
        vkCancelPrefix = kEscapePrefix;
    } else if (version.contains(QLatin1String("2017")) || StrToFloatDot(version) > 2017) {
        // The text "2017" matches directly; "2018.1" does not contain it but passes the numeric
        // test as 2018.1 > 2017. Both count as the 2017 sub-version.
        vkCancelPrefix = kEscapePrefix;
        icadUseDXF = true;
        vkCadSubVersion = CadSubVersion::ZwCad2017;
    }
}

void refineGstarCad(const IcadSelfDescription& self)
{
    const QString& name = self.name;
    const QString& version = self.version;
    vkIcadSendCommand = false;
    vkCadName = QStringLiteral("GstarCAD");
    if (version.startsWith(QLatin1String("7.")) || version.startsWith(QLatin1String("12."))) {
        // The version number alone does not give the year, so the year is looked for in the name;
        // with no match the sub-version stays as it was.
        if (containsAny(name, {"2010", "2011"}))
            vkCadSubVersion = CadSubVersion::GstarCad2010;
        else if (name.contains(QLatin1String("2012")))
            vkCadSubVersion = CadSubVersion::GstarCad2012;
    }
    if (name.contains(QLatin1String("GSTARCAD8")) ||
        (name.contains(QLatin1String("201")) && version.startsWith(QLatin1String("3.")))) {
        // Reached by the name GSTARCAD8, or by a "201" in the name with a version starting "3.",
        // such as a 2015 with "3.1". The spelling of the name differs from the one set above,
        // which matters to case-sensitive comparisons.
        vkCancelPrefix = kEscapePrefix;
        vkCadName = QStringLiteral("GStarCAD");
    }
}

void refineProgeCad(const IcadSelfDescription& self)
{
    const QString& name = self.name;
    vkCadName = QStringLiteral("progeCAD");
    if (containsAny(name, {"2010", "2011"})) {
        vkCadSubVersion = CadSubVersion::ProgeCad2010;
    } else if (name.contains(QLatin1String("2013"))) {
        vkCadSubVersion = CadSubVersion::ProgeCad2013;
    } else if (containsAny(name, {"2017", "2018"})) {
        vkCadSubVersion = CadSubVersion::ProgeCad2017;
        // The 2017 and 2018 programs are the ones that switch SendCommand off here; for the older
        // ones the flag keeps its value.
        vkIcadSendCommand = false;
    }
}

} // namespace

void vkRefineAcadIdentityByName(const QString& applicationName)
{
    // Lowered once, so the patterns below must be in lower case. The tests run in sequence and a
    // later match overwrites the name set by an earlier one.
    const QString name = applicationName.toLower();
    if (name.contains(QLatin1String("bricscad")))
        vkCadName = QStringLiteral("Bricscad");
    if (name.contains(QLatin1String("autocad lt")))
        vkCadSubVersion = CadSubVersion::AcadLt;
    // The name with the plus sign also contains "zwcad", so it has to be tested first.
    if (name.contains(QLatin1String("zwcad+")))
        vkCadName = QStringLiteral("ZwCAD+");
    else if (name.contains(QLatin1String("zwcad")))
        vkCadName = QStringLiteral("ZwCAD");
}

QString vkAcadVbaProjectName(bool is64Bit, const QString& applicationPath)
{
    // Relies on the exact spelling set by vkRefineAcadIdentityByName. BricsCAD is decided by the
    // version in its path, and the bitness plays no part for it.
    if (vkCadName == QLatin1String("Bricscad")) {
        if (applicationPath.contains(QLatin1String("V11")))
            return QStringLiteral("Vekto_1_Brics11_2.dvb");
        if (applicationPath.contains(QLatin1String("V12")))
            return QStringLiteral("Vekto_1_Brics12_2.dvb");
        return {};
    }
    if (vkCadName == QLatin1String("ZwCAD+") || is64Bit)
        return {};
    return QStringLiteral("Vekto_1_2.dvb");
}

void vkRefineBricscadVersion(const QString& versionText)
{
    // Four characters keep the major number and the first decimal: "17.2.03" is cut to "17.2",
    // which is at least 17.
    if (StrToFloatDot(versionText.left(4)) >= 17)
        vkCadSubVersion = CadSubVersion::Bricscad17;
}

void vkRefineIcadIdentity(const IcadSelfDescription& self)
{
    // Ares is known by the name set earlier, not by what it reports, and the rules below are
    // skipped so they cannot undo these values.
    if (vkCadName == QLatin1String("Ares")) {
        vkCancelPrefix.clear();
        vkIcadSendCommand = true;
        return;
    }
    const QString& name = self.name;
    if (name.contains(QLatin1String("ZWCAD"))) {
        refineZwCad(self);
        if (vkCadKind != CadKind::Icad)
            return; // ZwCAD+ is no longer of the family
    }
    // From here on the tests are independent, not alternatives: if a name matches several, the
    // last one decides the values they share.
    if (name.contains(QLatin1String("GSTAR")))
        refineGstarCad(self);
    if (name.contains(QLatin1String("PROGECAD")))
        refineProgeCad(self);
    // The sub-version is set for any version, the command route just for a version text containing
    // "10.".
    if (name.contains(QLatin1String("INTERSOFT"))) {
        if (self.version.contains(QLatin1String("10.")))
            vkIcadSendCommand = true;
        vkCadSubVersion = CadSubVersion::IntersoftIcad;
    }
    if (name.contains(QLatin1String("CAD")) && name.contains(QLatin1String("NANO"))) {
        vkIcadSendCommand = false;
        vkCadSubVersion = CadSubVersion::NanoCad;
    }
}

bool vkIcadProgramTakesSendCommand(const QDateTime& programFileDate)
{
    // The comparison is strict and in local time: a file dated exactly midnight on 1 March 2016
    // still gives false.
    return programFileDate > QDateTime(QDate(2016, 3, 1), QTime(0, 0));
}

QString vkIcadVbaProjectName(int subVersion)
{
    // Sub-versions with no case, ZwCad2017 or NanoCad for example, end in the empty name.
    switch (subVersion) {
    case CadSubVersion::ZwCad2010: return QStringLiteral("Vekto_1_5.zvb");
    case CadSubVersion::GstarCad2010: return QStringLiteral("Vekto_1_3.vbi");
    case CadSubVersion::GstarCad2012: return QStringLiteral("Vekto_1_gstar2012_3.vbi");
    case CadSubVersion::ProgeCad2010: return QStringLiteral("Vekto_1_proge.vbi");
    case CadSubVersion::ProgeCad2013: return QStringLiteral("Vekto_1_proge2013_2.vbi");
    default: return {};
    }
}
