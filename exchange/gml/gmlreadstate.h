#pragma once

#include "model/cadmodel.h"

#include <QString>

#include <memory>
#include <vector>

// What the GML reader keeps between its passes over one file: per feature read the parts drawn
// beside its entity (holes, further members) and whether its geometry stood in a property of its own, and the presentation
// objects, read as they come and applied once every feature is known.

struct GmlReadFeature
{
    CmEntity* entity = nullptr;
    QString prefix;    // GNt: the feature element's namespace prefix
    QString localName; // GOn: its local name
    bool wrapped = false;
    std::vector<std::unique_ptr<CmEntity>> parts;
    int rule = -1; // the import rule that took it
};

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
