#pragma once

#include "exchange/gml/gmlcontext.h"
#include "exchange/gml/gmlrunstate.h"
#include "exchange/shared/gmloptions.h"
#include "exchange/shared/gmlrule.h"
#include "model/cadmodel.h"
#include "tests/exchange/scopeddictionaries.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QStringList>
#include <QString>

#include <memory>

// XML as a test compares it: elements with their attributes and text on one line, blanks that
// only indent and namespace declarations left out.
QString CompactXml(const QByteArray& xml);
// A parameter string written by WriteParamTree inside a root element, compacted.
QString ParamTreeXml(const QString& params, const QString& defaultNs, int btVersion);

// The moment every test run writes at.
inline QDateTime TestMoment()
{
    return QDateTime(QDate(2024, 3, 7), QTime(9, 5, 4));
}

GmlRule TestRule(const QString& key, const QString& target, const QString& childs,
                 const QString& elementName = QStringLiteral("ges:GES_PrzewodWodociagowy"),
                 const QString& base = QStringLiteral("GESUT"));

// A model with the options and the run of one export.
struct GmlTestModel
{
    CmEntities model;
    GmlOptions options;
    GmlRunState run{TestMoment()};
    std::unique_ptr<GmlContext> context = std::make_unique<GmlContext>(model, options, run);

    template <class T>
    T& add(const QString& handle, const QString& layer = QString(), const QString& attrs = QString())
    {
        T& e = model.Add<T>();
        e.Handle = handle;
        e.Layer = layer;
        e.XDataString = attrs;
        context->ModelChanged();
        return e;
    }
};

// The outside readers of a written file.
// xmllint's complaints (it exits 0 on namespace errors, so only its output tells); empty when
// the file is well-formed and its prefixes are declared.
QString XmllintErrors(const QString& path);
// What ogrinfo says of each layer: "name: geometry type, count, extent".
QStringList OgrLayers(const QString& path);
// The features as gml_oracle.py reads them.
QJsonObject OracleFeatures(const QString& path);
