/*
 * Checks what the bridge concludes about a CAD from its reported name, version, program path and
 * ProgIDs. The main test runs a table: each row starts the embedded CAD under one identity,
 * attaches with a preferred kind and compares the bridge's global state with the row. Two smaller
 * tests cover the date of the program file and the letter case of the name. The bridge state is
 * global, so the loops put back the kind and drop the host between rows.
 */
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/attach/cadattachment.h"
#include "cadbridge/attach/cadidentity.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "tests/cadbridge/cadfixture.h"

#include <QFile>
#include <QFileInfo>

#include <functional>

using cadhost::AcadIdentity;

namespace {

// The escape character, code 27, which some rows expect as the cancel prefix in place of the typed
// ^C^C.
const QString kEsc = QString(QChar(27));

// Takes the identity by value and changes the copy, so a row can start from a ready personality
// and differ only in what the program says of itself. Without a fullName the program path of that
// personality stays, which matters where the path helps to tell programs apart.
AcadIdentity named(AcadIdentity identity, const char* name, const char* version,
                   const char* fullName = nullptr)
{
    identity.name = QString::fromUtf8(name);
    identity.version = QString::fromUtf8(version);
    if (fullName)
        identity.fullName = QString::fromUtf8(fullName);
    return identity;
}

// Replaces the whole list, so the CAD is registered under the given ProgIDs alone and not also
// under those of the personality it started from.
AcadIdentity withProgIds(AcadIdentity identity, QStringList progIds)
{
    identity.progIds = std::move(progIds);
    return identity;
}

} // namespace

class CadIdentity : public CadBridgeTest
{
protected:
    // Writes every project file that a row below expects. All of them are present at once, so a
    // row also checks that the right one is chosen among the others, not merely that one was
    // found.
    CadIdentity()
    {
        for (const char* project :
             {"Vekto_1_2.dvb", "Vekto_1_Brics11_2.dvb", "Vekto_1_Brics12_2.dvb", "Vekto_1_5.zvb",
              "Vekto_1_3.vbi", "Vekto_1_gstar2012_3.vbi", "Vekto_1_proge.vbi",
              "Vekto_1_proge2013_2.vbi"})
            writeSupportFile(QString::fromLatin1(project));
    }
};

