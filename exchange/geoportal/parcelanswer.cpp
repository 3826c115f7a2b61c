#include "exchange/geoportal/parcelanswer.h"

#include "common/paramstring.h"
#include "exchange/shared/gmloptions.h"
#include "exchange/shared/gmlrule.h"
#include "model/cadmodel.h"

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

GmlReadResult ReadParcelAnswer(const QString& fileName, CoordinateSystemTable& systems, CmEntities& parcels)
{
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
