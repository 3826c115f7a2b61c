// The sample's building, tree and parcel boundary drawn from the catalogue in each MicroStation
// as a person does it, then read back by what reads the drawing: the GML export (checked by
// xmllint and GDAL), "Powierzchnie działek" and "Informacja o elemencie". V7 names its levels
// by number only; V8 and CONNECT by the sample's names.

#include "tests/mainwindow/mainwindowfixture.h"

#include "app/embeddedcad.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/window/ustnwindow.h"
#include "exchange/gml/gmlexportfrm.h"
#include "platform/codepage.h"
#include "tests/cadbridge/windowscript.h"
#include "tests/exchange/gmltestsupport.h"
#include "tests/support/picture.h"
#include "tools/areas/areasfrm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>

namespace {

enum class SampleUstn { V7, V8, Connect };

std::string SampleUstnName(const ::testing::TestParamInfo<SampleUstn>& info)
{
    switch (info.param) {
    case SampleUstn::V7: return "V7";
    case SampleUstn::V8: return "V8";
    case SampleUstn::Connect: return "Connect";
    }
    return "Unknown";
}

class UstnSampleRoadTest : public MainWindowTest, public ::testing::WithParamInterface<SampleUstn>
{
protected:
    bool v7() const { return GetParam() == SampleUstn::V7; }

    // The CAD as the program's start finds it, and the program beside it with the sample.
    TVelmarFrm& start()
    {
        QStringList arguments;
        switch (GetParam()) {
        case SampleUstn::V7:
            startUstn(cadhost::UstnIdentity::v7());
            arguments = {"USTN7"};
            break;
        case SampleUstn::V8:
            startUstn(cadhost::UstnIdentity::v8());
            arguments = {"/cad:2"};
            break;
        case SampleUstn::Connect:
            startUstn(cadhost::UstnIdentity::connect());
            arguments = {"/cad:2"};
            break;
        }
        OpenUsersDesignFile(*ustn);
        // The coordinate systems the installed program finds beside itself.
        QFile::copy(QStringLiteral(VELMAR_DATA_DIR "/proj.txt"), sandbox.programFolder() + "/proj.txt");
        TVelmarFrm& frm = makeWindow(arguments, "Mapa zasadnicza 500.cfg");
        frm.FormShow();
        EXPECT_FALSE(frm.program().StartupAborted);
        frm.show();
        ustn->window().show();
        QCoreApplication::processEvents();
        return frm;
    }

    // V7's tools stay on once they placed their element: the person's reset ends them.
    void personEndsTheTool()
    {
        if (v7())
            user.enter();
    }

    // The building's outline, the tree and a closed parcel boundary, each found by the search
    // and clicked in the catalogue with the person's points waiting in the CAD.
    void drawTheSample(TVelmarFrm& frm)
    {
        searchCatalogue(frm, "obrys budynku mieszkalnego");
        user.point({10, 10, 0}).point({30, 10, 0}).point({30, 30, 0}).point({10, 30, 0}).point({10, 10, 0});
        personEndsTheTool();
        clickCatalogueElement(frm, "Obrys budynku mieszkalnego");
        searchCatalogue(frm, "drzewo li");
        user.point({50, 50, 0});
        personEndsTheTool();
        clickCatalogueElement(frm, "Drzewo liściaste");
        searchCatalogue(frm, "ewidencyjnej");
        // Closed on its first point the line ends by itself.
        user.point({0, 100, 0}).point({40, 100, 0}).point({40, 130, 0}).point({0, 130, 0}).point({0, 100, 0});
        personEndsTheTool();
        clickCatalogueElement(frm, "Granica działki ewidencyjnej");
        EXPECT_EQ(user.pending(), 0);
    }

    // "Plik" › "Eksport" › "GML" with every base, the easting first (the drawing lies in no
    // system) and, when asked, the elements without stored attributes; the file written. The
    // message of an export that finds nothing is answered.
    QString exportGml(TVelmarFrm& frm, bool withoutAttributes = true, bool findsNothing = false)
    {
        const QString path = sandbox.root() + "/mapa.gml";
        WindowScript window;
        window.expect("GML_ExportFrm", [withoutAttributes](QDialog& options) {
            auto* box = options.findChild<QCheckBox*>("CheckBoxEksportBezAtrybutow");
            ASSERT_NE(box, nullptr);
            if (box->isChecked() != withoutAttributes)
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
            auto* mathematical = options.findChild<QRadioButton*>("RadioButton2");
            ASSERT_NE(mathematical, nullptr);
            QTest::mouseClick(mathematical, Qt::LeftButton, {}, QPoint(8, mathematical->height() / 2));
            clickButton(options, "BtnOK");
        });
        dialogs.answerFile({path});
        if (findsNothing)
            dialogs.answerMessage(mrOk);
        chooseMenuItem(frm, {"Plik", "Eksport", "GML"});
        EXPECT_TRUE(window.problems().isEmpty()) << window.problems().join('\n').toStdString();
        return path;
    }

