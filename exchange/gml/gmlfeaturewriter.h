#pragma once

#include "exchange/shared/gmlrule.h"
#include "exchange/shared/rulematching.h"

#include "common/pointgrid.h"
#include "common/polygonassembly.h"
#include "exchange/gml/gmlidset.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

class CmEntities;
class CmEntity;
class CmPolylineEntity;
class CmTextEntity;
class GmlContext;
class GmlXmlWriter;
class TPointList;
struct GmlWriteResult;

// A rule with its key read once.
struct ParsedRule
{
    GmlRule rule;
    RuleKeyFields key;
    explicit ParsedRule(GmlRule r)
        : rule(std::move(r))
        , key(rule.Key)
    {
    }
};

// What every feature of a file shares.
struct GmlFileSettings
{
    QString srsName;
    QString scaleText;
    QString baseFilter;
    QString codeSpace;
};

// Why a file was not written: an element name the XML readers would refuse, and the drawing's
// element whose attributes hold it (none for a land-cover surface).
QString RefusedNameMessage(const QString& name, const CmEntity* entity);

// The passes of WriteGml over one model: the features of the rules, their labels and
// presentation objects, the land-cover surfaces and the versions of an earlier file.
class GmlFeatureWriter
{
public:
    GmlFeatureWriter(GmlXmlWriter& xml, GmlContext& context, const GmlFileSettings& settings,
                     GmlWriteResult& result);

    // The feature pass: each rule in turn, each element it takes. With an old model the
    // versions of features read from GML are compared on the way. False when stopped, or when
    // an element's name was refused (the result's error says which).
    bool FeaturePass(const std::vector<ParsedRule>& rules, CmEntities* oldModel);
    // Land-cover surfaces from the boundary segments the feature pass collected.
    void CoverPass(const std::vector<ParsedRule>& rules);
    // Old features: changed ones are written again as ended versions, removed ones ended.
    void DifferencePass(CmEntities& oldModel);
    // Elements written, used as labels, boundaries or parts: what is not skipped. In the order
    // of their addresses, each once.
    std::vector<const CmEntity*> Used() const;

private:
    struct Label
    {
        CmTextEntity* text;
        QString ref;
    };

    bool suits(const CmEntity& entity, const ParsedRule& rule) const;
    void writeEntity(CmEntity& entity, const GmlRule& rule, const RuleKeyFields& key,
                     CmEntities* oldModel);
    void compareVersion(CmEntity& entity, QString& attrs, CmEntities& oldModel);

    void WriteFeatureStart(const CmEntity* entity, const GmlRule& rule, const QString& attrs);
    void WriteFeatureEnd(CmEntity* entity, const GmlRule& rule, const QString& attrs);
    void writeGeometry(const CmEntity& entity, const GmlRule& rule);
    void geometryStart(const GmlRule& rule, const char* object);
    void geometryEnd(const GmlRule& rule);
    void writeCurveSegments(const CmEntity& entity);
    void writeRing(const CmEntity& entity);
    void writeArcString(const CmPolylineEntity& line);
    void WritePosList(const TPointList& points, int count, bool close);
    void writePos(double x, double y, const char* name = "gml:pos");
    void writeCoverSurface(const AssembledPolygon& polygon, const GmlRule& rule, const QString& attrs);

    std::vector<Label> findLabels(CmEntity& entity, const RuleKeyFields& key);
    std::vector<CmTextEntity*> textsInside(const QString& layer,
                                           const std::function<bool(PointXY)>& inside,
                                           PointXY min, PointXY max);
    void writePresentation(const std::vector<Label>& labels, const QString& code,
                           const QString& layer, double rotation, bool rotated,
                           const GmlRule& rule, const QString& attrs);
    // The bt:etykieta item of one label, written as it is built.
    void BuildLabelParams(const Label& label);

    QString srsAttribute() const;
    GmlXmlWriter& m_xml;
    GmlContext& m_context;
    const GmlFileSettings& m_settings;
    GmlWriteResult& m_result;
    std::vector<BoundarySegment> m_segments;
    std::vector<const CmEntity*> m_used; // may repeat
    GmlIdSet m_ids;
    // Texts by what they refer to, for the labels: by the handle they link to, and by layer
    // (in upper case) where the points they refer to lie.
    struct LayerTexts
    {
        PointGrid grid{10.0};
        std::vector<int> entities; // model index of each grid point
    };
    void indexTexts();
    QHash<QString, std::vector<int>> m_textsByLink;
    QHash<QString, std::shared_ptr<LayerTexts>> m_textsByLayer;
    bool m_textsIndexed = false;
    // Old features by handle, and those to be dropped.
    QHash<QString, CmEntity*> m_oldByHandle;
    std::unordered_set<const CmEntity*> m_dropped;
};
