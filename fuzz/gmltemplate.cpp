// The template notation of GML attributes: a template filled from any attribute string and
// written as XML must end, the XML must be well-formed whatever the two texts hold (an element
// whose name a reader would refuse is not written), every element name written must be one
// Qt's reader takes back, a document written whole gives back, in order, the names of the
// template's and the attribute string's items, and the text must read back as it was.
// Input: the template, a line break, the element's attribute string, a line break, a text.
#include "common/functioncall.h"
#include "common/paramstring.h"
#include "exchange/gml/attributetemplate.h"
#include "exchange/gml/gmlcontext.h"
#include "exchange/gml/gmlrunstate.h"
#include "exchange/gml/gmlxmlwriter.h"
#include "exchange/gml/linkattributes.h"
#include "exchange/gml/paramtree.h"
#include "exchange/shared/gmlrule.h"
#include "fuzz/support/fuzzinput.h"
#include "model/cadmodel.h"

#include <QBuffer>
#include <QXmlStreamReader>

#include <cstddef>
#include <cstdint>

namespace {

// Well-formed, the text of its last bt:tekst, and the names of the elements in the root, a run
// of one name (the values of an item split at "|") given once.
bool wellFormed(const QByteArray& xml, QString& text, QStringList& names)
{
    QXmlStreamReader reader(xml);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::StartElement) {
            const QString name = reader.qualifiedName().toString();
            if (depth == 1 && (names.isEmpty() || names.last() != name))
                names << name;
            if (name == u"bt:tekst") {
                text = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                continue;
            }
            ++depth;
        }
    }
    return !reader.hasError();
}

// The element names of the items that have a value, qualified by the prefix when they have
// none; a run of one name given once.
void appendItemNames(const QString& params, const QString& prefix, QStringList& names)
{
    for (const QString& item : ParamsToStringList(params, QStringLiteral(";"), true)) {
        const qsizetype eq = PosTopLevel(QStringLiteral("="), item);
        if (eq < 0)
            continue;
        QString name = item.left(eq).trimmed();
        name.truncate(name.indexOf(u'(') < 0 ? name.size() : name.indexOf(u'('));
        if (name.isEmpty())
            continue;
        if (!prefix.isEmpty() && !name.contains(u':'))
            name = prefix + u':' + name;
        if (names.isEmpty() || names.last() != name)
            names << name;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QStringList parts = fuzzing::textOf(data, size).split(QLatin1Char('\n'));
    const QString childs = parts.value(0);
    const QString attrs = parts.value(1);
    ParseFunctionCall(childs, 20);

    CmEntities model;
    auto& line = model.Add<CmPolylineEntity>();
    line.Handle = QStringLiteral("1A");
    line.Layer = QStringLiteral("L");
    line.XDataString = attrs;
    line.AddVertex(0, 0, 0);
    line.AddVertex(1, 1, 0);
    auto& text = model.Add<CmTextEntity>();
    text.Handle = QStringLiteral("2B");
    text.Layer = QStringLiteral("L");
    text.Text = parts.value(2);
    auto& symbol = model.Add<CmSymbolEntity>();
    symbol.Handle = QStringLiteral("3C");
    symbol.XDataString = attrs;

    GmlOptions options;
    GmlRunState run(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    GmlContext context(model, options, run);
    GmlRule rule;
    rule.Key = QStringLiteral("KOD=A;LA=L;LA_=L;TH_=0");
    rule.NsId = QStringLiteral("ges");
    rule.ElementName = QStringLiteral("ges:GES_X");
    rule.Base = QStringLiteral("GESUT");
    rule.Childs = childs;

    for (int version : {1, 2}) {
        options.BtVersion = version;
        for (const CmEntity* entity : {static_cast<const CmEntity*>(&line), static_cast<const CmEntity*>(&symbol),
                                       static_cast<const CmEntity*>(nullptr)}) {
            QString filled = FillAttributeTemplate(context, entity, rule);
            ResolveLinkAttributes(context, rule.Base, filled);
            ResolveLocalLinks(context, filled);
            ExpandTextHandleMacros(context, filled);
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            bool whole = false;
            {
                GmlXmlWriter xml(buffer);
                xml.startDocument();
                xml.startElement(QStringLiteral("gml:FeatureCollection"));
                WriteParamTree(xml, ParamsBeforeGeometry(filled), rule.NsId, version);
                WriteParamTree(xml, ParamsAfterGeometry(filled), rule.NsId, version);
                WriteParamTree(xml, attrs, QString(), version);
                xml.textElement(QStringLiteral("bt:tekst"), text.Text);
                xml.endElement();
                xml.endDocument();
                fuzzing::check(!xml.hasError());
                fuzzing::check(xml.depth() == 0);
                fuzzing::check(xml.complete() == (xml.refusals() == 0));
                whole = xml.complete();
            }
            QString readText;
            QStringList readNames;
            fuzzing::check(wellFormed(buffer.data(), readText, readNames));
            fuzzing::check(readText == GmlXmlWriter::XmlSafe(text.Text));
            if (whole && ParenthesesPair(filled) && ParenthesesPair(attrs)) {
                QStringList names;
                appendItemNames(ParamsBeforeGeometry(filled), rule.NsId, names);
                appendItemNames(ParamsAfterGeometry(filled), rule.NsId, names);
                appendItemNames(attrs, QString(), names);
                appendItemNames(QStringLiteral("bt:tekst=x"), QString(), names);
                fuzzing::check(readNames == names);
            }
        }
    }
    return 0;
}