// Runs each row through a full attachment and then reads the globals it left. A row fixes the
// whole result together, because the kind, sub-version, prefix and project follow from the same
// identity and a changed rule can shift several of them.
TEST_F(CadIdentity, WhatTheProgramSaysOfItselfGivesKindSubVersionNamePrefixAndProject)
{
    struct Case
    {
        const char* name;
        // The kind asked for, which the attachment may replace: a ZwCAD reporting 19.05 is asked
        // for as Icad and ends as Acad.
        int kind;
        // A function, so that the identity is built only when its row runs and the table itself
        // holds no hosts or identities.
        std::function<AcadIdentity()> identity;
        int expectedKind;
        int subVersion;
        const char* cadName;
        QString prefix;
        const char* project; // "" none, and then no VBA
        bool sendCommandOnly;
        bool rastersAsDxf;
    };
    const QString command = "(command)\r";
    const QString ctrlC = "^C^C";
    // Neighbouring rows mark where a rule changes. AutoCAD 19 expects the "(command)" prefix and
    // 23 does not; BricsCAD 12 has its own VBA project and 20 has a sub-version instead; GstarCAD
    // 7.0 cancels with ^C^C and 8.0 with the escape character. When a rule is changed, the rows on
    // both sides of its limit should be checked.
    const std::vector<Case> cases = {
        {"AutoCAD 2013", CadKind::Acad, [] { return AcadIdentity::autoCad(19); }, CadKind::Acad, 0,
         "AutoCAD", command, "Vekto_1_2.dvb", false, true},
        {"AutoCAD 2019", CadKind::Acad, [] { return AcadIdentity::autoCad(23); }, CadKind::Acad, 0,
         "AutoCAD", "", "Vekto_1_2.dvb", false, true},
        {"AutoCAD LT", CadKind::Acad,
         [] { return named(AcadIdentity::autoCad(19), "AutoCAD LT 2013", "19.0s (LMS Tech)"); },
         CadKind::Acad, CadSubVersion::AcadLt, "AutoCAD", command, "Vekto_1_2.dvb", false, true},
        {"BricsCAD V12", CadKind::Acad, [] { return AcadIdentity::bricsCad(12); }, CadKind::Acad, 0,
         "Bricscad", command, "Vekto_1_Brics12_2.dvb", false, true},
        {"BricsCAD V20", CadKind::Acad, [] { return AcadIdentity::bricsCad(20); }, CadKind::Acad,
         CadSubVersion::Bricscad17, "Bricscad", "", "", false, true},
        {"ZwCAD+ as an AutoCAD", CadKind::Acad,
         [] {
             return withProgIds(named(AcadIdentity::zwCad(2015), "ZwCAD+ 2015", "19.0"),
                                {"ZwCAD+.Application"});
         },
         CadKind::Acad, 0, "ZwCAD+", command, "", false, true},
        {"ZwCAD 2009", CadKind::Icad, [] { return AcadIdentity::zwCad(2009); }, CadKind::Icad,
         CadSubVersion::ZwCad2009, "ZwCAD", ctrlC, "", false, true},
        {"ZwCAD 2010", CadKind::Icad, [] { return AcadIdentity::zwCad(2010); }, CadKind::Icad,
         CadSubVersion::ZwCad2010, "ZwCAD", ctrlC, "Vekto_1_5.zvb", false, false},
        {"ZwCAD 2008", CadKind::Icad, [] { return AcadIdentity::zwCad(2008); }, CadKind::Icad,
         CadSubVersion::ZwCad2008, "ZwCAD", ctrlC, "", false, false},
        {"ZwCAD 19. leaves the family", CadKind::Icad,
         [] { return named(AcadIdentity::zwCad(2019), "ZWCAD+", "19.05"); }, CadKind::Acad, 0,
         "ZwCAD+", kEsc, "", false, true},
        {"ZwCAD 2020", CadKind::Icad, [] { return AcadIdentity::zwCad(2020); }, CadKind::Icad,
         CadSubVersion::ZwCad2017, "ZwCAD", kEsc, "", false, true},
        {"GstarCAD 2010", CadKind::Icad,
         [] { return named(AcadIdentity::gstarCad(2010), "GstarCAD", "7.0"); }, CadKind::Icad,
         CadSubVersion::GstarCad2010, "GstarCAD", ctrlC, "Vekto_1_3.vbi", false, true},
        {"GstarCAD 2012", CadKind::Icad, [] { return AcadIdentity::gstarCad(2012); }, CadKind::Icad,
         CadSubVersion::GstarCad2012, "GstarCAD", ctrlC, "Vekto_1_gstar2012_3.vbi", false, true},
        {"GstarCAD 8", CadKind::Icad,
         [] {
             return named(AcadIdentity::gstarCad(2012), "GstarCAD", "8.0",
                          "C:\\Program Files\\Gstarsoft\\GstarCAD8\\gcad.exe");
         },
         CadKind::Icad, 0, "GStarCAD", kEsc, "", false, true},
        {"progeCAD 2010", CadKind::Icad, [] { return AcadIdentity::progeCad(2010); }, CadKind::Icad,
         CadSubVersion::ProgeCad2010, "progeCAD", ctrlC, "Vekto_1_proge.vbi", false, true},
        {"progeCAD 2018", CadKind::Icad, [] { return AcadIdentity::progeCad(2018); }, CadKind::Icad,
         CadSubVersion::ProgeCad2017, "progeCAD", ctrlC, "", false, true},
        {"INTERsoft IntelliCAD 10", CadKind::Icad,
         [] {
             return named(AcadIdentity::intelliCad(), "IntelliCAD", "10.1",
                          "C:\\Program Files\\INTERsoft IntelliCAD\\icad.exe");
         },
         CadKind::Icad, CadSubVersion::IntersoftIcad, "IntelliCAD", ctrlC, "", true, true},
        {"nanoCAD", CadKind::Icad,
         [] {
             return named(AcadIdentity::intelliCad(), "nanoCAD", "5.0",
                          "C:\\Program Files\\Nanosoft\\nanoCAD\\nCad.exe");
         },
         CadKind::Icad, CadSubVersion::NanoCad, "IntelliCAD", ctrlC, "", false, true},
        {"Ares", CadKind::Icad,
         [] {
             return withProgIds(named(AcadIdentity::intelliCad(), "ARES Commander", "2018"),
                                {"PCAD_AC_X.AcadApplication"});
         },
         CadKind::Icad, 0, "Ares", "", "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAcad(c.identity());

        attachAs(c.kind);

        EXPECT_TRUE(vkConnected);
        EXPECT_EQ(vkCadKind, c.expectedKind);
        EXPECT_EQ(vkCadSubVersion, c.subVersion);
        EXPECT_EQ(vkCadName, QString::fromUtf8(c.cadName));
        EXPECT_EQ(vkCancelPrefix, c.prefix);
        // Only the file name is compared, because the folder in front of it lies in the sandbox.
        EXPECT_EQ(QFileInfo(vkVbaProject).fileName(), QString::fromUtf8(c.project));
        // VBA macros are expected exactly when the row names a project.
        EXPECT_EQ(vkUseVbaMacro, *c.project != 0);
        EXPECT_EQ(vkIcadSendCommand, c.sendCommandOnly);
        EXPECT_EQ(icadUseDXF, c.rastersAsDxf);
        // Runs after the checks above because it opens a link again, this time starting from the
        // kind the attachment settled on, which can differ from the row's first kind.
        EXPECT_GT(vkConnectCadAutomation(), 0) << "the CAD is found again by its new kind";
        vkDisconnect();
        // The kind and sub-version are globals that outlive the host; left as they are, they would
        // carry one row's result into the next.
        vkCadKind = CadKind::None;
        vkCadSubVersion = CadSubVersion::None;
        // startAcad builds the new host before its assignment destroys the old one, so without
        // this reset two hosts would exist at the same time.
        acad.reset();
    }
}

// The two dates lie close around the change: 29 February 2016 expects false and 2 March 2016
// expects true. The identity is otherwise the same in both rounds, so only the file's date can
// make the difference.
TEST_F(CadIdentity, AnIntelliCadProgramBuiltAfterMarch2016TakesCommandsOnlyBySendCommand)
{
    for (const auto& [date, sendCommandOnly] :
         {std::pair{QDateTime(QDate(2016, 2, 29), QTime(12, 0)), false},
          std::pair{QDateTime(QDate(2016, 3, 2), QTime(12, 0)), true}}) {
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        // A real file is needed here, since the date under test is the modification time of the
        // program that the identity names.
        const QString program = sandbox.writeFile("programs/icad.exe", "program");
        QFile file(program);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Qt sets a file time only on an open file, so this comes between open and close.
        ASSERT_TRUE(file.setFileTime(date, QFileDevice::FileModificationTime));
        file.close();
        cadhost::AcadIdentity identity = AcadIdentity::intelliCad();
        identity.fullName = program;
        startAcad(identity);

        attachAs(CadKind::Icad);

        EXPECT_EQ(vkIcadSendCommand, sendCommandOnly);
        vkCadKind = CadKind::None;
        acad.reset();
    }
}

// Calls the name rule directly, with no CAD started, so the version, path and ProgIDs play no part
// in the result.
TEST_F(CadIdentity, TheRulesReadTheNameOfAnyCase)
{
    struct Case
    {
        const char* name;
        const char* cadName;
        int subVersion;
    };
    for (const Case& c : {Case{"BRICSCAD", "Bricscad", 0}, Case{"zwcad+ 2014", "ZwCAD+", 0},
                          Case{"ZwCad 2012", "ZwCAD", 0},
                          Case{"AutoCAD LT 2015", "AutoCAD", CadSubVersion::AcadLt}}) {
        // Both globals are put back before each name, or a result of the former row could pass for
        // this one. "AutoCAD LT 2015" keeps the name it starts with, so there the sub-version is
        // what shows that the rule was applied.
        vkCadName = "AutoCAD";
        vkCadSubVersion = 0;
        vkRefineAcadIdentityByName(QString::fromUtf8(c.name));
        EXPECT_EQ(vkCadName, QString::fromUtf8(c.cadName)) << c.name;
        EXPECT_EQ(vkCadSubVersion, c.subVersion) << c.name;
    }
}
