// Texts and symbols turned by 30° and −30° in AutoCAD, MicroStation V8 and CONNECT read back
// with one model rotation, clockwise as the model keeps it, and the GML, EwMapa and TANGO files
// of the same drawing say the same in the three CADs.

#include "cadbridge/state/batchmode.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/symbology/activeangle.h"
#include "common/ovgridmodel.h"
#include "definitions/catalogue.h"
#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"
#include "definitions/definitiontableeditor.h"
#include "definitions/drawingengine.h"
#include "exchange/attributes/atrybutyfrm.h"
#include "exchange/exchangemenu.h"
#include "exchange/gml/gmlexport.h"
#include "mainwindow/configoptions.h"
#include "model/cadmodel.h"
#include "model/readelements.h"
#include "platform/codepage.h"
#include "tests/cadbridge/windowscript.h"
#include "tests/exchange/gmltestsupport.h"
#include "tests/mainwindow/mainwindowfixture.h"

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>
#include <tuple>
#include <numbers>

namespace {

constexpr double RotE0 = 7500000;
constexpr double RotN0 = 5800000;
constexpr double kRotatedTurn = 2 * std::numbers::pi;

enum class RotatedCad { AutoCad, V8, Connect };

const char* rotatedCadName(RotatedCad cad)
{
    switch (cad) {
    case RotatedCad::AutoCad: return "AutoCAD";
    case RotatedCad::V8: return "MicroStation V8";
    case RotatedCad::Connect: return "MicroStation CONNECT";
    }
    return "?";
}

// An angle within one turn from 0, as text: angles that differ by whole turns read alike.
QString rotationWithinATurn(double angle, double turn)
{
    double a = std::fmod(angle, turn);
    if (a < 0)
        a += turn;
    if (std::abs(a - turn) < 1e-6)
        a = 0;
    return QString::number(a, 'f', 4);
}

// What one CAD made of the drawing: the model's rotations of its texts and symbols (by their
// insertion point) and the three files.
struct RotatedReading
{
    QStringList rotations;
    QStringList gml;
    QStringList ewMapa;
    QStringList tango;
};

class RotatedElementsTest : public MainWindowTest
{
protected:
    TVelmarFrm& start(RotatedCad cad)
    {
        switch (cad) {
        case RotatedCad::AutoCad:
            startAcad();
            attachAs(CadKind::Acad);
            break;
        case RotatedCad::V8:
            startUstn(cadhost::UstnIdentity::v8());
            attachAs(CadKind::Ustn);
            break;
        case RotatedCad::Connect:
            startUstn(cadhost::UstnIdentity::connect());
            attachAs(CadKind::Ustn);
            break;
        }
        m_microStation = cad != RotatedCad::AutoCad;
        vkSmartText = true; // AutoCAD's text tool takes the definition's text
        TVelmarFrm& frm = windowWith(QStringLiteral("Mapa zasadnicza 500.cfg"));
        frm.setAttributeWindow(std::make_unique<TAtrybutyFrm>(frm));
        const QString resources = frm.configurationFiles().CadResourceFolder;
        vkBlockFolder = resources + "blk/";
        vkCellLibrary = configsFolder() + "MZ500/MicroStation8/cell/mz500.cel";
        vkLinetypeFile = configsFolder() + "MZ500/AutoCAD/shx/mz500.lin";
        frm.options()->CheckBoxAttrib->setChecked(true);
        frm.CheckBoxAttribClick();
        giveTangoLayers(frm);
        // The coordinate systems the installed program finds beside itself.
        QFile::copy(QStringLiteral(VELMAR_DATA_DIR "/proj.txt"), sandbox.programFolder() + "/proj.txt");
        return frm;
    }

    // The sample's TANGO layers: the configuration names none.
    static void giveTangoLayers(TVelmarFrm& frm)
    {
        DefinitionTable& table = frm.definitionTable();
        table.grid().setCol(table.columnCount() - 1);
        DefinitionTableEditor editor(frm.catalogue());
        ASSERT_TRUE(editor.insertColumn(QStringLiteral("GIV nazwa warstwy")));
        for (const auto& [object, opis, layer] : {std::tuple{"BUD_M", "Obrys budynku mieszkalnego", "BUBUD"},
                                                  {"BUD_M", "Opis budynku", "BUOPI"},
                                                  {"ROS_DR", "Drzewo liściaste", "ROSDRZ"}}) {
            int row = 0;
            for (const int child : table.ChildRows(QString::fromUtf8(object)))
                if (table.RawCell(QStringLiteral("opis"), child) == QString::fromUtf8(opis))
                    row = child;
            ASSERT_GT(row, 0) << opis;
            ASSERT_TRUE(table.SetCell(QStringLiteral("GIV nazwa warstwy"), row, QString::fromUtf8(layer)));
        }
    }