    // The CAD refused nothing but the level's number, which V8 and CONNECT are sent before its
    // name and which their design file of named levels has not.
    void expectNoOtherCadErrors()
    {
        QStringList other;
        for (const QString& error : user.errors())
            if (v7() || !error.startsWith(QLatin1String("Nie ma poziomu ")))
                other << error;
        EXPECT_TRUE(other.isEmpty()) << other.join(" | ").toStdString();
    }

    void TearDown() override
    {
        if (HasFailure())
            ADD_FAILURE() << "asked: " << user.prompts().join(" | ").toStdString()
                          << "\nsaid: " << user.messages().join(" | ").toStdString();
        MainWindowTest::TearDown();
    }
};

TEST_P(UstnSampleRoadTest, WhatTheCatalogueDrewReadsBack)
{
    TVelmarFrm& frm = start();
    drawTheSample(frm);

    // The export: the three elements as features. V8 and CONNECT stored each element's code and
    // attributes when they drew it; V7 stores none, so its elements meet the rules by level alone
    // (the last definition of a level wins) and take the template's defaults.
    const QString path = exportGml(frm);
    ASSERT_TRUE(QFile::exists(path)) << frm.StatusBar2->currentMessage().toStdString();
    EXPECT_EQ(XmllintErrors(path), "");
    const QString buildingFeature = v7() ? "EGB_BlokBudynku" : "EGB_Budynek";
    const QString parcelFeature = v7() ? "EGB_ObrebEwidencyjny" : "EGB_DzialkaEwidencyjna";
    const QStringList layers = OgrLayers(path);
    for (const QString& expected :
         {buildingFeature + ": Polygon, 1, (10.000000, 10.000000) - (30.000000, 30.000000)",
          parcelFeature + ": Polygon, 1, (0.000000, 100.000000) - (40.000000, 130.000000)",
          QString("OT_Drzewo: Point, 1, (50.000000, 50.000000) - (50.000000, 50.000000)")})
        EXPECT_TRUE(layers.contains(expected)) << expected.toStdString() << "\n" << layers.join('\n').toStdString();
    QMap<QString, QJsonObject> byName;
    for (const QJsonValue& f : OracleFeatures(path)["features"].toArray())
        byName.insert(f.toObject()["name"].toString().section('}', 1), f.toObject());
    const QJsonObject building = byName.value(buildingFeature);
    EXPECT_NEAR(building["area"].toDouble(), 400, 1e-6);
    EXPECT_NEAR(byName.value(parcelFeature)["area"].toDouble(), 1200, 1e-6);
    const QJsonObject texts = building["texts"].toObject();
    const auto text = [](const QJsonObject& of, const char* name) {
        return of[QLatin1String(name)].toArray().first().toString();
    };
    const QJsonObject tree = byName.value("OT_Drzewo")["texts"].toObject();
    if (v7()) {
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QString xml = QString::fromUtf8(written.readAll());
        EXPECT_TRUE(xml.contains("<egb:rodzajBloku xsi:nil=\"true\" nilReason=\"unknown\"/>"));
        EXPECT_TRUE(xml.contains("<bdz:rodzaj xsi:nil=\"true\" nilReason=\"unknown\"/>"));
    } else {
        EXPECT_EQ(text(texts, "funkcjaOgolna"), "m") << QJsonDocument(building).toJson().toStdString();
        EXPECT_EQ(text(texts, "liczbaKondygnacji"), "1");
        EXPECT_EQ(text(texts, "materialScian"), "other: unknown");
        EXPECT_EQ(text(tree, "rodzaj"), "other: unknown");
    }
    // The end is told where the person sees it.
    const QString end = "Zakończono. Zapisano obiektów: 3, pominięto elementów: 0.";
    if (GetParam() == SampleUstn::V8) {
        EXPECT_EQ(ustn->promptText(), end);
    } else {
        EXPECT_EQ(frm.StatusBar2->currentMessage(), end);
        savePicture(frm, v7() ? "gml-export-end-ustn7" : "gml-export-end-connect");
    }

    // "Eksport" › "EwMapa": each element under its EwMapa layer.
    const QString war = sandbox.root() + "/mapa.war";
    WindowScript ewMapa;
    ewMapa.expect("EwMapa_ExportFrm", [](QDialog& operat) { clickButton(operat, "BtnOK"); });
    dialogs.answerFile({war});
    chooseMenuItem(frm, {"Plik", "Eksport", "EwMapa"});
    EXPECT_TRUE(ewMapa.problems().isEmpty()) << ewMapa.problems().join('\n').toStdString();
    QFile warFile(war);
    ASSERT_TRUE(warFile.open(QIODevice::ReadOnly));
    const QStringList records = platform::fromCp1250(warFile.readAll()).split("\r\n");
    const auto block = [&records](const QString& key) {
        QStringList lines;
        for (qsizetype i = records.indexOf(key) + 1; i > 0 && i < records.size() && !records[i].startsWith("*"); ++i)
            lines << records[i];
        return lines.size();
    };
    EXPECT_EQ(block("BUDYNKI 151"), 4) << records.join('\n').toStdString();
    EXPECT_EQ(block("ROSLINNOSC 249"), 1) << records.join('\n').toStdString();
    EXPECT_EQ(block("DZIALKI 151"), 4) << records.join('\n').toStdString();

    // "Powierzchnie działek" on the boundary's layer, taken from the boundary the person picks.
    AbortProgramLauncher opener;
    platform::ProcessLauncher::setInstance(&opener);
    chooseMenuItem(frm, {"Narzędzia", "Powierzchnie działek"});
    TAreasFrm* areas = frm.areasFrm();
    ASSERT_NE(areas, nullptr);
    user.point({20, 100, 0});
    QTest::mouseClick(areas->ButtonGetLevelLines, Qt::LeftButton);
    EXPECT_EQ(areas->EditLayerLines->text(), v7() ? "4" : "DZIALKI");
    QTest::mouseClick(areas->CheckBoxOnlyWithNumber, Qt::LeftButton, {},
                      QPoint(8, areas->CheckBoxOnlyWithNumber->height() / 2));
    EXPECT_FALSE(areas->CheckBoxOnlyWithNumber->isChecked());
    QTest::mouseClick(areas->Button1, Qt::LeftButton);
    platform::ProcessLauncher::setInstance(nullptr);
    const MessageRequest* warned = dialogs.last<MessageRequest>();
    EXPECT_TRUE(!warned || !warned->text.contains("Brak zgodnych")) << warned->text.toStdString();
    ASSERT_EQ(opener.others.size(), 1) << "the report opened";
    QFile report(opener.others[0].value(1));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly)) << opener.others[0].join(' ').toStdString();
    const QString reported = QString::fromUtf8(report.readAll());
    EXPECT_TRUE(reported.contains("Powierzchnia analityczna: 0.1200 ha")) << reported.toStdString();

    // "Informacja o elemencie" on the building's outline names its definition.
    user.point({20, 10, 0});
    dialogs.answerMessage(mrNo);
    chooseMenuItem(frm, {"Narzędzia", "Informacja o elemencie"});
    const MessageRequest* told = dialogs.last<MessageRequest>();
    ASSERT_NE(told, nullptr);
    EXPECT_TRUE(told->text.contains("Obrys budynku mieszkalnego")) << told->text.toStdString();
    EXPECT_FALSE(told->text.contains("Nie znaleziono pasującej definicji")) << told->text.toStdString();
    EXPECT_TRUE(told->text.contains(v7() ? "warstwa: 5\r" : "warstwa: BUDYNKI\r")) << told->text.toStdString();
    EXPECT_EQ(user.pending(), 0);
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
    expectNoOtherCadErrors();
}

