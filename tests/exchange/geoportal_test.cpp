// "Pobierz działki z Geoportalu" end to end: the parcel service stood in for by a server of the
// test on 127.0.0.1, its answers written by ogr2ogr in GML 2 and 3.2, drawn into the embedded
// AutoCAD and MicroStation; the request's area checked against cs2cs; and every way the
// service can fail.

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadhost/drawing/drawing.h"
#include "common/appinifile.h"
#include "coordsys/systemtable.h"
#include "exchange/geoportal/geoportalimport.h"
#include "exchange/geoportal/parceldownload.h"
#include "exchange/geoportal/parcelboundaries.h"
#include "model/cadmodel.h"
#include "model/readelements.h"
#include "tests/mainwindow/mainwindowfixture.h"
#include "tests/support/picture.h"
#include "tests/support/projprogram.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMap>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>

namespace {

// The parcel service: the answers given before a request are that request's, the first for it
// and the rest for the times it is asked again (a Retry); keeps what was asked. An HTTP client
// may send a request again after it has its answer (Qt's does now and then when an answer ends
// with the connection): that request gets its last answer again, not the one given for the next
// run, so each run asks for an area of its own.
class ParcelService
{
public:
    enum class Kind {
        Body,      // the body whole, with its length
        Silent,    // no answer at all
        Truncated, // half of the body, its whole length announced
        CutOff,    // half of the body, no length: only the XML shows the break
    };
    struct Answer
    {
        Kind kind = Kind::Body;
        int status = 200;
        QByteArray body;
    };

    ParcelService()
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
        });
    }

    QString endpoint() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    void answer(Answer a) { m_given.push_back(std::move(a)); }
    void answer(const QByteArray& body) { answer(Answer{Kind::Body, 200, body}); }

    QStringList requests; // the request targets, path and query, that took an answer given