    // The definition of that description drawn as its activation draws it, the CAD's active
    // angle set first (degrees, counter-clockwise); `person` gives the points a tool asks for,
    // or none for a placement at (e, n). A text takes the first of its suggested values.
    void draw(TVelmarFrm& frm, const QString& opis, double angle, double e, double n,
              const std::function<void()>& person = {})
    {
        WindowScript script;
        if (opis.startsWith(QLatin1String("Opis")))
            script.expect("SelTextFrm", [](QDialog& window) { clickButton(window, "BitBtn1"); });
        DefinitionTable& table = frm.definitionTable();
        DefinitionState& state = table.state();
        bool drawn = false;
        ForEachDefinition(frm.catalogue(), true, [&](bool& goOn) {
            if (drawn || table.ActiveCell("opis") != opis)
                return;
            {
                const CadOperation link;
                vkSetActiveAngle(angle);
            }
            state.ActivationMode = person ? 0 : 6;
            state.PlacementPoint = {n, e, 0.0};
            if (person)
                person();
            // A text at a point takes its definition's height inside a batch, as the program's
            // runs place them; outside one AutoCAD gives it its TEXTSIZE.
            const bool batch = !person && opis.startsWith(QLatin1String("Opis"));
            if (batch)
                vkSetBatchMode(true);
            frm.engine().ActivateDefinition(DefinitionRows::Active);
            if (batch)
                vkSetBatchMode(false);
            state.ActivationMode = 0;
            drawn = true;
            goOn = false;
        });
        EXPECT_TRUE(drawn) << opis.toStdString();
        EXPECT_EQ(user.pending(), 0) << opis.toStdString();
        EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
    }

    // A building with two labels inside it turned both ways, and a tree turned each way.
    void drawRotatedSample(TVelmarFrm& frm)
    {
        draw(frm, "Obrys budynku mieszkalnego", 0, 0, 0, [this] {
            for (const auto& [e, n] : {std::pair{10.0, 10.0}, {40.0, 10.0}, {40.0, 40.0}, {10.0, 40.0}})
                user.point({RotE0 + e, RotN0 + n, 0});
            m_microStation ? user.point({RotE0 + 10, RotN0 + 10, 0}) : user.type("_C");
        });
        draw(frm, "Opis budynku", 30, RotE0 + 20, RotN0 + 20);
        draw(frm, "Opis budynku", -30, RotE0 + 30, RotN0 + 30);
        draw(frm, "Drzewo liściaste", 30, RotE0 + 60, RotN0 + 60);
        draw(frm, "Drzewo liściaste", -30, RotE0 + 80, RotN0 + 60);
        const CadOperation link;
        vkSetActiveAngle(0);
    }

    static QStringList linesOf(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("no file ") + path};
        return platform::fromCp1250(file.readAll()).split(QStringLiteral("\r\n"));
    }

    // The GML's features as a reader sees them, without what names one run or one CAD's
    // elements (identifiers, versions, dates); rotations within a turn.
    static QStringList gmlFeatures(const QString& path)
    {
        static const QStringList own = {"lokalnyId", "przestrzenNazw", "wersjaId", "poczatekWersjiObiektu",
                                        "idIIP", "dataPomiaru", "identifier"};
        QStringList features;
        for (const QJsonValue& value : OracleFeatures(path)["features"].toArray()) {
            const QJsonObject f = value.toObject();
            QStringList items{f["name"].toString().section('}', 1)};
            for (const QJsonValue& b : f["bounds"].toArray())
                items << QString::number(b.toDouble(), 'f', 3);
            const QJsonObject texts = f["texts"].toObject();
            for (auto it = texts.begin(); it != texts.end(); ++it) {
                if (own.contains(it.key()))
                    continue;
                for (const QJsonValue& t : it.value().toArray())
                    items << it.key() + u'=' +
                                 (it.key() == u"katObrotu" ? rotationWithinATurn(t.toString().toDouble(), 360)
                                                           : t.toString());
            }
            features << items.join(u' ');
        }
        features.sort();
        return features;
    }

    // The EwMapa records with the rotation of texts and symbols (the fourth number before the
    // quoted name) within a turn.
    static QStringList ewMapaRecords(const QString& path)
    {
        static const QRegularExpression real(QStringLiteral("[ -]\\d\\.\\d{14}E[+-]\\d{4}"));
        QStringList records;
        for (QString line : linesOf(path)) {
            const qsizetype quote = line.indexOf(u'"');
            if (quote > 0) {
                QRegularExpressionMatchIterator it = real.globalMatch(line.left(quote));
                for (int i = 0; it.hasNext(); ++i) {
                    const QRegularExpressionMatch m = it.next();
                    if (i == 3) {
                        line.replace(m.capturedStart(), m.capturedLength(),
                                     u' ' + rotationWithinATurn(m.captured().toDouble(), kRotatedTurn));
                        break;
                    }
                }
            }
            records << line;
        }
        return records;
    }

    // The TANGO lines with their angles to five decimals of a grad: AutoCAD's dump gives its
    // rotations to eight decimals of a radian, a few ten-millionths of a grad.
    static QStringList tangoLines(const QString& path)
    {
        static const QRegularExpression fine(QStringLiteral("\\b\\d+\\.\\d{6,}\\b"));
        QStringList lines;
        for (QString line : linesOf(path)) {
            QRegularExpressionMatch m;
            for (qsizetype from = 0; (m = fine.match(line, from)).hasMatch();) {
                const QString rounded = QString::number(m.captured().toDouble(), 'f', 5);
                line.replace(m.capturedStart(), m.capturedLength(), rounded);
                from = m.capturedStart() + rounded.size();
            }
            lines << line;
        }
        return lines;
    }

