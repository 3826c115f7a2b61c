#include "exchange/geoportal/parcelanswer.h"

#include "common/language.h"
#include "common/paramstring.h"
#include "exchange/gml/gmlgeometryreader.h"
#include "exchange/shared/gmloptions.h"
#include "exchange/shared/gmlrule.h"
#include "model/cadmodel.h"

#include <QFile>
#include <QXmlStreamReader>

#include <vector>

namespace {

GmlRule downloadRule()
{
    GmlRule rule;
    rule.Key = QStringLiteral("KOD=GPDZI;LA=Geoportal_dzialki-granice");
    rule.Target = QStringLiteral("GM_Surface");
    rule.NsId = QStringLiteral("G2_GO_WFS");
    rule.ElementName = QStringLiteral("G2_GO_WFS:Dzialki");
    rule.AtFlag = true;
    return rule;
}

} // namespace

QString ForeignSystemMessage(const QString& srsName)
{
    return LangMsg(QStringLiteral("GeoportalMsgForeignSystem"),
                   QStringLiteral("Odpowiedź serwisu podaje współrzędne w układzie %1 zamiast zamówionego EPSG:2180; "
                                  "działki nie zostały wczytane."))
        .arg(srsName);
}

std::optional<QString> ForeignAnswerSystem(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView srsName = xml.attributes().value(QLatin1String("srsName"));
        if (!srsName.isEmpty() && EpsgCodeOfSrsName(srsName.toString()) != u"2180")
            return srsName.trimmed().toString();
    }
    return std::nullopt;
}

GmlReadResult ReadParcelAnswer(const QString& fileName, CoordinateSystemTable& systems, CmEntities& parcels)
{
    if (const std::optional<QString> system = ForeignAnswerSystem(fileName)) {
        GmlReadResult refused;
        refused.error = ForeignSystemMessage(*system);
        return refused;
    }
    const std::vector<GmlRule> rules{downloadRule()};
    GmlOptions options;
    GmlReadRequest request;
    request.fileName = fileName;
    request.rules = &rules;
    request.options = &options;
    request.systems = &systems;
    // The request named EPSG:2180 in WFS 1.0.0, whose order is the easting first.
    request.askGeodetic = [] { return false; };
    GmlReadResult read = ReadGmlFile(request, parcels);
    for (const GmlFeaturePart& part : read.parts) {
        const QString id = GetParam(part.feature->XDataString, QStringLiteral("IDENTYFIKATOR"));
        if (!id.isEmpty())
            part.part->XDataString = QStringLiteral("KOD=GPDZI;IDENTYFIKATOR=") + id;
    }
    return read;
}
