#pragma once

#include "exchange/shared/gmloptions.h"
#include "exchange/shared/gmlrule.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

class CmEntities;

// What WriteGml is asked to write.
struct GmlWriteRequest
{
    QString fileName;
    CmEntities* model = nullptr;    // the drawing; its entities are marked and extended
    CmEntities* oldModel = nullptr; // features of an earlier file, or null
    QString scaleText;  // the map scale's denominator
    QString baseFilter; // the chosen bases between commas: ",EGiB,GESUT,"
    QString srsName;    // the coordinate system's name for srsName, or empty
    // codeSpace of gml:identifier: the register of spatial-information identifiers.
    QString identifierCodeSpace;
    const std::vector<GmlRule>* rules = nullptr;
    GmlOptions options;
    QDateTime now = QDateTime::currentDateTime();
    std::function<void(const QString&)> prompt;
    std::function<bool()> cancelled;
};

// What was written; nothing when the model was empty, and the old file stays as it was whenever
// the writing failed or was stopped.
struct GmlWriteResult
{
    bool written = false;
    bool stopped = false;
    QString error;        // the file system's message
    int features = 0;     // features written, land-cover surfaces and ended versions included
    int coverSurfaces = 0;
    int presentations = 0; // bt:KR_ObiektKarto objects
    int endedVersions = 0;
    int skipped = 0; // elements of the drawing that no rule took
    // How long each phase took, in milliseconds: the preparation of the model, the feature
    // pass (the writing of the features with it), the land-cover surfaces, the old versions.
    qint64 preparationMs = 0;
    qint64 featureMs = 0;
    qint64 coverMs = 0;
    qint64 differenceMs = 0;
};

// Writes the model as a GML 3.2 file of the national base-map schemas (WriteGml): one feature
// per element that an export rule takes, the labels' presentation objects, land-cover surfaces
// assembled from their boundaries, and with an earlier file the ended versions of changed and
// removed objects. The file is written beside the target and put in its place at the end.
GmlWriteResult WriteGml(const GmlWriteRequest& request);

// The namespace of a base's schema and its schema file in that model version; empty for bases
// without a schema location (PKP, USR) or unknown ones.
QString BaseNamespace(const QString& base);
QString BaseSchemaFile(const QString& base, int btVersion);
