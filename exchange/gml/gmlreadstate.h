#pragma once

#include "model/cadmodel.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

// What the GML reader keeps between its passes over one file: per feature read the parts drawn
// beside its entity (holes, further members) and whether its geometry stood in a property of its own, and the presentation
// objects, read as they come and applied once every feature is known.

// The kind of a feature read: its element's namespace prefix (GNt) and local name (GOn).
struct GmlFeatureName
{
    QString prefix;
    QString localName;
    // The "GNt=...;GOn=...;" that the unrecognised keep in front of their items.
    QString items() const { return QStringLiteral("GNt=") + prefix + QStringLiteral(";GOn=") + localName + u';'; }
};

// The kinds of the features of a read, in the order they were met.
using GmlFeatureNames = std::deque<GmlFeatureName>;

// A million of these are held until the passes end: the entity, the name and the parts are
// held elsewhere and only pointed to.
struct GmlReadFeature
{
    CmEntity* entity = nullptr;
    int rule = -1; // the import rule that took it
    std::uint32_t name : 30 = 0; // its kind, of the read's GmlFeatureNames
    std::uint32_t wrapped : 1 = 0;
    // The attribute string holds the GNt and GOn items in front. When no rule can see them
    // they are left out until the unrecognised get them back, and the recognised never hold
    // them.
    std::uint32_t namesInItems : 1 = 1;
};

// In blocks: a million features are not moved to a place twice their size.
using GmlReadFeatures = std::deque<GmlReadFeature>;

// A part of a feature read, in the order of the features.
struct GmlReadPart
{
    int feature = 0; // its place among the features
    std::unique_ptr<CmEntity> part;
};
using GmlReadParts = std::vector<GmlReadPart>;

struct GmlLabelData
{
    QString text;
    bool hasPosition = false;
    double x = 0.0;
    double y = 0.0;
    QString description; // of the label's point, ":" read as "=" and blanks as ";"
    bool hasRotation = false;
    double rotation = 0.0; // katObrotu, degrees
    int justification = 5; // justyfikacja
    std::unique_ptr<CmPolylineEntity> leader;
    // A number of the label (its point, rotation or leader) that is no finite number: the label
    // is not made.
    bool malformed = false;
};

struct GmlPresentation
{
    int member = 0;    // its member's place in the collection, from 0
    QString localId;   // bt:lokalnyId of the presented object
    QString namespaceId; // bt:przestrzenNazw
    bool hasRotation = false;
    double rotation = 0.0; // katObrotu of a symbol, degrees
    bool badRotation = false; // a katObrotu that is no finite number
    QString cartographicCode;
    std::vector<GmlLabelData> labels;
};