private:
    struct Asked
    {
        std::deque<Answer> left;
        Answer last;
    };

    void read(QTcpSocket* socket)
    {
        QByteArray& pending = m_pending[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n"))
            return;
        const QString target = QString::fromLatin1(pending.left(pending.indexOf("\r\n")).split(' ').value(1));
        m_pending.remove(socket);
        if (!m_asked.contains(target)) {
            Asked& asked = m_asked[target];
            asked.left = std::move(m_given);
            m_given.clear();
            asked.last = Answer{Kind::Body, 404, "brak"};
        }
        Asked& asked = m_asked[target];
        if (!asked.left.empty()) {
            requests << target;
            asked.last = asked.left.front();
            asked.left.pop_front();
        }
        const Answer a = asked.last;
        if (a.kind == Kind::Silent)
            return; // the client gives up and closes
        const QByteArray body = a.kind == Kind::Body ? a.body : a.body.left(a.body.size() / 2);
        QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + (a.status == 200 ? " OK" : " Error") +
                          "\r\nContent-Type: text/xml; charset=utf-8\r\nConnection: close\r\n";
        if (a.kind != Kind::CutOff)
            head += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
        socket->write(head + "\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    std::deque<Answer> m_given;
    QHash<QString, Asked> m_asked;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

// A parcel of the answer: its identifier and its rings in "1992", easting first (as WKT has it).
struct Parcel
{
    QString id;
    QString wkt;
};

QString square(double e, double n, double size)
{
    return QStringLiteral("(%1 %2,%3 %2,%3 %4,%1 %4,%1 %2)")
        .arg(e, 0, 'f', 3)
        .arg(n, 0, 'f', 3)
        .arg(e + size, 0, 'f', 3)
        .arg(n + size, 0, 'f', 3);
}

// The area of the 1992 drawing: easting 600 000, northing 500 000.
constexpr double E92 = 600000;
constexpr double N92 = 500000;

Parcel plain(const QString& id, double e, double n, double size = 50)
{
    return {id, "MULTIPOLYGON ((" + square(E92 + e, N92 + n, size) + "))"};
}

struct ParcelCad
{
    const char* name;
    bool microStation;
    const char* version;
};

class GeoportalTest : public MainWindowTest
{
protected:
    TVelmarFrm& start(const ParcelCad& cad = {"AutoCAD", false, ""})
    {
        m_microStation = cad.microStation;
        if (cad.microStation)
            drawing = &startUstn(QString(cad.version).isEmpty() ? cadhost::UstnIdentity::connect()
                                                                : cadhost::UstnIdentity::v8(cad.version))
                           .drawing();
        else
            drawing = startAcad().activeDrawing();
        attachAs(cad.microStation ? CadKind::Ustn : CadKind::Acad);
        EXPECT_TRUE(QFile::copy(QStringLiteral(VELMAR_DATA_DIR "/proj.txt"),
                                sandbox.programFolder() + QStringLiteral("/proj.txt")));
        AppIniWriteString("Geoportal", "Endpoint", service.endpoint());
        AppIniWriteInteger("Geoportal", "TimeoutSeconds", 1);
        TVelmarFrm& frm = windowWith(QStringLiteral("Mapa zasadnicza 500.cfg"));
        importer = std::make_unique<GeoportalImport>(frm);
        importer->setCoordinateSystems(&systems);
        frm.setGeoportalCommand(importer.get());
        return frm;
    }

    void TearDown() override
    {
        if (window)
            window->setGeoportalCommand(nullptr);
        MainWindowTest::TearDown();
    }

    // The service's answer as ogr2ogr writes the parcels in that format (GML2, GML3.2), the
    // geometry in the property "SHAPE" as the service names it.
    QByteArray answerOf(const std::vector<Parcel>& parcels, const QString& format)
    {
        const QString csv = sandbox.root() + "/dzialki.csv";
        QFile source(csv);
        EXPECT_TRUE(source.open(QIODevice::WriteOnly | QIODevice::Truncate));
        source.write("SHAPE,IDENTYFIKATOR,NUMER\n");
        for (const Parcel& p : parcels)
            source.write(("\"" + p.wkt + "\"," + p.id + "," + p.id.section('.', -1) + "\n").toUtf8());
        source.close();
        const QString target = sandbox.root() + "/odpowiedz.gml";
        QFile::remove(target);
        QProcess ogr;
        ogr.start("ogr2ogr", {"-f", "GML", target, csv, "-oo", "GEOM_POSSIBLE_NAMES=SHAPE", "-oo", "KEEP_GEOM_COLUMNS=NO",
                              "-a_srs", "EPSG:2180", "-nln", "Dzialki", "-dsco", "FORMAT=" + format, "-dsco",
                              "PREFIX=G2_GO_WFS"});
        EXPECT_TRUE(ogr.waitForFinished(120000));
        EXPECT_EQ(ogr.exitCode(), 0) << ogr.readAllStandardError().toStdString();
        QFile answer(target);
        EXPECT_TRUE(answer.open(QIODevice::ReadOnly));
        return answer.readAll();
    }

    // The corners of the area the person picks, in the CAD's x (easting) and y (northing).
    void pick(double e1, double n1, double e2, double n2) { user.point({e2, n2, 0}).point({e1, n1, 0}); }

    // The drawing's elements read back, counted by layer.
    QMap<QString, int> layers()
    {
        const std::unique_ptr<CmEntities> read = readBack();
        QMap<QString, int> counted;
        if (read)
            for (const auto& e : read->EntList())
                ++counted[e->Layer];
        return counted;
    }

    std::unique_ptr<CmEntities> readBack()
    {
        EXPECT_TRUE(vkConnect());
        std::unique_ptr<CmEntities> read = ReadDrawing();
        vkDisconnect();
        return read;
    }

    // The CAD's prompt line without the command's name: MicroStation's prompt field, AutoCAD's
    // command line.
    QString lastPrompt() const
    {
        if (m_microStation)
            return ustn->promptText();
        const QString line = user.messages().value(user.messages().size() - 1).trimmed();
        EXPECT_TRUE(line.startsWith("Import granic z Geoportalu:")) << line.toStdString();
        return line.section(u':', 1).trimmed();
    }

    ParcelService service;
    CoordinateSystemTable systems;
    std::unique_ptr<GeoportalImport> importer;
    cadhost::Drawing* drawing = nullptr;
    bool m_microStation = false;
};

class GeoportalDownload : public GeoportalTest, public ::testing::WithParamInterface<ParcelCad>
{
};

// Two downloads of areas that overlap: the first draws its parcels (a hole and a second
// polygon among them), their labels and the boundaries of units and precincts; the second, of
// an answer in GML 2, draws only the parcels the first did not, with a sheet boundary between
// two of them and a unit boundary against an earlier one.
TEST_P(GeoportalDownload, ParcelsLabelsAndBoundariesAndOnlyNewOnesTheSecondTime)
{
    TVelmarFrm& frm = start(GetParam());
    const Parcel a{"146501_8.0001.1", "MULTIPOLYGON ((" + square(E92, N92, 50) + "," +
                                          QString(square(E92 + 5, N92 + 5, 10)) + "))"};
    const Parcel b = plain("146501_8.0001.2", 50, 0);
    const Parcel c = plain("146501_8.0002.3", 0, 50);
    const Parcel d{"146502_8.0001.4", "MULTIPOLYGON ((" + square(E92 + 100, N92, 50) + "),(" +
                                          square(E92 + 160, N92, 10) + "))"};
    const Parcel enclave = plain("146501_8.0001.5", 5, 5, 10);
    service.answer(answerOf({a, b, c, d, enclave}, "GML3.2"));
    dialogs.answerMessage(mrYes);
    pick(E92, N92, E92 + 200, N92 + 100);
    frm.PobierzdziakizGeoportalu1->trigger();

    ASSERT_EQ(service.requests.size(), 1);
    EXPECT_EQ(service.requests[0],
              "/wss/service/pub/guest/G2_GO_WFS/MapServer/WFSServer?request=getfeature&srs=EPSG:2180&version=1.0.0"
              "&TYPENAME=G2_GO_WFS:Dzialki&bbox=600000,500000,600200,500100&styles=&layers=Dzialki"
              "&query_layers=Dzialki&INFO_FORMAT=text/xml");
    EXPECT_EQ(lastPrompt(), "Zakończono. Wczytano 5 działek.");
    const QMap<QString, int> first{{"Geoportal_dzialki-granice", 7}, // and the hole, and d's second polygon
                                   {"Geoportal_dzialki-ID", 5},
                                   {"Geoportal_dzialki-numery", 5},
                                   {kPrecinctBoundaryLayer, 1},
                                   {kUnitBoundaryLayer, 1}};
    EXPECT_EQ(layers(), first);

    // The labels stand together inside their parcels, the identifier small, the number large.
    const std::unique_ptr<CmEntities> read = readBack();
    ASSERT_NE(read, nullptr);
    QMap<QString, QString> numbers;
    for (const auto& e : read->EntList()) {
        const auto* t = ExactlyAs<CmTextEntity>(e.get());
        if (!t)
            continue;
        const QString at = QStringLiteral("%1 %2").arg(t->x, 0, 'f', 1).arg(t->y, 0, 'f', 1);
        if (t->Layer == u"Geoportal_dzialki-ID") {
            EXPECT_NEAR(t->FontHeight, 0.5, 1e-6);
            numbers[at].prepend(t->Text + u'|');
        } else {
            EXPECT_NEAR(t->FontHeight, 2.5, 1e-6);
            numbers[at].append(t->Text);
        }
    }
    QStringList labels = numbers.values();
    labels.sort();
    EXPECT_EQ(labels, (QStringList{"146501_8.0001.1|1", "146501_8.0001.2|2", "146501_8.0001.5|5",
                                   "146501_8.0002.3|3", "146502_8.0001.4|4"}));
    EXPECT_EQ(numbers.value("600075.0 500025.0"), "146501_8.0001.2|2");
    // The parcel keeps the service's attributes.
    QStringList attributes;
    for (const auto& e : read->EntList())
        if (e->XDataString.contains("0002.3"))
            attributes << e->XDataString;
    ASSERT_EQ(attributes.size(), 1);
    EXPECT_TRUE(attributes[0].startsWith("KOD=GPDZI;")) << attributes[0].toStdString();
    EXPECT_TRUE(attributes[0].endsWith(";IDENTYFIKATOR=146501_8.0002.3;NUMER=3")) << attributes[0].toStdString();

    const Parcel f = plain("146501_8.0003.AM-1.6", 100, 50);
    const Parcel g = plain("146501_8.0003.AM-2.7", 150, 50);
    service.answer(answerOf({b, d, f, g}, "GML2"));
    dialogs.answerMessage(mrYes);
    pick(E92 + 50, N92, E92 + 200, N92 + 100);
    frm.PobierzdziakizGeoportalu1->trigger();
    EXPECT_EQ(lastPrompt(), "Zakończono. Wczytano 2 działek.");
    QMap<QString, int> second = first;
    second["Geoportal_dzialki-granice"] += 2;
    second["Geoportal_dzialki-ID"] += 2;
    second["Geoportal_dzialki-numery"] += 2;
    second[kUnitBoundaryLayer] += 1;
    second[kSheetBoundaryLayer] += 1;
    EXPECT_EQ(layers(), second);
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryRoute, GeoportalDownload,
                         ::testing::Values(ParcelCad{"AutoCAD", false, ""}, ParcelCad{"CONNECT", true, ""},
                                           ParcelCad{"V8_804", true, "08.04.01.11"}),
                         [](const auto& info) { return std::string(info.param.name); });

// In a drawing of the 2000 system the picked rectangle is turned by about 2° in "1992": the
// request covers all of it, as cs2cs puts its corners and edges, and the parcels come back to
// where cs2cs says they lie in the drawing.
TEST_F(GeoportalTest, TheRequestCoversTheTurnedAreaAndParcelsComeBackInTheDrawingsSystem)
{
    if (RunProjProgram("cs2cs", {"EPSG:2178", "EPSG:2180"}, {"5800000 7500000"}).isEmpty())
        GTEST_SKIP() << "cs2cs (proj-bin) is not installed";
    TVelmarFrm& frm = start();
    constexpr double E0 = 7500000, N0 = 5800000, width = 3000, height = 2000;
    QStringList edge;
    for (int i = 0; i <= 10; ++i) {
        const double t = i / 10.0;
        edge << QStringLiteral("%1 %2").arg(N0 + t * height, 0, 'f', 3).arg(E0, 0, 'f', 3)
             << QStringLiteral("%1 %2").arg(N0 + t * height, 0, 'f', 3).arg(E0 + width, 0, 'f', 3)
             << QStringLiteral("%1 %2").arg(N0, 0, 'f', 3).arg(E0 + t * width, 0, 'f', 3)
             << QStringLiteral("%1 %2").arg(N0 + height, 0, 'f', 3).arg(E0 + t * width, 0, 'f', 3);
    }
    // A parcel of 20 m in the middle of the area, as cs2cs puts its corners in "1992".
    const double pe = E0 + 1500, pn = N0 + 1000;
    const QStringList corners{QStringLiteral("%1 %2").arg(pn, 0, 'f', 3).arg(pe, 0, 'f', 3),
                              QStringLiteral("%1 %2").arg(pn, 0, 'f', 3).arg(pe + 20, 0, 'f', 3),
                              QStringLiteral("%1 %2").arg(pn + 20, 0, 'f', 3).arg(pe + 20, 0, 'f', 3),
                              QStringLiteral("%1 %2").arg(pn + 20, 0, 'f', 3).arg(pe, 0, 'f', 3)};
    const QStringList projected =
        RunProjProgram("cs2cs", {"-f", "%.4f", "EPSG:2178", "EPSG:2180"}, edge + corners).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(projected.size(), edge.size() + corners.size());
    QString ring;
    for (int i = 0; i <= 4; ++i) {
        const QStringList v = projected[edge.size() + i % 4].split(QRegularExpression("\\s+"));
        ring += (i ? "," : "") + v[1] + ' ' + v[0];
    }
    service.answer(answerOf({{"146501_8.0001.1", "POLYGON ((" + ring + "))"}}, "GML3.2"));
    dialogs.answerMessage(mrYes);
    pick(E0, N0, E0 + width, N0 + height);
    frm.PobierzdziakizGeoportalu1->trigger();
    EXPECT_EQ(lastPrompt(), "Zakończono. Wczytano 1 działek.");

    ASSERT_EQ(service.requests.size(), 1);
    const QRegularExpressionMatch m = QRegularExpression("bbox=(\\d+),(\\d+),(\\d+),(\\d+)&").match(service.requests[0]);
    ASSERT_TRUE(m.hasMatch()) << service.requests[0].toStdString();
    const double minE = m.captured(1).toDouble(), minN = m.captured(2).toDouble();
    const double maxE = m.captured(3).toDouble(), maxN = m.captured(4).toDouble();
    double lowN = 1e9, lowE = 1e9, highN = 0, highE = 0;
    for (int i = 0; i < edge.size(); ++i) {
        const QStringList v = projected[i].split(QRegularExpression("\\s+"));
        const double n = v[0].toDouble(), e = v[1].toDouble();
        lowN = std::min(lowN, n);
        lowE = std::min(lowE, e);
        highN = std::max(highN, n);
        highE = std::max(highE, e);
    }
    // All of it inside, and no more than a metre of rounding around it.
    EXPECT_LE(minN, lowN);
    EXPECT_LE(minE, lowE);
    EXPECT_GE(maxN, highN);
    EXPECT_GE(maxE, highE);
    EXPECT_GT(minN, lowN - 1);
    EXPECT_GT(minE, lowE - 1);
    EXPECT_LT(maxN, highN + 1);
    EXPECT_LT(maxE, highE + 1);

    const std::unique_ptr<CmEntities> read = readBack();
    ASSERT_NE(read, nullptr);
    const CmPolylineEntity* outline = nullptr;
    for (const auto& e : read->EntList())
        if (e->Layer == u"Geoportal_dzialki-granice")
            outline = ExactlyAs<CmPolylineEntity>(e.get());
    ASSERT_NE(outline, nullptr);
    ASSERT_EQ(outline->Vertices.Count(), 4);
    double farthest = 0;
    const PointXY expected[] = {{pe, pn}, {pe + 20, pn}, {pe + 20, pn + 20}, {pe, pn + 20}};
    for (int i = 0; i < 4; ++i) {
        bool near = false;
        for (const PointXY p : expected)
            near = near || std::hypot(outline->Vertices.at(i).x - p.x, outline->Vertices.at(i).y - p.y) < 0.01;
        EXPECT_TRUE(near) << outline->Vertices.at(i).x << ' ' << outline->Vertices.at(i).y;
        farthest = std::max(farthest, std::hypot(outline->Vertices.at(i).x - pe, outline->Vertices.at(i).y - pn));
    }
    EXPECT_NEAR(farthest, std::hypot(20.0, 20.0), 0.01);
}

// Every way the service fails gives a Polish error and leaves the drawing as it was; a retry
// after a failure draws the parcels.
TEST_F(GeoportalTest, AFailingServiceLeavesTheDrawingAsItWas)
{
    TVelmarFrm& frm = start();
    const QByteArray parcels = answerOf({plain("146501_8.0001.1", 0, 0), plain("146501_8.0002.2", 50, 0)}, "GML3.2");
    const QByteArray refusal = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ServiceExceptionReport version=\"1.2.0\">"
                               "<ServiceException code=\"InvalidParameterValue\">Nieprawidłowy zakres bbox</ServiceException>"
                               "</ServiceExceptionReport>";
    QByteArray refusedInside = answerOf({}, "GML3.2");
    refusedInside.insert(refusedInside.lastIndexOf("</"),
                         "<ows:ExceptionReport xmlns:ows=\"http://www.opengis.net/ows/1.1\"><ows:Exception>"
                         "<ows:ExceptionText>Przekroczono limit obiektów</ows:ExceptionText></ows:Exception>"
                         "</ows:ExceptionReport>");
    // Longitude and latitude of the same parcels.
    QByteArray geographic = parcels;
    geographic.replace("EPSG::2180", "EPSG::4326").replace("EPSG:2180", "EPSG:4326");
    // Qt's reader refuses a name of more than 4,096 characters; what it reads of an answer is not
    // what is drawn of it.
    const QByteArray longName = QByteArray(5000, 'a');
    const auto beforeTheFeatures = [](QByteArray answer, const QByteArray& text) {
        return answer.insert(answer.indexOf("<gml:boundedBy"), text);
    };
    QByteArray refusedAfterALongName = refusedInside;
    refusedAfterALongName.insert(refusedAfterALongName.indexOf("<ows:ExceptionReport"), "<Opis" + longName + "/>");
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
    ASSERT_TRUE(parcels.startsWith(declaration));
    // Two rings that run back and forth through one corner thousands of times.
    QString ring = "((";
    for (int i = 0; i < 3000; ++i)
        ring += i % 2 ? "600000.001 500000," : "600000 500000,";
    ring += "600050 500000,600050 500050,600000 500000))";
    const QByteArray coincident =
        answerOf({{"146501_8.0001.1", "MULTIPOLYGON (" + ring + ")"}, {"146501_8.0002.2", "MULTIPOLYGON (" + ring + ")"}},
                 "GML3.2");
    const struct
    {
        const char* name;
        ParcelService::Answer answer;
        QString asked; // the message shown
        bool retryOffered;
    } cases[] = {
        {"HTTP 500", {ParcelService::Kind::Body, 500, "awaria"}, "Pobieranie nie powiodło się.\rSerwis odpowiedział błędem HTTP 500.", true},
        {"silent", {ParcelService::Kind::Silent, 200, {}}, "Pobieranie nie powiodło się.\rSerwis nie odpowiedział w ciągu 1 s.", true},
        {"truncated", {ParcelService::Kind::Truncated, 200, parcels}, "Pobieranie nie powiodło się.\rPołączenie z serwisem się nie powiodło", true},
        {"cut off", {ParcelService::Kind::CutOff, 200, parcels}, "Pobieranie nie powiodło się.\rOdpowiedź serwisu jest niepełna albo nie jest plikiem GML", true},
        {"not gml", {ParcelService::Kind::Body, 200, "<html><body>Przerwa techniczna</body></html>"}, "Pobieranie nie powiodło się.\rOdpowiedź serwisu jest niepełna albo nie jest plikiem GML", true},
        {"refused", {ParcelService::Kind::Body, 200, refusal}, "Serwis Geoportalu odrzucił zapytanie.\rNieprawidłowy zakres bbox", false},
        {"refused among features", {ParcelService::Kind::Body, 200, refusedInside},
         "Serwis Geoportalu odrzucił zapytanie.\rPrzekroczono limit obiektów", false},
        {"longitude first", {ParcelService::Kind::Body, 200, geographic},
         "Odpowiedź serwisu podaje współrzędne w układzie urn:ogc:def:crs:EPSG::4326 zamiast zamówionego EPSG:2180", false},
        {"longitude first after a long element name",
         {ParcelService::Kind::Body, 200, beforeTheFeatures(geographic, "<Opis" + longName + "/>")},
         "Odpowiedź serwisu podaje współrzędne w układzie urn:ogc:def:crs:EPSG::4326 zamiast zamówionego EPSG:2180", false},
        {"longitude first after a long attribute name",
         {ParcelService::Kind::Body, 200, beforeTheFeatures(geographic, "<Opis x" + longName + "=\"1\"/>")},
         "Odpowiedź serwisu podaje współrzędne w układzie urn:ogc:def:crs:EPSG::4326 zamiast zamówionego EPSG:2180", false},
        {"longitude first in gml:srsName",
         {ParcelService::Kind::Body, 200, QByteArray(geographic).replace(" srsName=", " gml:srsName=")},
         "Odpowiedź serwisu podaje współrzędne w układzie urn:ogc:def:crs:EPSG::4326 zamiast zamówionego EPSG:2180", false},
        {"refused after a long name", {ParcelService::Kind::Body, 200, refusedAfterALongName},
         "Serwis Geoportalu odrzucił zapytanie.\rPrzekroczono limit obiektów", false},
        {"two answers joined", {ParcelService::Kind::Body, 200, parcels + parcels},
         "Pobieranie nie powiodło się.\rOdpowiedź serwisu jest niepełna albo nie jest plikiem GML", true},
        {"a DOCTYPE", {ParcelService::Kind::Body, 200, declaration + "<!DOCTYPE G2_GO_WFS:FeatureCollection>\n" +
                                                          parcels.mid(declaration.size())},
         "Pobieranie nie powiodło się.\rOdpowiedź serwisu jest niepełna albo nie jest plikiem GML: Błąd w pliku GML "
         "(wiersz 2): plik zawiera deklarację DOCTYPE", true},
        {"coincident vertices", {ParcelService::Kind::Body, 200, coincident},
         "Odpowiedź serwisu ma zbyt wiele pokrywających się wierzchołków działek", false},
    };
    // Each run an area of its own, so that a request sent again is told from the next run's.
    double north = N92;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = drawing->modelSpace().count();
        service.answer(c.answer);
        dialogs.answerMessage(mrYes);
        dialogs.answerMessage(c.retryOffered ? mrCancel : mrOk);
        north += 100;
        pick(E92, north, E92 + 100, north + 50);
        const GeoportalImportResult result = importer->Run();
        EXPECT_FALSE(result.drawn);
        const auto* asked = dialogs.last<MessageRequest>();
        ASSERT_NE(asked, nullptr);
        EXPECT_TRUE(asked->text.startsWith(c.asked)) << asked->text.toStdString();
        EXPECT_EQ(asked->type, MsgDlgType::Error);
        EXPECT_EQ(asked->buttons, c.retryOffered ? (mbRetry | mbCancel) : mbOK);
        EXPECT_TRUE(lastPrompt().startsWith("Nie wykonano z powodu błędu.")) << lastPrompt().toStdString();
        EXPECT_EQ(drawing->modelSpace().count(), before);
    }
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();

    // Retry after a failure asks again and draws what comes.
    service.answer({ParcelService::Kind::Body, 500, "awaria"});
    service.answer(parcels);
    dialogs.answerMessage(mrYes);
    dialogs.answerMessage(mrRetry);
    pick(E92, N92, E92 + 100, N92 + 50);
    const int requestsBefore = int(service.requests.size());
    frm.PobierzdziakizGeoportalu1->trigger();
    EXPECT_EQ(service.requests.size(), requestsBefore + 2);
    EXPECT_EQ(lastPrompt(), "Zakończono. Wczytano 2 działek.");
    EXPECT_EQ(layers().value(kPrecinctBoundaryLayer), 1);
}

// The download window keeps the program alive: "Przerwij" ends the download at once, and the
// run with it, without a question.
TEST_F(GeoportalTest, StopEndsTheDownload)
{
    TVelmarFrm& frm = start();
    AppIniWriteInteger("Geoportal", "TimeoutSeconds", 60);
    service.answer({ParcelService::Kind::Silent, 200, {}});
    dialogs.answerMessage(mrYes);
    pick(E92, N92, E92 + 100, N92 + 50);
    QString picture;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<TGeoportalDownloadFrm*>(w);
            if (!window || !window->isVisible())
                continue;
            watch.stop();
            picture = savePicture(*window, "geoportal_download");
            window->BtnCancel->click();
        }
    });
    watch.start();
    const GeoportalImportResult result = importer->Run();
    EXPECT_FALSE(result.drawn);
    EXPECT_FALSE(picture.isEmpty());
    EXPECT_EQ(lastPrompt(), "Przerwano pobieranie.");
    EXPECT_EQ(dialogs.asked().size(), 1u); // the consent only
    EXPECT_EQ(drawing->modelSpace().count(), 0);
    (void)frm;
}

