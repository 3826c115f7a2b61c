/*
 * Hands a test's drawing to a Python checker through a DXF file, with points passed as text
 * arguments.
 */
#include "tests/tools/draftingoracle.h"

#include "cadhost/dxf/dxffile.h"
#include "tests/support/pythonoracle.h"

#include <gtest/gtest.h>

QString ExpectDraftingOracle(const cadhost::Drawing& drawing, const QString& folder,
                             const QString& check, const QStringList& arguments)
{
    const QString path = folder + QStringLiteral("/%1.dxf").arg(check);
    // A failed save is recorded but does not stop the function, so the oracle still runs.
    EXPECT_TRUE(cadhost::saveDxf(drawing, path).ok);
    QString output;
    EXPECT_EQ(runOracle(QStringLiteral("tools/tool_oracle.py"),
                        QStringList{path, check} + arguments, &output),
              0)
        << output.toStdString();
    return output;
}

QString OraclePoints(const std::vector<cadhost::Point3>& points)
{
    QStringList list;
    // Seventeen significant digits bring each double back unchanged from text; z is dropped.
    for (const cadhost::Point3& p : points)
        list.append(QStringLiteral("%1,%2").arg(p.x, 0, 'g', 17).arg(p.y, 0, 'g', 17));
    return list.join(u';');
}
