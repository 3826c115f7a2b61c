#include "exchange/gml/gmlreader.h"

#include "common/fileerrors.h"
#include "common/language.h"
#include "exchange/gml/gmlfeatureitems.h"
#include "exchange/gml/gmlgeometryreader.h"
#include "exchange/gml/gmlidentifieritem.h"
#include "exchange/gml/gmllabelreader.h"
#include "exchange/gml/gmlnode.h"
#include "exchange/gml/gmlreadrules.h"
#include "exchange/gml/gmlreadstate.h"
#include "exchange/gml/gmlxmlreader.h"
#include "exchange/shared/gmlidentifiers.h"
#include "model/cadmodel.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <optional>
#include <deque>

namespace {

// The property that holds the feature's geometry; any other child, a geometry in it or not, is
// an attribute.
bool isGeometryProperty(const GmlNode& child)
{
    const QString& n = child.localName;
    return n == u"geometria" || n == u"GEOMETRY" || n == u"SHAPE";
}

bool endsLife(const GmlNode& child, QStringView item)
{
    return child.localName == u"koniecObiekt" || item.contains(QStringView(u"koniecWersjiObiektu=")) ||
           item.contains(QStringView(u"koniecWersjaObiekt="));
}

// A member's tree goes back to the pool however its reading ends.
struct MemberDone
{
    GmlNodePool& pool;
    std::unique_ptr<GmlNode>& node;
    ~MemberDone() { pool.Recycle(std::move(node)); }
};

class GmlFileReader
{
public:
    GmlFileReader(const GmlReadRequest& request, CmEntities& model)
        : m_request(request)
        , m_options(*request.options)
        , m_model(model)
        , m_geometry(m_axes)
        , m_identifier(request.rules ? *request.rules : kNoRules)
        , m_taker(request.rules ? *request.rules : kNoRules, request.options->BtVersion)
        , m_rulesSeeNames(request.rules && RulesSeeFeatureNames(*request.rules))
    {
        m_axes.geodetic = m_options.XYGeodeticOrder;
        m_axes.systems = request.systems;
        m_axes.askGeodetic = request.askGeodetic;
    }

    GmlReadResult read()
    {
        const double rotationBefore = m_options.TextRotZero;
        QFile file(m_request.fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            m_result.error = LangMsg(QStringLiteral("GmlReadMsgOpen"), QStringLiteral("Nie można otworzyć pliku: %1"))
                                 .arg(FileErrorText(file));
            return m_result;
        }
        m_size = std::max<qint64>(1, file.size());
        m_file = &file;
        GmlXmlReader xml(file);
        readCollection(xml);
        finish();
        m_options.XYGeodeticOrder = m_axes.geodetic;
        m_options.TextRotZero = rotationBefore;
        return m_result;
    }

private:
    void fail(const GmlXmlReader& xml)
    {
        m_result.error = LangMsg(QStringLiteral("GmlReadMsgBroken"), QStringLiteral("Błąd w pliku GML (wiersz %1): %2"))
                             .arg(xml.lineNumber())
                             .arg(XmlErrorText(xml.error(), xml.errorString()));
    }

