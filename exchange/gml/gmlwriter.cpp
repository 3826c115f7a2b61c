/*
 * Runs an export from request to finished file and maps base names to namespaces and schema files.
 * The model is prepared first, since pairs and links must stand before the writer reads it; then
 * header, features and cover surfaces go out through one XML writer. An old model is handed to the
 * feature pass, and what remains of it afterwards is written by a second feature writer that
 * shares the run, the parsed rules and the result. QSaveFile holds the output back until commit,
 * so an early return leaves the target as it was.
 */
#include "exchange/gml/gmlwriter.h"

#include "common/fileerrors.h"
#include "exchange/gml/gmlcontext.h"
#include "exchange/gml/gmlfeaturewriter.h"
#include "exchange/gml/gmlrunstate.h"
#include "exchange/gml/gmlxmlwriter.h"
#include "exchange/gml/modelpreparation.h"
#include "model/cadmodel.h"
#include "model/textleaders.h"

#include <QElapsedTimer>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>

namespace {

// Version 1 takes schema1 and any other version schema2; an empty schema2 keeps a base out of the
// schema location although its prefix is declared.
struct BaseSchema
{
    const char* base;
    const char* prefix;
    const char* schema2;
    const char* schema1;
};

constexpr BaseSchema kBases[] = {
    {"PKP", "pkp", "", ""},
    {"USR", "usr", "", ""},
    {"BDOT500", "bdz", "BDOT500.xsd", "BDZ_BDOT500.xsd"},
    {"GESUT", "ges", "GESUT.xsd", "GES_GESUT.xsd"},
    {"EGiB", "egb", "EGB_OgolnyObiekt.xsd", "EGB_EGiB.xsd"},
    {"PRG", "prg", "PRG.xsd", "PRG.xsd"},
    {"BDSOG", "os", "OS_Osnowa.xsd", "OS_Osnowa.xsd"},
    {"PRPOG", "os", "OS_Osnowa.xsd", "OS_Osnowa.xsd"},
};

const BaseSchema* baseSchema(const QString& base)
{
    for (const BaseSchema& b : kBases) {
        if (base == QLatin1String(b.base))
            return &b;
    }
    return nullptr;
}

// A plain substring test that ignores the commas, so no base name may be contained in another.
bool inFilter(const QString& filter, const char* base)
{
    return filter.contains(QLatin1String(base));
}

void writeHeader(GmlXmlWriter& xml, GmlRunState& run, const GmlWriteRequest& request)
{
    const QString& filter = request.baseFilter;
    const int version = request.options.BtVersion;
    xml.startDocument();
    xml.startElement(QStringLiteral("gml:FeatureCollection"), {{QStringLiteral("gml:id"), run.NextGmlId()}});
    for (const char* fixed : {"gco", "gmd", "gsr", "gss", "gts", "xlink", "xsi"})
        xml.declare(QString::fromLatin1(fixed));
    for (const BaseSchema& b : kBases) {
        if (inFilter(filter, b.base))
            xml.declare(QString::fromLatin1(b.prefix));
    }
    xml.declare(QStringLiteral("bt"));
    // Every prefix the rules write is declared here, in the namespace of the rule's base.
    for (const GmlRule& rule : *request.rules) {
        if (rule.NsId.isEmpty())
            continue;
        // Only a prefix without a known namespace is given that of the rule's base; a known one
        // keeps its own.
        if (GmlXmlWriter::KnownNamespace(rule.NsId).isEmpty() && !BaseNamespace(rule.Base).isEmpty())
            xml.setNamespace(rule.NsId, BaseNamespace(rule.Base));
        xml.declare(rule.NsId);
    }
    // The schema location is a flat list of pairs, a namespace followed by its schema file, so the
    // two must be appended together.
    QStringList locations{GmlXmlWriter::KnownNamespace(QStringLiteral("gml")),
                          QStringLiteral("http://schemas.opengis.net/gml/3.2.1/gml.xsd")};
    bool os = false;
    for (const BaseSchema& b : kBases) {
        if (!inFilter(filter, b.base) || !*b.schema2)
            continue;
        // BDSOG and PRPOG share this prefix and file; with both chosen the pair is listed once.
        if (QLatin1String(b.prefix) == QLatin1String("os")) {
            if (os)
                continue;
            os = true;
        }
        locations << GmlXmlWriter::KnownNamespace(QString::fromLatin1(b.prefix))
                  << QString::fromLatin1(version == 1 ? b.schema1 : b.schema2);
    }
    xml.attribute(QStringLiteral("xsi:schemaLocation"), locations.join(u' '));
    QString description = request.options.XYGeodeticOrder ? QStringLiteral("Ukl.Geod.") : QStringLiteral("Ukl.Mat.");
    if (request.options.TextRotZero == 90)
        description += QStringLiteral(" Obr.Tekst.90");
    xml.textElement(QStringLiteral("gml:description"), description);
}

} // namespace