// What ends the command before anything is asked of the service: the consent refused, the
// pick cancelled, a point of no system, a very large area declined, and a drawing in "1965",
// whose correction tables the program does not have.
TEST_F(GeoportalTest, QuestionsBeforeTheRequest)
{
    TVelmarFrm& frm = start();
    EXPECT_TRUE(frm.PobierzdziakizGeoportalu1->isEnabled());
    EXPECT_EQ(frm.PobierzdziakizGeoportalu1->text(), "Pobierz działki z Geoportalu");
    EXPECT_EQ(qobject_cast<QMenu*>(frm.PobierzdziakizGeoportalu1->parent())->title(), "Dodatki");

    dialogs.answerMessage(mrNo);
    importer->Run();
    EXPECT_EQ(dialogs.last<MessageRequest>()->text,
              "Do korzystania z danych katastralnych Geoportalu potrzebna jest zgoda Głównego Geodety Kraju.\r"
              "Czy chcesz kontynuować?");

    dialogs.answerMessage(mrYes);
    user.escape();
    importer->Run();
    EXPECT_EQ(dialogs.asked().size(), 2u); // no message for a cancelled pick

    dialogs.answerMessage(mrYes);
    dialogs.answerMessage(mrOk);
    pick(10, 10, 20, 20);
    importer->Run();
    EXPECT_EQ(dialogs.last<MessageRequest>()->text, "Nie rozpoznano układu współrzędnych.");

    // 7 km by 8 km asks and is declined; 6 km by 8 km, exactly 10 km across, does not ask.
    dialogs.answerMessage(mrYes);
    dialogs.answerMessage(mrNo);
    pick(E92, N92, E92 + 8000, N92 + 7000);
    importer->Run();
    EXPECT_TRUE(dialogs.last<MessageRequest>()->text.startsWith("Wskazany obszar jest bardzo duży."));
    EXPECT_TRUE(service.requests.isEmpty());
    service.answer(answerOf({}, "GML3.2"));
    dialogs.answerMessage(mrYes);
    pick(E92, N92, E92 + 8000, N92 + 6000);
    EXPECT_TRUE(importer->Run().drawn);
    EXPECT_EQ(service.requests.size(), 1);
    EXPECT_EQ(lastPrompt(), "Zakończono. Wczytano 0 działek.");

    dialogs.answerMessage(mrYes);
    pick(4600000, 5500000, 4600100, 5500100); // zone 1 of "1965"
    const GeoportalImportResult result = importer->Run();
    EXPECT_FALSE(result.drawn);
    EXPECT_EQ(lastPrompt(), "Nie wykonano z powodu błędu. Brak tablic współczynników poprawki układu 1965: "
                            "współrzędnych nie przeliczono.");
    EXPECT_EQ(service.requests.size(), 1);
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
}

// An answer of 5,000 parcels is drawn whole, with the boundaries between its precincts.
TEST_F(GeoportalTest, FiveThousandParcels)
{
    TVelmarFrm& frm = start();
    std::vector<Parcel> parcels;
    for (int row = 0; row < 50; ++row)
        for (int column = 0; column < 100; ++column)
            parcels.push_back(plain(QStringLiteral("146501_8.%1.%2").arg(row / 10 + 1, 4, 10, QChar('0')).arg(row * 100 + column + 1),
                                    column * 10, row * 10, 10));
    service.answer(answerOf(parcels, "GML2"));
    dialogs.answerMessage(mrYes);
    pick(E92, N92, E92 + 1000, N92 + 500);
    frm.PobierzdziakizGeoportalu1->trigger();
    EXPECT_EQ(lastPrompt(), "Zakończono. Wczytano 5000 działek.");
    const QMap<QString, int> counted = layers();
    EXPECT_EQ(counted.value("Geoportal_dzialki-granice"), 5000);
    EXPECT_EQ(counted.value("Geoportal_dzialki-numery"), 5000);
    EXPECT_EQ(counted.value(kPrecinctBoundaryLayer), 4 * 100); // four rows of precincts meet
}

} // namespace