    void readCollection(GmlXmlReader& xml)
    {
        while (!xml.atEnd() && !xml.isStartElement())
            xml.readNext();
        if (xml.hasError() || !xml.isStartElement()) {
            if (xml.hasError())
                fail(xml);
            else
                m_result.error = notGml();
            return;
        }
        if (xml.name() != u"FeatureCollection") {
            m_result.error = notGml();
            // A root of another kind (a refusal of a service) is shown whole to whoever looks.
            if (m_request.inspect) {
                const std::unique_ptr<GmlNode> root = ReadGmlNode(xml, m_request.memberItemLimit);
                if (root)
                    m_request.inspect(*root);
                else
                    fail(xml);
            }
            return;
        }
        if (m_request.inspect)
            m_request.inspect(*ReadGmlStartTag(xml));
        while (!xml.atEnd()) {
            const GmlXmlReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::EndElement) {
                readToEnd(xml);
                return;
            }
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"featureMembers") {
                if (m_request.inspect)
                    m_request.inspect(*ReadGmlStartTag(xml));
                // Every child a feature.
                while (!xml.atEnd()) {
                    const GmlXmlReader::TokenType inner = xml.readNext();
                    if (inner == QXmlStreamReader::EndElement)
                        break;
                    if (inner == QXmlStreamReader::StartElement && !readMember(xml, false))
                        return;
                }
            } else if (!readMember(xml, true)) {
                return;
            }
            if (m_stopped)
                return;
        }
        if (xml.hasError())
            fail(xml);
        else
            m_result.error = LangMsg(QStringLiteral("GmlReadMsgTruncated"), QStringLiteral("Plik GML jest niekompletny."));
    }

    // What follows the collection, comments and instructions at most, to the end of the file: a
    // file read only in part would look whole.
    void readToEnd(GmlXmlReader& xml)
    {
        while (!xml.atEnd())
            xml.readNext();
        if (xml.hasError())
            fail(xml);
        else
            m_result.complete = true;
    }

    static QString notGml()
    {
        return LangMsg(QStringLiteral("GmlReadMsgNotGml"), QStringLiteral("Plik nie jest kolekcją obiektów GML."));
    }

    // One child of the collection (a member holding its feature) or, inside featureMembers, a
    // feature itself. False when the file breaks off.
    bool readMember(GmlXmlReader& xml, bool member)
    {
        std::unique_ptr<GmlNode> node = ReadGmlNode(xml, m_request.memberItemLimit, &m_nodes);
        if (!node) {
            fail(xml);
            return false;
        }
        const MemberDone done{m_nodes, node};
        if (m_request.inspect)
            m_request.inspect(*node);
        if (member && node->localName == u"description" && node->children.empty()) {
            readDescription(node->text);
            return true;
        }
        if (member && node->localName == u"boundedBy") {
            if (const GmlNode* envelope = node->firstChild())
                m_geometry.ReadSrsName(*envelope);
            return true;
        }
        const GmlNode* feature = member ? node->firstChild() : node.get();
        if (feature) {
            if (feature->localName == u"KR_ObiektKarto") {
                m_presentations.push_back(ReadPresentation(*feature, m_geometry, m_options.BtVersion));
                m_presentations.back().member = m_members;
            } else {
                readFeature(*feature);
            }
        }
        const double percent = 100.0 * double(m_file->pos()) / double(m_size);
        report(QStringLiteral("GmlReadMsgAnalysing"), QStringLiteral("Analizuję plik GML..."), m_members++, percent);
        return !m_stopped;
    }

    void readDescription(const QString& text)
    {
        if (!text.contains(QLatin1String("Ukl.Geod.")) && !text.contains(QLatin1String("Ukl.Mat.")))
            return;
        m_axes.geodetic = text.contains(QLatin1String("Ukl.Geod."));
        m_axes.AxisOrderUnknown = false;
        m_options.TextRotZero = text.contains(QLatin1String("Obr.Tekst.90")) ? 90.0 : 0.0;
    }

    void readFeature(const GmlNode& feature)
    {
        // Built in a text kept from feature to feature: only the string the entity keeps is
        // made for it, at its size, and no text grown and given up is left between them.
        QString& items = m_items;
        items.resize(0);
        QString lastHead;
        const GmlNode* property = nullptr;
        // Where the first identifier's item stands in items, with the repeats joined to it.
        qsizetype idStart = -1;
        qsizetype idEnd = -1;
        bool inIdentifier = false;
        for (const auto& c : feature.children) {
            if (!property && isGeometryProperty(*c)) {
                property = c.get();
                items += items.isEmpty() ? QStringLiteral("$geom") : QStringLiteral(";$geom");
                lastHead.clear();
                inIdentifier = false;
                continue;
            }
            // The end of the object's life, or of its version, ends what is read of it: before
            // its geometry it is history, after it the object as it stood.
            if (c->localName == u"koniecObiekt")
                break;
            const qsizetype before = items.size();
            const QString headBefore = lastHead;
            AppendGmlItem(items, lastHead, *c);
            if (endsLife(*c, QStringView(items).sliced(before))) {
                items.truncate(before);
                lastHead = headBefore;
                if (idStart >= before)
                    idStart = -1;
                idEnd = std::min(idEnd, before);
                break;
            }
            const bool joined = before > 0 && items[before] == u'|';
            if (inIdentifier && joined) {
                idEnd = items.size();
            } else if (idStart < 0 && c->name == u"gml:identifier") {
                idStart = before > 0 ? before + 1 : 0;
                idEnd = items.size();
                inIdentifier = true;
            } else {
                inIdentifier = false;
            }
        }
        if (!property) {
            ++m_result.skipped;
            return;
        }
        const bool wrapped = !property->hasAttribute(u"id");
        const GmlNode* shape = wrapped ? property->firstChild() : property;
        GmlGeometry geometry = shape ? m_geometry.Read(*shape) : GmlGeometry{};
        if (!geometry.entity) {
            ++m_result.skipped;
            return;
        }
        if (m_identifier.CanLeaveOut(items, idStart, idEnd))
            items.remove(idStart, idEnd - idStart + 1);
        CmEntity& entity = *geometry.entity;
        entity.Handle = feature.attribute(u"id");
        // Features of one kind share their layer's and name's strings.
        if (feature.name != m_lastName) {
            m_lastName = feature.name;
            m_lastLayer = QStringLiteral("_nierozpoznane_") + feature.localName;
            m_lastFeatureName = featureNameOf(feature.name, feature.localName);
        }
        entity.Layer = m_lastLayer;
        entity.Color = 7;
        const GmlFeatureName& name = m_featureNames[m_lastFeatureName];
        // The height points' tests look for words in the whole string.
        const bool namesInItems = m_rulesSeeNames || name.prefix.contains(QLatin1String("Gory")) ||
                                  name.localName.contains(QLatin1String("Gory"));
        if (namesInItems) {
            const QString front = name.items();
            QString attributes;
            attributes.reserve(front.size() + items.size());
            attributes += front;
            attributes += items;
            entity.XDataString = std::move(attributes);
        } else {
            entity.XDataString = QString(items.constData(), items.size());
        }
        GmlReadFeature read;
        read.entity = geometry.entity.get();
        read.name = m_lastFeatureName;
        read.wrapped = wrapped;
        read.namesInItems = namesInItems;
        for (auto& part : geometry.parts) {
            part->Layer = entity.Layer;
            part->Color = entity.Color;
            m_parts.push_back({int(m_features.size()), std::move(part)});
        }
        m_model.AddEntity(std::move(geometry.entity));
        m_features.push_back(read);
        // Where no later pass can change which rule takes it, the feature is taken now, and
        // holds its string as it will stay rather than as it is read.
        static const QLatin1String kUrn("urn:pzgik:id:");
        if (m_taker.TakesAlone() && (m_options.BtVersion < 2 || !entity.XDataString.contains(kUrn)))
            m_taker.TakeFirst(m_features.back(), name.localName);
    }

    // The kinds of the features by their qualified names, one record each, which the features
    // point to.
    std::uint32_t featureNameOf(const QString& qualified, const QString& localName)
    {
        const auto it = m_featureNameOf.constFind(qualified);
        if (it != m_featureNameOf.cend())
            return *it;
        const QString prefix = qualified.contains(u':') ? qualified.section(u':', 0, 0) : QString();
        m_featureNames.push_back({prefix, localName});
        const auto index = std::uint32_t(m_featureNames.size() - 1);
        m_featureNameOf.insert(qualified, index);
        return index;
    }

    // At every tenth member of a pass, and at most once a second while the text stays the same.
    void report(const QString& key, const QString& text, int member, double percent)
    {
        if (!m_request.progress || m_stopped || member % 10 != 0)
            return;
        const QString shown = LangMsg(key, text);
        if (shown == m_lastProgress && m_timer.isValid() && m_timer.elapsed() < 1000)
            return;
        m_timer.start();
        m_lastProgress = shown;
        if (!m_request.progress(shown, percent)) {
            m_stopped = true;
            m_result.stopped = true;
        }
    }

    // References by identifier become references by the handle of the feature read.
    void localiseReferences()
    {
        static const QLatin1String kUrn("urn:pzgik:id:");
        const auto refers = [](const GmlReadFeature& f) { return f.entity->XDataString.contains(kUrn); };
        // Files that refer to no identifier need no table of them.
        if (std::none_of(m_features.begin(), m_features.end(), refers))
            return;
        // The features by a hash of their identifier, in file order within one hash: a
        // million identifiers are not held twice as text.
        std::vector<std::pair<std::size_t, int>> byUrn;
        for (int i = 0; i < int(m_features.size()); ++i) {
            const QString& handle = m_features[std::size_t(i)].entity->Handle;
            const QString urn = UrnFromGmlId(handle);
            if (!handle.isEmpty() && urn != handle)
                byUrn.emplace_back(qHash(urn), i);
        }
        if (byUrn.empty())
            return;
        std::sort(byUrn.begin(), byUrn.end());
        // The handle of the first feature of that identifier, null when none has it.
        const auto handleOf = [&](QStringView urn) -> std::optional<QString> {
            const std::size_t key = qHash(urn);
            auto it = std::lower_bound(byUrn.begin(), byUrn.end(), std::pair<std::size_t, int>(key, -1));
            for (; it != byUrn.end() && it->first == key; ++it) {
                QString handle = m_features[std::size_t(it->second)].entity->Handle;
                if (UrnFromGmlId(handle) == urn)
                    return handle;
            }
            return std::nullopt;
        };
        for (const GmlReadFeature& f : m_features) {
            if (refers(f))
                f.entity->XDataString = replaceReferences(f.entity->XDataString, handleOf);
        }
    }

    // One pass over the text: a whole reference that names a feature of the file becomes its
    // handle, "#" + handle inside an href.
    template <class HandleOf>
    static QString replaceReferences(const QString& attrs, const HandleOf& handleOf)
    {
        auto isDelimiter = [](QChar c) {
            return c == u';' || c == u'|' || c == u'=' || c == u'(' || c == u')' || c == u'"' || c == u'\'' ||
                   c.isSpace();
        };
        // Every identifier looked up is a URN: other words are copied as they stand, and a text
        // that names no feature is handed back as it is.
        static const QLatin1String urn("urn:pzgik:id:");
        QString out;
        bool replaced = false;
        qsizetype copied = 0; // attrs before this are in out
        qsizetype i = 0;
        while (i < attrs.size()) {
            if (isDelimiter(attrs[i])) {
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < attrs.size() && !isDelimiter(attrs[end]))
                ++end;
            const QStringView word = QStringView(attrs).sliced(i, end - i);
            if (word.startsWith(urn)) {
                if (const std::optional<QString> handle = handleOf(word)) {
                    if (!replaced)
                        out.reserve(attrs.size());
                    replaced = true;
                    out += QStringView(attrs).sliced(copied, i - copied);
                    const bool inHref = out.endsWith(QLatin1String("href='")) || out.endsWith(QLatin1String("href=\""));
                    if (inHref)
                        out += u'#';
                    out += *handle;
                    copied = end;
                }
            }
            i = end;
        }
        if (!replaced)
            return attrs;
        out += QStringView(attrs).sliced(copied);
        return out;
    }

    void finish()
    {
        if (m_options.BtVersion >= 2)
            localiseReferences();
        const std::vector<GmlRule>& rules = m_taker.Rules();
        AssignImportRules(m_features, m_featureNames, m_parts, m_taker);
        const int members = std::max(1, m_members);
        int ordinal = 0;
        const GmlPresentationsResult presented = ApplyPresentations(
            m_presentations, m_features, rules, m_options, m_model, [&](const GmlPresentation& p) {
                report(QStringLiteral("GmlReadMsgEditorial"), QStringLiteral("Odczyt elementów redakcyjnych..."),
                       ordinal++, 100.0 * p.member / members);
                return !m_stopped;
            });
        m_result.labels = presented.labels;
        m_result.skipped += presented.bad;
        m_result.features = int(m_features.size());
        for (GmlReadFeature& f : m_features) {
            if (f.rule >= 0)
                ++m_result.recognised;
        }
        for (GmlReadPart& p : m_parts) {
            m_result.parts.push_back({p.part.get(), m_features[std::size_t(p.feature)].entity});
            m_model.AddEntity(std::move(p.part));
        }
        m_parts.clear();
        m_model.DeselectAll();
    }

    const GmlReadRequest& m_request;
    GmlOptions& m_options;
    CmEntities& m_model;
    GmlAxisOrder m_axes;
    GmlGeometryReader m_geometry;
    GmlReadResult m_result;
    static inline const std::vector<GmlRule> kNoRules;
    GmlIdentifierItem m_identifier;
    GmlRuleTaker m_taker;
    GmlNodePool m_nodes;
    QString m_items; // of the feature being read
    GmlReadFeatures m_features;
    GmlReadParts m_parts;
    std::vector<GmlPresentation> m_presentations;
    QFile* m_file = nullptr;
    qint64 m_size = 1;
    int m_members = 0; // members read so far
    QElapsedTimer m_timer;
    QString m_lastProgress;
    QString m_lastName; // of the last feature read, with its layer and prefix
    QString m_lastLayer;
    std::uint32_t m_lastFeatureName = 0;
    GmlFeatureNames m_featureNames;
    QHash<QString, std::uint32_t> m_featureNameOf;
    bool m_rulesSeeNames = true;
    bool m_stopped = false;
};

} // namespace

GmlReadResult ReadGmlFile(const GmlReadRequest& request, CmEntities& model)
{
    GmlOptions fallback;
    GmlReadRequest r = request;
    if (!r.options)
        r.options = &fallback;
    return GmlFileReader(r, model).read();
}