QString BaseNamespace(const QString& base)
{
    const BaseSchema* b = baseSchema(base);
    return b ? GmlXmlWriter::KnownNamespace(QString::fromLatin1(b->prefix)) : QString();
}

QString BaseSchemaFile(const QString& base, int btVersion)
{
    const BaseSchema* b = baseSchema(base);
    return b ? QString::fromLatin1(btVersion == 1 ? b->schema1 : b->schema2) : QString();
}

GmlWriteResult WriteGml(const GmlWriteRequest& request)
{
    GmlWriteResult result;
    // An empty model or missing rules leave written false with no error text, and the file is not
    // opened.
    if (!request.model || request.model->Count() == 0 || !request.rules)
        return result;
    // The passes take this copy while writeHeader reads the request's own options; it uses neither
    // of the two switched off below.
    GmlOptions options = request.options;
    // A difference file holds objects only.
    if (request.oldModel) {
        options.CoverDetection = false;
        options.ExportEditorial = false;
    }
    GmlRunState run(request.now);
    CmEntities& model = *request.model;
    GmlContext context(model, options, run);
    context.prompt = request.prompt;
    context.cancelled = request.cancelled;

    QElapsedTimer phase;
    phase.start();
    if (options.ExportEditorial)
        AttachTextLeaders(model);
    BuildPairSurfaces(context);
    if (request.baseFilter.contains(QLatin1String("BDOT500")))
        LinkHeightPoints(context);
    if (request.baseFilter.contains(QLatin1String("GESUT")))
        LinkManholeChambers(context);
    context.ModelChanged();
    context.Prompt(QStringLiteral("Zapis do pliku..."));

    QSaveFile file(request.fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = FileErrorText(file);
        return result;
    }
    std::vector<const CmEntity*> consumed; // the parts of pairs, written as their outline
    for (const auto& member : model.EntList())
        if (member->Selected)
            consumed.push_back(member.get());
    // Sorted by address for the binary search that counts the skipped entities.
    std::sort(consumed.begin(), consumed.end());

    std::vector<ParsedRule> rules;
    rules.reserve(request.rules->size());
    for (const GmlRule& rule : *request.rules)
        rules.emplace_back(rule);

    const GmlFileSettings settings{request.srsName, request.scaleText, request.baseFilter,
                                   request.identifierCodeSpace};
    GmlXmlWriter xml(file);
    writeHeader(xml, run, request);
    GmlFeatureWriter features(xml, context, settings, result);
    result.preparationMs = phase.restart();
    bool completed = features.FeaturePass(rules, request.oldModel);
    result.featureMs = phase.restart();
    if (completed)
        features.CoverPass(rules);
    result.coverMs = phase.restart();
    if (completed && request.oldModel) {
        // Must run on the writer that made the feature pass: the marks compareVersion left in it
        // and on the old entities decide which are dropped and which are ended.
        features.DifferencePass(*request.oldModel);
        // Built once the unchanged features are gone from the old model. Sharing run lets the
        // generated ids count on, so none repeats within the file.
        GmlContext oldContext(*request.oldModel, options, run);
        oldContext.cancelled = request.cancelled;
        GmlFeatureWriter old(xml, oldContext, settings, result);
        // Null because these features are themselves the earlier versions and have nothing to be
        // compared with.
        completed = old.FeaturePass(rules, nullptr);
        result.differenceMs = phase.restart();
    }
    if (!completed) {
        file.cancelWriting();
        // A recorded error already explains the halt; only without one is it reported as a stop.
        result.stopped = result.error.isEmpty();
        return result;
    }
    xml.endElement();
    xml.endDocument();
    const std::vector<const CmEntity*> used = features.Used();
    // An entity is skipped when it was neither written nor consumed as part of a pair. The search
    // needs sorted lists, so Used() has to deliver its pointers in address order.
    for (const auto& member : model.EntList()) {
        if (!std::binary_search(used.begin(), used.end(), member.get()) &&
            !std::binary_search(consumed.begin(), consumed.end(), member.get()))
            ++result.skipped;
    }
    if (!xml.complete()) {
        // A file whose elements did not all come out as asked is broken: the old one stays.
        file.cancelWriting();
        result.error = xml.refusals() > 0 ? RefusedNameMessage(xml.firstRefusedName(), nullptr)
                                          : QStringLiteral("Elementy pliku GML nie zostały zamknięte.");
        return result;
    }
    // A write error short-circuits the commit, and an uncommitted QSaveFile discards its temporary
    // data when it is destroyed.
    if (xml.hasError() || !file.commit()) {
        result.error = FileErrorText(file);
        return result;
    }
    result.written = true;
    return result;
}
