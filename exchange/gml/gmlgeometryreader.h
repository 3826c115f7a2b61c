#pragma once

#include "model/cadmodel.h"

#include <QString>

#include <functional>
#include <optional>
#include <memory>
#include <vector>

class CoordinateSystemTable;
struct GmlNode;

// How the coordinates of a file are read: the order of the two axes, found from the file's
// description, its srsName or the first points, and asked of the person when nothing tells.
struct GmlAxisOrder
{
    bool geodetic = false;        // northing first
    bool AxisOrderUnknown = true; // still to be found from the first point
    QString SrsCode;              // the EPSG code of the first srsName met, digits only
    // The srsName's own order: the forms of EPSG's registry ("urn:ogc:def:crs:EPSG::2180",
    // "http://www.opengis.net/def/crs/EPSG/0/2180") keep the system's axes, northing first for
    // the national systems; the older short forms ("EPSG:2180",
    // "http://www.opengis.net/gml/srs/epsg.xml#2180") the easting first. Unknown for others.
    std::optional<bool> srsNorthingFirst;
    CoordinateSystemTable* systems = nullptr;
    // Asked when neither reading of a point lies in the right system: true for the northing
    // first. Without it the order stays as it is.
    std::function<bool()> askGeodetic;
};

// A geometry read: one entity and the parts drawn beside it: the rings of a surface's holes
// and the further members of a multi-geometry.
struct GmlGeometry
{
    std::unique_ptr<CmEntity> entity;
    std::vector<std::unique_ptr<CmEntity>> parts;
};

class GmlGeometryReader
{
public:
    explicit GmlGeometryReader(GmlAxisOrder& axes);

    // The geometry of a GML object (ReadGeometry); no entity when it cannot be read: when a
    // coordinate of it is no finite number, a list of coordinates does not end with a whole
    // point, or what is made of them (a centre, a radius, a bulge) is out of range.
    GmlGeometry Read(const GmlNode& node);
    // Whether the last Read found a number out of range rather than a shape it does not know.
    bool LastReadMalformed() const { return m_malformed; }
    // The points of the node's coordinate children (posList, pos, coordinates, coord), in the
    // drawing's x (easting), y (northing), z; the number added, -1 (and none added) when a
    // coordinate text is no list of whole points of finite numbers.
    int ReadCoordinates(const GmlNode& node, TPointList& points);
    // "n e [h]" or "e n [h]" as the order stands; false without two finite numbers or with a
    // height that is none.
    bool ParseCoordinateText(const QString& text, double& x, double& y, double& z);
    // The srsName of the node, when it is the first one met.
    void ReadSrsName(const GmlNode& node);

private:
    GmlGeometry readShape(const GmlNode& node);
    void addPoint(TPointList& points, double first, double second, double z);
    void DetermineAxisOrder(double& x, double& y);
    std::unique_ptr<CmEntity> readPoint(const GmlNode& node);
    std::unique_ptr<CmEntity> readArcByCentre(const GmlNode& node, bool circle);
    std::unique_ptr<CmEntity> readArc(const GmlNode& node);
    std::unique_ptr<CmEntity> readArcString(const GmlNode& node);
    std::unique_ptr<CmEntity> readLine(const GmlNode& node, bool ring);
    std::unique_ptr<CmEntity> readJoined(const std::vector<const GmlNode*>& pieces, bool ring);
    GmlGeometry readPolygon(const GmlNode& node);
    GmlGeometry readMembers(const GmlNode& node);

    GmlAxisOrder& m_axes;
    bool m_malformed = false; // a coordinate of the geometry being read was no number
    std::vector<double> m_numbers; // of the list being read, kept for the next one
    TPointList m_points;           // of the line being read, kept for the next one
};

// A number of a GML file: "." or "," as its separator; false for anything else, "nan", "inf"
// and numbers out of range among it.
bool ReadGmlNumber(QStringView text, double& value);

// The EPSG code of an srsName ("urn:ogc:def:crs:EPSG::2180", "EPSG:2180",
// "http://www.opengis.net/def/crs/EPSG/0/2180", "http://www.opengis.net/gml/srs/epsg.xml#2180"
// give "2180"); empty for any other name.
QString EpsgCodeOfSrsName(const QString& srsName);
