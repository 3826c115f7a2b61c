// The template notation of GML attributes: templates filled for elements, parameter strings
// written as XML, the names the XML under them takes, and references between the objects of
// one export.

#include "exchange/gml/attributetemplate.h"
#include "exchange/gml/gmlxmlwriter.h"
#include "exchange/gml/linkattributes.h"
#include "exchange/gml/paramtree.h"
#include "exchange/shared/xmlnames.h"
#include "tests/exchange/gmltestsupport.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

namespace {

TEST(WriteParamTree, ItemsBecomeElements)
{
    struct Case
    {
        const char* params;
        const char* ns;
        int version;
        const char* xml;
    } cases[] = {
        {"a=1;bt:b=2", "ges", 2, "<ges:a>1</ges:a><bt:b>2</bt:b>"},
        {"a=(b=1;c=(d=2));e=", "ges", 2, "<ges:a><ges:b>1</ges:b><ges:c><ges:d>2</ges:d></ges:c></ges:a><ges:e></ges:e>"},
        {"a=x|y|(b=1|2)", "", 2, "<a>x</a><a>y</a><a><b>1</b><b>2</b></a>"},
        // The parenthesised part of a name is read as attributes; a nil goes with them.
        {"dataPomiaru(xsi:nil='true' nilReason='inapplicable')=", "ges", 2,
         "<ges:dataPomiaru xsi:nil=\"true\" nilReason=\"inapplicable\"></ges:dataPomiaru>"},
        {"srednica(uom=\"mm\")=110", "ges", 2, "<ges:srednica uom=\"mm\">110</ges:srednica>"},
        // Links: a reference instead of a value, owned or not; "#" before it in version 1.
        {"obiekt=urn:pzgik:id:X|urn:pzgik:id:Y;rodzajPunkt=P1;obiekt2=", "ges", 2,
         "<ges:obiekt xlink:href=\"urn:pzgik:id:X\" xlink:type=\"simple\" owns=\"false\"></ges:obiekt>"
         "<ges:obiekt xlink:href=\"urn:pzgik:id:Y\" xlink:type=\"simple\" owns=\"false\"></ges:obiekt>"
         "<ges:rodzajPunkt xlink:href=\"P1\" xlink:type=\"simple\" owns=\"true\"></ges:rodzajPunkt>"
         "<ges:obiekt2></ges:obiekt2>"},
        {"obiekt=ID-1", "ges", 1, "<ges:obiekt xlink:href=\"#ID-1\" xlink:type=\"simple\" owns=\"false\"></ges:obiekt>"},
        // Material identifiers are structures from version 2 on.
        {"ges:idMaterialu=P.0.1901.0", "", 2,
         "<ges:idMaterialu><bt:BT_IdMaterialu><bt:pierwszyCzlon>P</bt:pierwszyCzlon><bt:drugiCzlon>0</bt:drugiCzlon>"
         "<bt:trzeciCzlon>1901</bt:trzeciCzlon><bt:czwartyCzlon>0</bt:czwartyCzlon></bt:BT_IdMaterialu></ges:idMaterialu>"},
        {"ges:idMaterialu=P.0.1901.0", "", 1, "<ges:idMaterialu>P.0.1901.0</ges:idMaterialu>"},
        // What cannot be XML is left out rather than written broken.
        {"$geom;a b=1;1x=2;->=12;ok=3;x(a='1' a='2' b=\"<&>\" 9='z' c)=4", "ges", 2,
         "<ges:ok>3</ges:ok><ges:x a=\"1\" b=\"<&>\">4</ges:x>"},
        {"tekst=a & b < c \"d\" 'e'", "", 2, "<tekst>a & b < c \"d\" 'e'</tekst>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParamTreeXml(QString::fromUtf8(c.params), QString::fromUtf8(c.ns), c.version),
                  QString::fromUtf8(c.xml))
            << c.params;
}

TEST(WriteParamTree, GeometryItemSplitsTheAttributes)
{
    EXPECT_EQ(ParamsBeforeGeometry("a=1;b=(c=$geom);$geom;d=2"), "a=1;b=(c=$geom);");
    EXPECT_EQ(ParamsAfterGeometry("a=1;b=(c=$geom);$geom;d=2"), "d=2");
    EXPECT_EQ(ParamsBeforeGeometry("$geom;d=2"), "");
    EXPECT_EQ(ParamsBeforeGeometry("a=1;$geometria=2"), "a=1;$geometria=2");
    EXPECT_EQ(ParamsAfterGeometry("a=1;$geometria=2"), "");
    // A text taken into the string stays one value with its separators.
    EXPECT_EQ(ParamTreeXml("t=" + ProtectParamValue("(125.34);a|b=c"), "", 2), "<t>(125.34);a|b=c</t>");
    // A nesting no schema has is written as text rather than followed.
    const QString deep = "a=" + QString(200, u'(') + "b=1" + QString(200, u')');
    EXPECT_FALSE(ParamTreeXml(deep, "", 2).contains("!"));
}

class FillAttributeTemplateTest : public ::testing::Test
{
protected:
    QString fill(const CmEntity* entity, const QString& childs, const QString& ns = "ges:GES_X")
    {
        return FillAttributeTemplate(*t.context, entity, TestRule("KOD=A;LA=L", "GM_Curve", childs, ns));
    }
    GmlTestModel t;
};

TEST_F(FillAttributeTemplateTest, SlotsFromTheElementsAttributes)
{
    const ScopedDictionaries dictionaries(
        "STAN\t\tstan\n\t\t\tE\teksploatowany\n\t\t\tN\tnieczynny\n"
        "MAIN\t\tMAIN\n\t\t\tsrednica\tśrednica\n");
    auto& line = t.add<CmPolylineEntity>("2F", "SIEC",
                                         "KOD=A;stan=eksploatowany;średnica=110;wysokosc=12,5;rzedna=-;"
                                         "dataPomiaru=2024.03.01;opis=patrz $attr(x)");
    EXPECT_EQ(fill(&line, "stan=$attr(N);srednica(uom='mm')=$attr(missing);wysokosc=$attr();rzedna=$attr(1);"
                          "dataPomiaru=$attr();uwagi=$attr(missing);brak=$attr($del);opis=$attr(y)"),
              "stan=E;srednica(uom='mm')=110;wysokosc=12.5;dataPomiaru=2024-03-01;"
              "uwagi(xsi:nil='true' nilReason='missing')=;opis=patrz $attr(x)");
    // Without the element the defaults stand, a nil reason with its unit.
    EXPECT_EQ(fill(nullptr, "stan=$attr(N);srednica(uom='mm')=$attr(unknown)"),
              "stan=N;srednica(uom='mm' xsi:nil='true' nilReason='unknown')=");
    // A slot without its closing parenthesis ends the filling where it stands.
    EXPECT_EQ(fill(&line, "stan=$attr(N);x=$attr(1"), "stan=E;x=$attr(1");
}

TEST_F(FillAttributeTemplateTest, IdentifiersOperationDatesAndValueForms)
{
    auto& pipe = t.add<CmPolylineEntity>("2F", "SIEC", "KOD=A;rodzajSieci=k;obiekt2=30;nazwa=$etykieta(x,Główna);"
                                                       "opis=$texthandle[31,\"dawny\"];numer=$cos(1)");
    auto& casing = t.add<CmPolylineEntity>("30", "SIEC", "KOD=B;rodzajUrzadz=studnia");
    auto& text = t.add<CmTextEntity>("31", "OPISY");
    text.Text = "ul. (stara); nr 5|7";
    (void)casing;
    const QString filled = fill(&pipe, "idIIP=($idiip);rodzajSieci=w;$supsprop(w);x=$gmldatetime;operat=$btoperat;"
                                       "nazwa=$attr();opis=$attr();numer=$attr(1)");
    EXPECT_TRUE(filled.startsWith("idIIP=(bt:BT_Identyfikator=(bt:lokalnyId=" + t.run.ObjectGuid("2F") +
                                  ";bt:przestrzenNazw=PL.PZGiK.0.GESUT;bt:wersjaId=2024-03-07T09:05:04));"
                                  "rodzajSieci=k;rodzajUrzadz=studnia;x=2024-03-07T09:05:04;"
                                  "operat=(bt:BT_OperatTech(gml:id=\"ID-" + t.run.IdPrefix() + "1\")=("))
        << filled.toStdString();
    EXPECT_TRUE(filled.endsWith(";nazwa=Główna;opis=" + ProtectParamValue("ul. (stara); nr 5|7") + ";numer="))
        << filled.toStdString();
    // Written, the text stays one value.
    EXPECT_TRUE(ParamTreeXml(filled, "ges", 2).contains("<ges:opis>ul. (stara); nr 5|7</ges:opis>"));
}

TEST(ResolveLinks, WholeReferencesOnly)
{
    GmlTestModel t;
    t.add<CmPolylineEntity>("12", "L", "bt:lokalnyId=a;bt:przestrzenNazw=PL.X");
    t.add<CmPolylineEntity>("123", "L", "bt:lokalnyId=b;bt:przestrzenNazw=PL.X");
    t.add<CmPolylineEntity>("7", "L", "KOD=Z");
    QString attrs = "obiekt=12|123|7|99|nic;srednica=120;opis=12;x=(obiekt=12)";
    ResolveLinkAttributes(*t.context, "GESUT", attrs);
    EXPECT_EQ(attrs, "obiekt=urn:pzgik:id:PL.X:a|urn:pzgik:id:PL.X:b|urn:pzgik:id:PL.PZGiK.0.GESUT:" +
                         t.run.ObjectGuid("7") + "|nic;srednica=120;opis=12;x=(obiekt=12)");

    t.options.BtVersion = 1;
    QString old = "obiekt=7";
    ResolveLinkAttributes(*t.context, "GESUT", old);
    EXPECT_EQ(old, "obiekt=PL.PZGiK.0.GESUT_" + t.run.ObjectGuid("7") + "_2024-03-07T09-05-04");

    t.options.BtVersion = 2;
    QString local = "a(xlink:href=\"#12\")=;b(xlink:href=\"#123\")=;c(xlink:href='#7')=;d(xlink:href=\"#\")=";
    ResolveLocalLinks(*t.context, local);
    EXPECT_EQ(local, "a(xlink:href=\"urn:pzgik:id:PL.X:a\")=;b(xlink:href=\"urn:pzgik:id:PL.X:b\")=;"
                     "c(xlink:href='#7')=;d(xlink:href=\"#\")=");

    auto& text = t.add<CmTextEntity>("40", "OPISY");
    text.Text = "12,5";
    QString handles = "h=$texthandle[40,\"1\"];g=$texthandle[41,\"dawny;tekst\"]";
    ExpandTextHandleMacros(*t.context, handles);
    EXPECT_EQ(handles, "h=12.5;g=" + ProtectParamValue("dawny;tekst"));
}

// The names the writer writes are those Qt's reader takes back, character by character: the
// letters of ASCII and "_" to begin, digits, "-" and "." besides, and beyond ASCII the classes
// of XML 1.0 up to its fourth edition (Polish letters among them, U+050A not).
TEST(XmlNames, TheWriterTakesTheNamesQtsReaderTakes)
{
    const auto readerTakes = [](const QString& name) {
        QXmlStreamReader reader(u'<' + name + QStringLiteral("/>"));
        while (!reader.atEnd())
            reader.readNext();
        return !reader.hasError();
    };
    int differ = 0;
    for (char32_t c = 0x21; c < 0x10000 && differ < 5; ++c) {
        if ((c >= 0xD800 && c < 0xE000) || c == u':' || c == u'/' || c == u'>')
            continue;
        const QString ch = QString(QChar(char16_t(c)));
        const QString first = ch + u'a';
        const QString later = u'a' + ch;
        if (IsXmlNcName(first) != readerTakes(first) || IsXmlNcName(later) != readerTakes(later)) {
            ADD_FAILURE() << "U+" << QString::number(uint(c), 16).toStdString();
            ++differ;
        }
    }
    const std::pair<const char*, bool> names[] = {
        {"ges:GES_Przewod", true}, {"egb:EGB_Budynekżółty", true}, {"_a.b-c1", true},
        {"srednica\u050Aom", false}, {"EGB Budynek", false}, {"ges:", false}, {":a", false},
        {"a:b:c", false}, {"1a", false}, {"", false},
    };
    for (const auto& [name, ok] : names)
        EXPECT_EQ(IsXmlQName(QString::fromUtf8(name)), ok) << name;
}

// An element refused is never ended and the document is not complete; an end with nothing open
// writes nothing.
TEST(GmlXmlWriter, ARefusedElementIsNotEndedAndTheDocumentIsIncomplete)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    GmlXmlWriter xml(buffer);
    xml.startDocument();
    ASSERT_TRUE(xml.startElement(QStringLiteral("gml:FeatureCollection")));
    EXPECT_FALSE(xml.startElement(QStringLiteral("ges:")));
    xml.textElement(QStringLiteral("ges:a"), QStringLiteral("1"));
    xml.endElement(); // the refused one's
    EXPECT_FALSE(xml.textElement(QStringLiteral("ges:b c"), QStringLiteral("2")));
    EXPECT_EQ(xml.depth(), 1);
    WriteParamTree(xml, QStringLiteral("x y=(z=3);w=4"), QStringLiteral("ges"), 2);
    EXPECT_EQ(xml.depth(), 1);
    xml.endElement(); // the collection's
    xml.endElement(); // one too many
    xml.endDocument();
    EXPECT_FALSE(xml.complete());
    EXPECT_EQ(xml.refusals(), 3);
    EXPECT_EQ(xml.firstRefusedName(), "ges:");
    EXPECT_EQ(CompactXml(buffer.data()),
              "<gml:FeatureCollection><ges:a>1</ges:a><ges:w>4</ges:w></gml:FeatureCollection>");
}

// The writer lays its markup out as Qt's stream writer does with automatic formatting of one
// blank, only with CR LF line ends and carriage returns in text as references: files written
// before keep their bytes. Random documents of nested elements, attributes, texts with what
// must be escaped, what XML cannot carry and what lies beyond ASCII, prefixes declared at the start of an element or
// between elements, empty elements and mixed content.
TEST(GmlXmlWriter, LaysOutItsMarkupAsQtsStreamWriterDid)
{
    const QStringList texts{QStringLiteral("1"), QStringLiteral("a < b & c > \"d\" 'e'"),
                            QString::fromUtf8("żółć Ω \xF0\x9F\x98\x80"), QStringLiteral("line\nnext\ttab"),
                            QStringLiteral("cr\rhere\r"), QStringLiteral("]]>"),
                            QStringLiteral("\x01" "bell\x07") + QChar(0xFFFE) + QChar(0xD800) +
                                QStringLiteral(" lone") + QChar(0xDC00),
                            QStringLiteral("\x02")};
    const QStringList names{QStringLiteral("gml:a"), QStringLiteral("ges:b"), QString::fromUtf8("x:żółw"),
                            QStringLiteral("c")};
    const QStringList prefixes{QStringLiteral("ges"), QStringLiteral("x"), QStringLiteral("bt")};
    QRandomGenerator random(20261217);
    for (int run = 0; run < 300; ++run) {
        QBuffer ours;
        ours.open(QIODevice::WriteOnly);
        QBuffer theirs;
        theirs.open(QIODevice::WriteOnly);
        GmlXmlWriter xml(ours);
        xml.setNamespace(QStringLiteral("x"), QStringLiteral("urn:x"));
        QXmlStreamWriter qt(&theirs);
        qt.setAutoFormatting(true);
        qt.setAutoFormattingIndent(1);
        QStringList declared;
        std::vector<int> scopes; // how many of `declared` each open element added
        const auto declareIn = [&](const QString& prefix) {
            if (declared.contains(prefix) || scopes.empty())
                return;
            xml.declare(prefix);
            qt.writeNamespace(prefix == u"x" ? QStringLiteral("urn:x") : GmlXmlWriter::KnownNamespace(prefix), prefix);
            declared << prefix;
            ++scopes.back();
        };
        const auto start = [&](const QString& name) {
            xml.startElement(name);
            qt.writeStartElement(name);
            scopes.push_back(0);
            const QString prefix = name.section(u':', 0, 0);
            if (name.contains(u':'))
                declareIn(prefix);
        };
        const auto end = [&] {
            xml.endElement();
            qt.writeEndElement();
            declared.resize(declared.size() - scopes.back());
            scopes.pop_back();
        };
        xml.startDocument();
        qt.writeStartDocument();
        start(QStringLiteral("gml:FeatureCollection"));
        for (int step = 0; step < 40; ++step) {
            const quint32 what = random.bounded(10);
            if (what < 3) {
                start(names[random.bounded(names.size())]);
                if (random.bounded(2)) {
                    const QString value = texts[random.bounded(texts.size())];
                    xml.attribute(QStringLiteral("gml:id"), value);
                    qt.writeAttribute(QStringLiteral("gml:id"), GmlXmlWriter::XmlSafe(value));
                }
            } else if (what < 5 && scopes.size() > 1) {
                end();
            } else if (what < 7) {
                const QString text = texts[random.bounded(texts.size())];
                xml.characters(text);
                const QStringList pieces = GmlXmlWriter::XmlSafe(text).split(u'\r');
                for (qsizetype i = 0; i < pieces.size(); ++i) {
                    if (i > 0)
                        qt.writeEntityReference(QStringLiteral("#13"));
                    if (!pieces[i].isEmpty())
                        qt.writeCharacters(pieces[i]);
                }
            } else if (what == 7) {
                declareIn(prefixes[random.bounded(prefixes.size())]);
            } else {
                const QString name = names[random.bounded(names.size())];
                const QString prefix = name.section(u':', 0, 0);
                if (name.contains(u':') && !declared.contains(prefix))
                    continue;
                const QString text = QString(texts[random.bounded(texts.size())]).remove(u'\r');
                xml.textElement(name, text);
                qt.writeStartElement(name);
                if (!GmlXmlWriter::XmlSafe(text).isEmpty())
                    qt.writeCharacters(GmlXmlWriter::XmlSafe(text));
                qt.writeEndElement();
            }
        }
        while (!scopes.empty())
            end();
        xml.endDocument();
        qt.writeEndDocument();
        QByteArray expected = theirs.data();
        expected.replace("\n", "\r\n");
        ASSERT_EQ(ours.data(), expected) << "run " << run;
        ASSERT_TRUE(xml.complete());
    }
}

} // namespace
