#pragma once

#include <QString>

// The options of GML export and import. The main window sets the model version and the text
// rotation from its option controls; the export window sets the rest before each export.
struct GmlOptions
{
    // The base model's version the written and read GML follows: 1 with "Wer. 1", else 2.
    int BtVersion = 2;
    // Degrees added to label rotations: 90 with "Rot. 90", else 0.
    double TextRotZero = 0.0;
    // "Geodezyjna": the northing first; false "Matematyczna", x before y.
    bool XYGeodeticOrder = false;
    // Labels, symbol rotations and text leaders are written.
    bool ExportEditorial = false;
    // Land-cover surfaces are assembled from their boundary lines and written.
    bool CoverDetection = true;
    // Cleared by "Elementy bez zapisanych atrybutów": elements without an attribute string then
    // match rules by layer, line style and symbol alone and get the template's defaults.
    bool RequireAttributes = true;
};

// The local name of every feature's geometry property.
inline const QString GeometryPropertyName = QStringLiteral("geometria");
// The namespace of generated identifiers.
inline const QString DefaultIdNamespace = QStringLiteral("PL.PZGiK.0");

// Attributes that refer to another object (xlink references, owns="false") and to owned
// objects (owns="true"); ";"-separated with ";" at both ends.
const QString& LinkAttrList();
const QString& OwnedLinkAttrList();
// The local name is one of either list.
bool IsLinkAttribute(const QString& localName);
bool IsOwnedLinkAttribute(const QString& localName);
