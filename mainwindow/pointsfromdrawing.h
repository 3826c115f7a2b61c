#pragma once

#include "common/geopnt.h"

#include <QHash>
#include <QString>

class CmEntities;
class CmEntity;
class TVelmarFrm;

// Which code a drawn element has by its layer and symbol: the rules of the catalogue's
// definitions (on the layer the drawing engine gives their elements), "LA=" + layer for lines, shapes, user elements, circles and arcs, and
// "LA=" + layer + ";SN=" + the upper-cased symbol for symbols. The first definition of a rule
// gives its code.
class DrawnElementCodes
{
public:
    // Walks the catalogue; each definition's code is its cell in `codeColumn`.
    static DrawnElementCodes FromCatalogue(TVelmarFrm& frm, const QString& codeColumn);

    void AddRule(const QString& rule, const QString& code);
    // The element's code: with `useKod`, its attribute "KOD" when it carries attributes;
    // otherwise that of its rule; failing both its layer when that is a word of up to 7
    // characters; else empty.
    QString CodeOf(const CmEntity& element, bool useKod) const;

private:
    QHash<QString, QString> m_codes;
};

// The points of the model's elements: every vertex of a polyline or arc polyline and the
// insertion point of a symbol (with `useKod`, not of the "INFO" symbols), in survey axes, with
// the element's code and numbers running from 1.
TGeoPntList PointsFromEntities(const CmEntities& model, const DrawnElementCodes& codes, bool useKod);

// The points of a model, or of the whole drawing when there is none (read for the call), with
// the codes of the catalogue's column `codeColumn`. Empty when there are none.
TGeoPntList PointsFromDrawing(TVelmarFrm& frm, const CmEntities* entities,
                              const QString& codeColumn, bool useKod);
