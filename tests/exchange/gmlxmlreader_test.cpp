// The XML reader under the GML reader: token for token as Qt's QXmlStreamReader read the same
// documents, the same refusals of broken ones, and no more of the device held than a chunk.

#include "common/fileerrors.h"
#include "exchange/gml/gmlxmlreader.h"
#include "tests/exchange/xmltokenstream.h"

#include <QBuffer>
#include <QHash>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>

#include <string_view>

#include <gtest/gtest.h>

namespace {

// A random document of nested elements: prefixed and unprefixed names, namespace declarations
// at any depth (prefixes bound again deeper, the default namespace set and unset), attributes
// with and without prefixes in both quotes, texts with references, CDATA, comments,
// instructions, blanks between elements, CR LF and lone CR, and letters beyond ASCII.
QString randomDocument(QRandomGenerator& random, bool astral)
{
    const QStringList texts{QStringLiteral("1.5 2.5"), QStringLiteral("a &lt; b &amp;&amp; c &gt; d"),
                            QStringLiteral("&quot;q&quot; &apos;a&apos;"), QString::fromUtf8("żółć ĄĘ"),
                            QStringLiteral("&#65;&#x42;&#x17c;"), QStringLiteral("\r\n  "), QStringLiteral("x\ry\r\nz\n"),
                            QStringLiteral("  \t "), QStringLiteral("&#32;"), QStringLiteral("]"),
                            QStringLiteral("<![CDATA[ <raw> & ]] ]]>"), QStringLiteral("<![CDATA[]]>"),
                            QStringLiteral("<!-- note - here -->"), QStringLiteral("<?pi some data?>"),
                            QStringLiteral("<?target?>"), QStringLiteral("&#10;&#13;&#9;")};
    const QStringList values{QStringLiteral("v"), QStringLiteral("a\tb\nc\r\nd\re"), QStringLiteral("&amp;&lt;&gt;"),
                             QStringLiteral("&#9;&#10;&#13;"), QString::fromUtf8("łąka"), QStringLiteral(""),
                             QStringLiteral("  spaced  ")};
    const QStringList locals{QStringLiteral("a"), QStringLiteral("posList"), QString::fromUtf8("żółw"),
                             QStringLiteral("b.c-d_e"), QStringLiteral("FeatureCollection")};
    const QStringList prefixes{QStringLiteral("p"), QStringLiteral("q"), QStringLiteral("gml")};
    const QStringList uris{QStringLiteral("urn:one"), QStringLiteral("urn:two"), QStringLiteral("http://www.opengis.net/gml/3.2")};
    struct Scope
    {
        QString name;
        QHash<QString, QString> bound; // prefix: namespace
    };
    std::vector<Scope> open;
    QString xml;
    const auto pick = [&](const QStringList& list) { return list[random.bounded(list.size())]; };
    const auto bound = [&](const QString& prefix) {
        for (const Scope& s : open) {
            if (s.bound.contains(prefix))
                return true;
        }
        return false;
    };
    const auto uriOf = [&](const QString& prefix) {
        for (auto s = open.rbegin(); s != open.rend(); ++s) {
            if (s->bound.contains(prefix))
                return s->bound.value(prefix);
        }
        return QString();
    };
    const auto startTag = [&] {
        Scope scope;
        QString attributes;
        const int declarations = random.bounded(3);
        for (int i = 0; i < declarations; ++i) {
            const QString prefix = random.bounded(4) == 0 ? QString() : pick(prefixes);
            if (scope.bound.contains(prefix))
                continue;
            const QString uri = prefix.isEmpty() && random.bounded(3) == 0 ? QString() : pick(uris);
            scope.bound.insert(prefix, uri);
            attributes += (prefix.isEmpty() ? QStringLiteral(" xmlns") : QStringLiteral(" xmlns:") + prefix) + QStringLiteral("=\"") + uri + u'"';
        }
        open.push_back(scope);
        QStringList usable;
        for (const QString& p : prefixes) {
            if (bound(p))
                usable << p;
        }
        const QString prefix = !usable.isEmpty() && random.bounded(2) ? pick(usable) : QString();
        open.back().name = (prefix.isEmpty() ? QString() : prefix + u':') + pick(locals);
        QStringList names; // each attribute once, by its namespace and local name
        const int count = random.bounded(3);
        for (int i = 0; i < count; ++i) {
            const QString attributePrefix = !usable.isEmpty() && random.bounded(2) ? pick(usable) : QString();
            const QString local = pick(locals);
            const QString name = (attributePrefix.isEmpty() ? QString() : attributePrefix + u':') + local;
            const QString key = (attributePrefix.isEmpty() ? QString() : uriOf(attributePrefix)) + u'|' + local;
            if (names.contains(key))
                continue;
            names << key;
            const QString quote = random.bounded(2) ? QStringLiteral("\"") : QStringLiteral("'");
            attributes += u' ' + name + (random.bounded(2) ? QStringLiteral("=") : QStringLiteral(" = ")) + quote +
                          pick(values) + (quote == QLatin1String("\"") ? QStringLiteral("'") : QStringLiteral("&quot;")) + quote;
        }
        return u'<' + open.back().name + attributes;
    };
    if (random.bounded(2))
        xml += QStringLiteral("<!-- before -->\r\n<?style sheet?>\n");
    xml += startTag() + u'>';
    for (int step = 0; step < 30 && !open.empty(); ++step) {
        const quint32 what = random.bounded(8);
        if (what < 2) {
            xml += startTag() + u'>';
        } else if (what == 2) {
            xml += startTag() + (random.bounded(2) ? QStringLiteral("/>") : QStringLiteral(" />"));
            open.pop_back();
        } else if (what == 3 && open.size() > 1) {
            xml += QStringLiteral("</") + open.back().name + (random.bounded(3) ? QStringLiteral(">") : QStringLiteral(" \n>"));
            open.pop_back();
        } else {
            xml += pick(texts);
            if (astral && random.bounded(4) == 0)
                xml += QString::fromUtf8("\xF0\x9F\x98\x80");
        }
    }
    while (!open.empty()) {
        xml += QStringLiteral("</") + open.back().name + u'>';
        open.pop_back();
    }
    if (random.bounded(2))
        xml += QStringLiteral("\r\n<!-- after -->\n");
    return xml;
}

// The document in one of the encodings a file comes in: UTF-8 with or without a declaration
// or a byte order mark, ISO-8859-2 declared, UTF-16 by its byte order mark.
QByteArray encoded(const QString& body, int how)
{
    switch (how) {
    case 1: return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + body.toUtf8();
    case 2: return "\xEF\xBB\xBF" + body.toUtf8();
    case 3: {
        QStringEncoder latin2("ISO-8859-2");
        return QByteArray("<?xml version='1.0' encoding='ISO-8859-2' standalone='yes'?>") + QByteArray(latin2(body));
    }
    case 4: {
        QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        return utf16(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") + body);
    }
    default: return body.toUtf8();
    }
}

TEST(GmlXmlReader, ReadsDocumentsTokenForTokenAsQtsReaderDid)
{
    QRandomGenerator random(20261217);
    for (int run = 0; run < 400; ++run) {
        const int how = run % 5;
        const QByteArray document = encoded(randomDocument(random, how != 3), how);
        const xmltokens::Stream qt = xmltokens::Qt(document);
        ASSERT_EQ(qt.error, QXmlStreamReader::NoError) << "run " << run << "\n" << document.toStdString();
        // Chunks of any size, so that every token is cut somewhere.
        for (const qsizetype chunk : {qsizetype(1), qsizetype(2), qsizetype(5), qsizetype(13), GmlXmlReader::kChunkSize}) {
            const xmltokens::Stream ours = xmltokens::Ours(document, chunk);
            ASSERT_EQ(ours.tokens, qt.tokens) << "run " << run << ", chunk " << chunk << "\n" << document.toStdString();
            ASSERT_EQ(ours.error, QXmlStreamReader::NoError);
        }
    }
}

// Broken documents: each refused with the error Qt's reader gives (its kind, which words the
// Polish message, and the line), the tokens before it the same.
TEST(GmlXmlReader, RefusesBrokenDocumentsAsQtsReaderDid)
{
    constexpr auto broken = QXmlStreamReader::NotWellFormedError;
    constexpr auto premature = QXmlStreamReader::PrematureEndOfDocumentError;
    struct Case
    {
        const char* what;
        QByteArray document;
        QXmlStreamReader::Error error;
        qint64 line;
    } cases[] = {
        {"mismatched end tag", "<a>\n<b>\n</c></a>", broken, 3},
        {"end tag of no element", "<a/></a>", broken, 1},
        {"ends inside an element", "<a>\n<b>\n", premature, 3},
        {"ends inside a tag", "<a>\r\n<b x=\"1", premature, 2},
        {"ends inside a reference", "<a>&am", premature, 1},
        {"ends inside a comment", "<a><!-- x", premature, 1},
        {"ends inside CDATA", "<a><![CDATA[x", premature, 1},
        {"empty file", "", premature, 1},
        {"only a comment", "<!-- c -->", premature, 1},
        {"unbound element prefix", "<a>\n<p:b/></a>", broken, 2},
        {"unbound attribute prefix", "<a p:x=\"1\"/>", broken, 1},
        {"prefix out of its scope", "<a><b xmlns:p=\"u\"/><p:c/></a>", broken, 1},
        {"unknown entity", "<a>x &nbsp;</a>", broken, 1},
        {"bad decimal reference", "<a>&#0;</a>", broken, 1},
        {"bad hexadecimal reference", "<a>&#xD800;</a>", broken, 1},
        {"reference beyond Unicode", "<a>&#x110000;</a>", broken, 1},
        {"reference without ;", "<a>&#65</a>", broken, 1},
        {"bare ampersand", "<a>a & b</a>", broken, 1},
        {"< in an attribute value", "<a x=\"<\"/>", broken, 1},
        {"repeated attribute", "<a x=\"1\" x=\"2\"/>", broken, 1},
        {"repeated by namespace", "<a xmlns:p=\"u\" xmlns:q=\"u\" p:x=\"1\" q:x=\"2\"/>", broken, 1},
        {"unquoted value", "<a x=1/>", broken, 1},
        {"attributes not apart", "<a x=\"1\"y=\"2\"/>", broken, 1},
        {"text after the root", "<a/>\nx", broken, 2},
        {"second root", "<a/><b/>", broken, 1},
        {"text before the root", "to nie jest XML", broken, 1},
        {"name starting with a digit", "<1a/>", broken, 1},
        {"two colons", "<a:b:c xmlns:a=\"u\"/>", broken, 1},
        {"empty namespace of a prefix", "<a xmlns:p=\"\"/>", broken, 1},
        {"xml prefix rebound", "<a xmlns:xml=\"u\"/>", broken, 1},
        {"control character in text", "<a>\x01</a>", broken, 1},
        {"noncharacter in text", "<a>\xEF\xBF\xBE</a>", broken, 1},
        {"]]> in text", "<a>]]></a>", broken, 1},
        {"-- in a comment", "<a><!-- a -- b --></a>", broken, 1},
        {"declaration not first", " <?xml version=\"1.0\"?><a/>", broken, 1},
        {"declaration inside", "<a><?xml version=\"1.0\"?></a>", broken, 1},
        {"unsupported version", "<?xml version=\"1.1\"?><a/>", broken, 1},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"nonesuch\"?><a/>", broken, 1},
        {"badly encoded UTF-8", "<a>\xC5</a>", broken, 1},
        {"CDATA outside the root", "<![CDATA[x]]><a/>", broken, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const xmltokens::Stream qt = xmltokens::Qt(c.document);
        const xmltokens::Stream ours = xmltokens::Ours(c.document);
        EXPECT_EQ(ours.error, c.error);
        EXPECT_EQ(ours.errorLine, c.line);
        EXPECT_EQ(qt.error, c.error);
        EXPECT_EQ(qt.errorLine, c.line);
        EXPECT_EQ(ours.tokens, qt.tokens);
    }
}

// A NUL is refused wherever it stands, also where Qt's reader passed over it (after "]]", in an
// instruction) and dropped it from what it read.
TEST(GmlXmlReader, RefusesEveryNul)
{
    for (const QByteArray& document : {QByteArray("<a>x\0y</a>", 10), QByteArray("<a>]]\0x</a>", 11),
                                       QByteArray("<a><?p\x10\0data?></a>", 18), QByteArray("<a/>\0", 5),
                                       QByteArray("<a b\0c=\"1\"/>", 12)}) {
        SCOPED_TRACE(document.toPercentEncoding().toStdString());
        EXPECT_EQ(xmltokens::Ours(document).error, QXmlStreamReader::NotWellFormedError);
    }
}

// The caller's own refusal stops the reading with its message, at the line it stands on, as the
// GML reader tells its limits.
TEST(GmlXmlReader, TheCallersErrorPassesThrough)
{
    QBuffer device;
    device.setData("<a>\n<b>\n<c/></b></a>");
    device.open(QIODevice::ReadOnly);
    GmlXmlReader xml(device);
    while (!(xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"b")) {
        ASSERT_FALSE(xml.atEnd());
    }
    xml.raiseError(QStringLiteral("Zbyt głęboko zagnieżdżone elementy."));
    EXPECT_TRUE(xml.atEnd());
    EXPECT_EQ(xml.readNext(), QXmlStreamReader::Invalid);
    EXPECT_EQ(xml.lineNumber(), 2);
    EXPECT_EQ(XmlErrorText(xml.error(), xml.errorString()), "Zbyt głęboko zagnieżdżone elementy.");
}

// A DOCTYPE is refused, with and without an internal subset, in Polish and at its line: GML
// files carry none, and its subset is not read by rules of our own that could see another
// document than XML does (an apostrophe of an instruction in it is no string).
TEST(GmlXmlReader, RefusesADoctype)
{
    const QByteArray root = "<a x='1'>t</a>";
    for (const QByteArray& doctype : {QByteArray("<!DOCTYPE a>\n"), QByteArray("<!DOCTYPE a SYSTEM \"a.dtd\">\n"),
                                      QByteArray("<!DOCTYPE a [\n<!ENTITY e \"x>y\">\n<!-- ] > -->\n]>\n"),
                                      QByteArray("<!DOCTYPE a [<?note it's?>]>\n")}) {
        SCOPED_TRACE(doctype.toStdString());
        for (const QByteArray& document : {doctype + root, "<?xml version=\"1.0\"?>\n<!-- c -->\n" + doctype + root}) {
            const xmltokens::Stream s = xmltokens::Ours(document, 3);
            EXPECT_EQ(s.error, QXmlStreamReader::CustomError);
            EXPECT_EQ(s.errorLine, document.count('\n') - doctype.count('\n') + 1);
            EXPECT_FALSE(s.tokens.join(u'\n').contains(QStringLiteral("a||a|")));
        }
    }
    QBuffer device;
    device.setData("<!DOCTYPE a>" + root);
    device.open(QIODevice::ReadOnly);
    GmlXmlReader xml(device);
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_EQ(XmlErrorText(xml.error(), xml.errorString()), "plik zawiera deklarację DOCTYPE, której program nie czyta");
}

// A tag of many attributes reads to Qt's tokens, and a repeat among them, by name or by
// namespace, is refused as Qt's reader refuses it.
TEST(GmlXmlReader, ManyAttributesOfATag)
{
    QByteArray many;
    for (int i = 0; i < 300; ++i)
        many += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\" p:b" + QByteArray::number(i) + "='x'";
    const QByteArray open = "<r xmlns:p=\"u\" xmlns:q=\"u\"><e";
    const struct
    {
        const char* what;
        QByteArray document;
    } cases[] = {
        {"all apart", open + many + "/></r>"},
        {"a name again, last", open + many + " a0=\"2\"/></r>"},
        {"a name again, among them", open + " a150=\"2\"" + many + "/></r>"},
        {"the same namespace by another prefix", open + many + " q:b299='y'/></r>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const xmltokens::Stream qt = xmltokens::Qt(c.document);
        const xmltokens::Stream ours = xmltokens::Ours(c.document);
        EXPECT_EQ(ours.error, qt.error);
        EXPECT_EQ(ours.tokens, qt.tokens);
    }
    EXPECT_EQ(xmltokens::Qt(cases[0].document).error, QXmlStreamReader::NoError);
    EXPECT_EQ(xmltokens::Qt(cases[1].document).error, QXmlStreamReader::NotWellFormedError);
}

// What Qt's reader lets pass and xmllint refuses is refused, of the markup and of the bytes
// (an encoding is declared only of those both decode alike): a file is read as both read it, or
// not at all.
TEST(GmlXmlReader, RefusesWhatXmllintRefusesThoughQtReads)
{
    QByteArray loneSurrogate = "\xFF\xFE";
    for (const char16_t c : std::u16string_view(u"<a>x\xD800y</a>"))
        loneSurrogate += QByteArray(reinterpret_cast<const char*>(&c), 2);
    const struct
    {
        const char* what;
        QByteArray document;
    } cases[] = {
        {"a character reference of 0x", "<a>&#x0x41;</a>"},
        {"a prefix declared twice by a tag", "<a xmlns:p=\"u\" xmlns:p=\"v\"/>"},
        {"an attribute name of a character no name holds", "<a x\xC3\x97=\"1\"/>"},
        {"an attribute name that starts so", "<a \xC3\x97=\"1\"/>"},
        {"a local name of an attribute so", "<a x:\xC3\x97=\"1\" xmlns:x=\"u\"/>"},
        {"an instruction's target so", "<?pi\xC3\x97?><a/>"},
        {"a lone surrogate in a text", loneSurrogate},
        {"a byte windows-1250 leaves undefined", "<?xml version=\"1.0\" encoding=\"windows-1250\"?><a>\xB9\x81</a>"},
        {"a byte beyond US-ASCII", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><a>\xB9</a>"},
        {"a byte UTF-7 holds no place for", "<?xml version=\"1.0\" encoding=\"UTF-7\"?><a>\x8E</a>"},
        {"a character begun in the last byte", "<a>\xC5\xBC</a>\xC5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(xmltokens::Qt(c.document).error, QXmlStreamReader::NoError);
        const xmltokens::Stream ours = xmltokens::Ours(c.document);
        EXPECT_EQ(ours.error, QXmlStreamReader::NotWellFormedError);
        EXPECT_EQ(xmltokens::Ours(c.document, 3).error, QXmlStreamReader::NotWellFormedError);
    }
    // A file of plain ASCII that says so is read as both read it.
    for (const QByteArray name : {"US-ASCII", "ascii"}) {
        const QByteArray ascii = "<?xml version=\"1.0\" encoding=\"" + name + "\"?><a b=\"c\">d</a>";
        EXPECT_EQ(xmltokens::Ours(ascii).error, QXmlStreamReader::NoError);
        EXPECT_EQ(xmltokens::Ours(ascii).tokens, xmltokens::Qt(ascii).tokens);
    }
    // What both read of windows-1250 is read, by its other names too.
    for (const QByteArray name : {"Windows-1250", "cp1250"}) {
        const QByteArray polish = "<?xml version=\"1.0\" encoding=\"" + name + "\"?><a>\xB9\x9C\x8D</a>";
        EXPECT_EQ(xmltokens::Ours(polish).tokens, xmltokens::Qt(polish).tokens);
        EXPECT_TRUE(xmltokens::Ours(polish).tokens.join(u'\n').contains(QStringLiteral("ąśŤ")));
    }
}

// A large document is read in chunks: when its first element has been read, little more than a
// chunk of it has left the device.
TEST(GmlXmlReader, HoldsNoMoreThanAChunkOfTheDevice)
{
    QByteArray document = "<a>";
    for (int i = 0; i < 100000; ++i)
        document += "<b x=\"1\">2 3</b>\n";
    document += "</a>";
    QBuffer device;
    device.setData(document);
    device.open(QIODevice::ReadOnly);
    GmlXmlReader xml(device);
    qsizetype elements = 0;
    qint64 mostAhead = 0;
    qint64 lineBefore = 1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        ++elements;
        const qint64 line = xml.lineNumber();
        ASSERT_GE(line, lineBefore);
        lineBefore = line;
        // Where the reading stands in the file: every line of the elements is as long.
        const qint64 at = 3 + (line - 1) * 17;
        mostAhead = std::max(mostAhead, device.pos() - at);
    }
    EXPECT_FALSE(xml.hasError());
    EXPECT_EQ(elements, 100001);
    EXPECT_EQ(lineBefore, 100000);
    EXPECT_LE(mostAhead, 2 * GmlXmlReader::kChunkSize);
}

} // namespace
