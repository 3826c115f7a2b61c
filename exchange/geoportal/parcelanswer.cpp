/*
 * Runs the GML reader over a downloaded answer with a single rule and checks the answer on the
 * way. While ReadGmlFile fills the caller's model, the inspect callback searches the elements it
 * is handed for a service exception and for an srsName other than EPSG:2180. Either finding takes
 * this read's entities out again and replaces the result by the reason; otherwise holes and
 * further polygons get their parcel's code and identifier.
 */
#include "exchange/geoportal/parcelanswer.h"

#include "common/language.h"
#include "common/paramstring.h"
#include "exchange/geoportal/serviceexception.h"
#include "exchange/gml/gmlgeometryreader.h"
#include "exchange/gml/gmlnode.h"
#include "exchange/shared/gmloptions.h"
#include "exchange/shared/gmlrule.h"
#include "model/cadmodel.h"

#include <QStringList>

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

// The first srsName of the element, or of one in it, that names another system than the
// request's.
std::optional<QString> foreignSystemIn(const GmlNode& node)
{
    for (const auto& [name, value] : node.attributes) {
        // For "gml:srsName" the colon is at 3 and the slice starts at 4; without a prefix indexOf
        // gives -1, so the slice starts at 0 and keeps the whole name.
        if (QStringView(name).sliced(name.indexOf(u':') + 1) == u"srsName" && !value.isEmpty() &&
            EpsgCodeOfSrsName(value) != u"2180")
            return value.trimmed();
    }
    for (const auto& child : node.children) {
        if (std::optional<QString> found = foreignSystemIn(*child))
            return found;
    }
    return std::nullopt;
}

} // namespace

QString ForeignSystemMessage(const QString& srsName)
{
    return LangMsg(QStringLiteral("GeoportalMsgForeignSystem"),
                   QStringLiteral("Odpowiedź serwisu podaje współrzędne w układzie %1 zamiast zamówionego EPSG:2180; "
                                  "działki nie zostały wczytane."))
        .arg(srsName);
}

ParcelAnswer ReadParcelAnswer(const QString& fileName, CoordinateSystemTable& systems, CmEntities& parcels)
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
    ParcelAnswer answer;
    QStringList refusals;
    request.inspect = [&](const GmlNode& element) {
        // An exception without text still sets refusal, to an empty string, so it is not mistaken
        // for an answer without a refusal.
        if (const std::optional<QString> messages = ServiceExceptionMessage(element)) {
            if (!messages->isEmpty())
                refusals << *messages;
            answer.refusal = refusals.join(u'\n');
        }
        if (!answer.foreignSystem)
            answer.foreignSystem = foreignSystemIn(element);
    };
    const int before = parcels.Count();
    answer.read = ReadGmlFile(request, parcels);
    if (answer.refusal || answer.foreignSystem) {
        // Nothing of such an answer is drawn.
        while (parcels.Count() > before)
            parcels.TakeEntity(parcels.Count() - 1);
        // The fresh result also drops the parts, which pointed at the entities just removed.
        answer.read = GmlReadResult{};
        answer.read.error = answer.refusal ? *answer.refusal : ForeignSystemMessage(*answer.foreignSystem);
        return answer;
    }
    // The shared code and identifier let a later run find these parts and drop them together with
    // their parcel.
    for (const GmlFeaturePart& part : answer.read.parts) {
        const QString id = GetParam(part.feature->XDataString, QStringLiteral("IDENTYFIKATOR"));
        if (!id.isEmpty())
            part.part->XDataString = QStringLiteral("KOD=GPDZI;IDENTYFIKATOR=") + id;
    }
    return answer;
}
