/*
 * Checks the code GetElementClosure returns for elements made in AutoCAD through its automation
 * objects and in MicroStation through key-ins. The tests attach a CAD first and then hold a
 * CadOperation while they create elements and ask about them.
 */
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/operationframe.h"
#include "cadhost/ustn/ustnhost.h"
#include "model/elementclosure.h"
#include "tests/cadbridge/symbologyfixture.h"

using platform::AutoValue;

namespace {

class ElementClosure : public SymbologyTest
{
protected:
    AutoValue acadPolyline(const std::vector<double>& xy, bool closed)
    {
        // The coordinates are flat x, y pairs, so six numbers make three vertices. They carry no
        // closing, which is set as a property afterwards.
        AutoValue polyline = vkDocument.get("ModelSpace")
                                 .call("AddLightWeightPolyline", {AutoValue::reals(xy)});
        polyline.put("Closed", closed);
        return polyline;
    }
    // The element a person places with the key-ins, as MicroStation keeps it.
    AutoValue ustnPlaced(const QString& keyins)
    {
        // The key-ins must finish the element, by a reset or by returning to a shape's first
        // point, because the next line fetches the last element in the model.
        ustn->keyin(keyins);
        return vkAppIntf.get("ActiveModelReference").call("GetLastValidGraphicalElement", {});
    }
};

TEST_F(ElementClosure, TheAutoCadFlagDecidesAndCirclesAreClosedCurves)
{
    attachAcad();
    // Declared after attaching and kept to the end of the test, so the calls below run within it.
    const CadOperation link;
    EXPECT_EQ(GetElementClosure(acadPolyline({0, 0, 10, 0, 5, 8}, true)), 2) << "closed triangle";
    EXPECT_EQ(GetElementClosure(acadPolyline({0, 0, 10, 0, 10, 10, 0, 0}, false)), -1)
        << "coinciding ends of an open polyline leave it open";
    EXPECT_EQ(GetElementClosure(acadPolyline({0, 0, 10, 0, 10, 10}, false)), -1);
    const AutoValue circle = vkDocument.get("ModelSpace")
                                 .call("AddCircle", {AutoValue::point(0, 0, 0), 5.0});
    EXPECT_EQ(GetElementClosure(circle), 3);
    const AutoValue line = vkDocument.get("ModelSpace")
                               .call("AddLine", {AutoValue::point(0, 0, 0),
                                                 AutoValue::point(10, 0, 0)});
    EXPECT_EQ(GetElementClosure(line), 0) << "a line cannot be closed";
}

TEST_F(ElementClosure, MicroStationAnswersFromTheElementsKind)
{
    attachConnect();
    const CadOperation link;
    const struct
    {
        const char* keyins;
        // The codes seen here are 1 for a shape, 3 for a circle and -1 for an open element. A
        // MicroStation line gives -1, where an AutoCAD line gives 0.
        int closure;
    } cases[] = {
        {"place shape;xy=0,0;xy=10,0;xy=10,10;xy=0,0", 1},
        {"place lstring;xy=0,0;xy=10,0;xy=10,10;reset", -1},
        {"place circle;xy=0,0;xy=5,0;reset", 3},
        {"place line;xy=20,0;xy=30,0;reset", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyins);
        EXPECT_EQ(GetElementClosure(ustnPlaced(c.keyins)), c.closure);
    }
}

} // namespace
