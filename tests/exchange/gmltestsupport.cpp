/*
 * Turns what an export left behind into plain values that a test can compare. One part works in
 * memory: it writes a parameter string through the XML writer and flattens the bytes to one line.
 * The other part hands a finished file to outside programs and gives back their output as text, a
 * list or JSON. Failures come back inside those same values, so a comparison with the expected
 * result fails and shows the reason.
 */
#include "tests/exchange/gmltestsupport.h"

#include "definitions/dictionaries.h"
#include "exchange/gml/gmlxmlwriter.h"
#include "exchange/gml/paramtree.h"

#include "tests/support/pythonoracle.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

// Text and attribute values come out decoded, so &lt; in the file is < here; check escaping on the
// raw bytes. An empty element gives a start and an end tag.
QString CompactXml(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    QString out;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            out += u'<' + reader.qualifiedName().toString();
            for (const QXmlStreamAttribute& a : reader.attributes())
                out += u' ' + a.qualifiedName().toString() + QStringLiteral("=\"") + a.value().toString() + u'"';
            out += u'>';
            break;
        case QXmlStreamReader::EndElement:
            out += QStringLiteral("</") + reader.qualifiedName().toString() + u'>';
            break;
        case QXmlStreamReader::Characters:
            if (!reader.isWhitespace())
                out += reader.text().toString();
            break;
        default:
            break;
        }
    }
    // Broken XML keeps what was read up to the error and gets a marker, so it cannot equal the
    // expected text.
    if (reader.hasError())
        out += QStringLiteral(" !") + reader.errorString();
    return out;
}

QString ParamTreeXml(const QString& params, const QString& defaultNs, int btVersion)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The block ends the writer's life before the buffer is read.
        GmlXmlWriter xml(buffer);
        xml.startDocument();
        xml.startElement(QStringLiteral("root"));
        WriteParamTree(xml, params, defaultNs, btVersion);
        xml.endElement();
        xml.endDocument();
    }
    const QString compact = CompactXml(buffer.data());
    // <root> has 6 characters and </root> has 7. For <root><a>1</a></root>, 21 - 13 leaves the 8
    // of <a>1</a>.
    return compact.mid(6, compact.size() - 13); // without <root> and </root>
}

GmlRule TestRule(const QString& key, const QString& target, const QString& childs,
                 const QString& elementName, const QString& base)
{
    GmlRule rule;
    rule.Key = key;
    rule.Target = target;
    rule.Childs = childs;
    rule.ElementName = elementName;
    // The part before the first colon: ges:GES_X gives ges. A name without a colon would give the
    // whole name.
    rule.NsId = elementName.section(u':', 0, 0);
    rule.Base = base;
    return rule;
}

QString XmllintErrors(const QString& path)
{
    QProcess process;
    // Complaints go to the error channel, so both channels are read as one.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    // Also false when the program could not be started.
    if (!process.waitForFinished(120000))
        return QStringLiteral("xmllint did not finish");
    return QString::fromUtf8(process.readAll()).trimmed() +
           (process.exitCode() != 0 ? QStringLiteral(" (exit %1)").arg(process.exitCode()) : QString());
}

QStringList OgrLayers(const QString& path)
{
    QProcess process;
    // No ".gfs" beside the file: a file written again under its name is read for what it holds.
    process.start(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-so"), QStringLiteral("-al"),
                                              QStringLiteral("-oo"), QStringLiteral("WRITE_GFS=NO"), path});
    if (!process.waitForFinished(120000))
        return {QStringLiteral("ogrinfo did not finish")};
    QStringList layers;
    QString name, geometry, count;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n')) {
        if (line.startsWith(QLatin1String("Layer name: "))) {
            name = line.mid(12).trimmed();
        } else if (line.startsWith(QLatin1String("Geometry: "))) {
            geometry = line.mid(10).trimmed();
        } else if (line.startsWith(QLatin1String("Feature Count: "))) {
            count = line.mid(15).trimmed();
        } else if (line.startsWith(QLatin1String("Extent: "))) {
            // The extent closes a layer's entry, as name, geometry and count come before it.
            layers << name + QStringLiteral(": ") + geometry + QStringLiteral(", ") + count + QStringLiteral(", ") +
                          line.mid(8).trimmed();
            name.clear();
        }
    }
    // A last layer without an extent still gets its entry.
    if (!name.isEmpty())
        layers << name + QStringLiteral(": ") + geometry + QStringLiteral(", ") + count;
    const QString errors = QString::fromUtf8(process.readAllStandardError()).trimmed();
    if (!errors.isEmpty())
        layers << QStringLiteral("stderr: ") + errors;
    return layers;
}

QJsonObject OracleFeatures(const QString& path)
{
    QString output;
    const int code = runOracle(QStringLiteral("exchange/gml_oracle.py"), {path}, &output);
    // EXPECT, since ASSERT needs a function returning void. Unreadable output gives an empty
    // object.
    EXPECT_EQ(code, 0) << output.toStdString();
    return QJsonDocument::fromJson(output.toUtf8()).object();
}