    RotatedReading readAndExport(TVelmarFrm& frm, const QString& name)
    {
        RotatedReading r;
        const std::unique_ptr<CmEntities> model = ReadDrawing(); // as the exports read it
        EXPECT_TRUE(model);
        for (int i = 0; model && i < model->Count(); ++i) {
            const CmEntity* e = model->GetEntity(i);
            if (const auto* t = ExactlyAs<CmTextEntity>(e))
                r.rotations << QStringLiteral("text %1 %2 %3 h%4").arg(t->Text).arg(t->x - RotE0, 0, 'f', 1).arg(rotationWithinATurn(t->rotation, kRotatedTurn)).arg(t->FontHeight, 0, 'f', 2);
            else if (const auto* s = ExactlyAs<CmSymbolEntity>(e))
                r.rotations << QStringLiteral("symbol %1 %2 %3").arg(s->SymbolName.toUpper()).arg(s->x - RotE0, 0, 'f', 1).arg(rotationWithinATurn(s->rotation, kRotatedTurn));
        }
        r.rotations.sort();

        GmlExport gml(frm);
        gml.options().ExportEditorial = true;
        gml.options().CoverDetection = false;
        gml.options().XYGeodeticOrder = false;
        const QString gmlPath = sandbox.root() + u'/' + name + QStringLiteral(".gml");
        const GmlWriteResult written = gml.GML_ExportToFile(gmlPath, QString(), ",EGiB,BDOT500,");
        EXPECT_TRUE(written.written) << written.error.toStdString();
        EXPECT_EQ(XmllintErrors(gmlPath), "");
        r.gml = gmlFeatures(gmlPath);

        ExchangeMenu exchange(frm);
        const QString war = sandbox.root() + u'/' + name + QStringLiteral(".war");
        EXPECT_TRUE(exchange.ewMapa().ExportEwMapa(war));
        r.ewMapa = ewMapaRecords(war);
        const QString tng = sandbox.root() + u'/' + name + QStringLiteral(".tng");
        exchange.tango().window()->prepare(true, false);
        EXPECT_TRUE(exchange.tango().ExportTango(tng));
        r.tango = tangoLines(tng);
        return r;
    }

    bool m_microStation = false;
};

TEST_F(RotatedElementsTest, TheThreeCadsReadAndExportOneTurn)
{
    std::vector<RotatedReading> readings;
    for (const RotatedCad cad : {RotatedCad::AutoCad, RotatedCad::V8, RotatedCad::Connect}) {
        SCOPED_TRACE(rotatedCadName(cad));
        TVelmarFrm& frm = start(cad);
        drawRotatedSample(frm);
        readings.push_back(readAndExport(frm, QString::number(int(cad))));
        // The CAD refused nothing but the level's number, which MicroStation is sent before its
        // name and which its design file of named levels has not.
        QStringList other;
        for (const QString& error : user.errors())
            if (!m_microStation || !error.startsWith(QLatin1String("Nie ma poziomu ")))
                other << error;
        EXPECT_TRUE(other.isEmpty()) << other.join(" | ").toStdString();
        window.reset();
        acad.reset();
        ustn.reset();
    }
    // The active angle counts clockwise, as the model keeps its rotations: 30° reads π/6.
    const QString minus30 = rotationWithinATurn(-std::numbers::pi / 6, kRotatedTurn);
    const QString plus30 = rotationWithinATurn(std::numbers::pi / 6, kRotatedTurn);
    EXPECT_EQ(readings[0].rotations,
              (QStringList{"symbol DRZ_L 60.0 " + plus30, "symbol DRZ_L 80.0 " + minus30,
                           "text m 21.0 " + plus30 + " h1.00", "text m 31.0 " + minus30 + " h1.00"}));
    for (std::size_t i = 1; i < readings.size(); ++i) {
        SCOPED_TRACE(i == 1 ? "V8" : "CONNECT");
        EXPECT_EQ(readings[i].rotations, readings[0].rotations);
        EXPECT_EQ(readings[i].gml, readings[0].gml);
        EXPECT_EQ(readings[i].ewMapa, readings[0].ewMapa);
        EXPECT_EQ(readings[i].tango, readings[0].tango);
    }
    // The files compared hold the turned texts and symbols.
    EXPECT_EQ(readings[0].gml.filter("katObrotu=").size(), 3) << readings[0].gml.join('\n').toStdString();
    EXPECT_EQ(readings[0].ewMapa.filter("\"m\"").size(), 2) << readings[0].ewMapa.join('\n').toStdString();
    EXPECT_EQ(readings[0].tango.filter("A,ROSDRZ,1,,").size(), 2) << readings[0].tango.join('\n').toStdString();
}

} // namespace
