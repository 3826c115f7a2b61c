#pragma once

#include "cadhost/drawing/geometry.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace cadhost {
class Drawing;
}

// The drawing saved as DXF into `folder` and read back by tool_oracle.py (ezdxf and
// shapely) with a check and its arguments. Fails the test on a fault the oracle reports and
// returns its output; skips nothing itself (see pythonWithEzdxf).
QString ExpectDraftingOracle(const cadhost::Drawing& drawing, const QString& folder,
                             const QString& check, const QStringList& arguments);

// "x,y;x,y;..." of plane points, as the oracle reads lines.
QString OraclePoints(const std::vector<cadhost::Point3>& points);