// An export that finds nothing says so, and tells its end where the person sees it: V8 on its
// prompt line, V7 and CONNECT (whose prompt the program cannot fill) on the window's status line.
TEST_P(UstnSampleRoadTest, AnExportOfNothingSaysSo)
{
    TVelmarFrm& frm = start();
    const auto toldTheEnd = [&](const QString& end) {
        const MessageRequest* told = dialogs.last<MessageRequest>();
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->text, "Nic nie zostało wyeksportowane.");
        if (GetParam() == SampleUstn::V8)
            EXPECT_EQ(ustn->promptText(), end);
        else
            EXPECT_EQ(frm.StatusBar2->currentMessage(), end);
    };
    exportGml(frm, false, true);
    toldTheEnd("Brak obiektów do wyeksportowania.");

    // V7 stores no attributes: its building is left out when the export wants them.
    if (v7()) {
        searchCatalogue(frm, "obrys budynku mieszkalnego");
        user.point({10, 10, 0}).point({30, 10, 0}).point({30, 30, 0}).point({10, 30, 0}).point({10, 10, 0});
        personEndsTheTool();
        clickCatalogueElement(frm, "Obrys budynku mieszkalnego");
        exportGml(frm, false, true);
        toldTheEnd("Zakończono. Zapisano obiektów: 0, pominięto elementów: 1.");
    }
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
    expectNoOtherCadErrors();
}

INSTANTIATE_TEST_SUITE_P(EveryMicroStation, UstnSampleRoadTest,
                         ::testing::Values(SampleUstn::V7, SampleUstn::V8, SampleUstn::Connect),
                         SampleUstnName);

} // namespace
