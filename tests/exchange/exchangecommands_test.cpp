// The EwMapa and TANGO exports run on the drawing of the embedded AutoCAD with the sample
// configuration, and pictures of their windows.

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/drawing/drawing.h"
#include "definitions/catalogue.h"
#include "definitions/definitiontable.h"
#include "definitions/layernaming.h"
#include "exchange/ewmapa/ewmapaexport.h"
#include "exchange/ewmapa/ewmapaexportfrm.h"
#include "exchange/exchangemenu.h"
#include "exchange/tango/tangoexportfrm.h"
#include "exchange/tango/tangoexportsetupfrm.h"
#include "platform/codepage.h"
#include "tests/mainwindow/mainwindowfixture.h"
#include "tests/support/picture.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// The layer MakeLayerName gives each definition, by its "opis".
QMap<QString, QString> definitionLayers(TVelmarFrm& frm)
{
    QMap<QString, QString> layers;
    ForEachDefinition(frm.catalogue(), true, [&](bool&) {
        const QString opis = frm.definitionTable().ActiveCell(QStringLiteral("opis"));
        if (!layers.contains(opis))
            layers.insert(opis, MakeLayerName(frm.definitionTable(), frm));
    });
    return layers;
}

QByteArray exportedBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class ExchangeCommandsTest : public MainWindowTest
{
};

TEST_F(ExchangeCommandsTest, EwMapaExportWritesTheDrawingByTheSampleColumns)
{
    TVelmarFrm& frm = startedBesideAcad();
    ExchangeMenu menu(frm);
    frm.setExchangeCommands(&menu);
    cadhost::Drawing& d = *acad->activeDrawing();
    const QMap<QString, QString> layers = definitionLayers(frm);
    const QString boundary = layers.value(QStringLiteral("Granica działki ewidencyjnej"));
    const QString number = layers.value(QStringLiteral("Numer działki"));
    const QString tree = layers.value(QStringLiteral("Drzewo liściaste"));
    ASSERT_FALSE(boundary.isEmpty());
    for (const QString& layer : {boundary, number, tree})
        d.addLayer(cadhost::Layer{0, layer});
    cadhost::Entity line = cadhost::Entity::line({7500000, 5800000, 0}, {7500010, 5800000, 0});
    line.layer = boundary;
    d.add(line);
    cadhost::Entity text(cadhost::EntityKind::Text);
    text.layer = number;
    text.textData()->text = QStringLiteral("12/3");
    text.textData()->position = {7500005, 5800005, 0};
    text.textData()->height = 2;
    d.add(text);
    d.addBlock(QStringLiteral("DRZ_L"));
    cadhost::Entity insert(cadhost::EntityKind::Insert);
    insert.layer = tree;
    insert.data<cadhost::InsertData>().block = QStringLiteral("DRZ_L");
    insert.data<cadhost::InsertData>().position = {7500020, 5800020, 0};
    d.add(insert);

    menu.ewMapa().window()->EditOperat->setText(QStringLiteral("123"));
    const QString path = sandbox.root() + QStringLiteral("/mapa.war");
    ASSERT_TRUE(menu.ewMapa().ExportEwMapa(path))
        << (dialogs.last<MessageRequest>() ? dialogs.last<MessageRequest>()->text.toStdString() : std::string());
    const QString written = platform::fromCp1250(exportedBytes(path));
    EXPECT_TRUE(written.startsWith(QStringLiteral("mtTypExportu=2\r\n****\r\nDZIALKI 151\r\n1 2 20 ")))
        << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("DZIALKI 249\r\n1 2 "))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("\"12/3\" 7#123\r\n"))) << "KERG number 123: " << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("\"\u0163DRZEWO_LISCIASTE\""))) << written.toStdString();

    // Nothing the rules know: the earlier file stays as it was.
    const QByteArray before = exportedBytes(path);
    for (int i = d.modelSpace().count() - 1; i >= 0; --i)
        d.modify(d.modelSpace().at(i).handle, [](cadhost::Entity& e) { e.layer = QStringLiteral("0"); });
    dialogs.answerMessage(mrOk);
    EXPECT_FALSE(menu.ewMapa().ExportEwMapa(path));
    ASSERT_NE(dialogs.last<MessageRequest>(), nullptr);
    EXPECT_EQ(dialogs.last<MessageRequest>()->text, QStringLiteral("Nic nie zostało wyeksportowane."));
    EXPECT_EQ(exportedBytes(path), before);
    frm.setExchangeCommands(nullptr);
}

TEST_F(ExchangeCommandsTest, TangoNeedsALayerColumnAndItsWindowsShowTheirChoices)
{
    TVelmarFrm& frm = startedBesideAcad();
    ExchangeMenu menu(frm);
    frm.setExchangeCommands(&menu);
    dialogs.answerMessage(mrOk);
    frm.findChild<QAction*>(QStringLiteral("Tango1"))->trigger();
    ASSERT_NE(dialogs.last<MessageRequest>(), nullptr);
    EXPECT_EQ(dialogs.last<MessageRequest>()->text,
              QStringLiteral("Aktualna konfiguracja nie obsługuje eksportu do TANGO GEO-INFO."));

    TTANGO_ExportFrm& tango = *menu.tango().window();
    tango.prepare(false, true);
    EXPECT_TRUE(tango.RadioButtonGI6->isChecked());
    EXPECT_FALSE(tango.RadioButtonGIV->isEnabled());
    tango.prepare(true, false);
    EXPECT_TRUE(tango.RadioButtonGIV->isChecked());
    EXPECT_FALSE(tango.RadioButtonGI6->isEnabled());
    savePicture(tango, QStringLiteral("tangoexportfrm"));
    TEwMapa_ExportFrm& ewMapa = *menu.ewMapa().window();
    ewMapa.EditOperat->setText(QStringLiteral("P.1234 2024"));
    EXPECT_EQ(ewMapa.OperatText(), QStringLiteral("7#P.1234_2024"));
    savePicture(ewMapa, QStringLiteral("ewmapaexportfrm"));
    TTangoExportSetupFrm setup(&frm);
    savePicture(setup, QStringLiteral("tangoexportsetupfrm"));
    frm.setExchangeCommands(nullptr);
}
