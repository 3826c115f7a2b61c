/*
 * Checks that polyline vertices still arrive through the drawing model when the CAD's own member
 * fails. The test reads the same entity twice, before and after the model reader is installed, so
 * the difference can only come from the reader.
 */
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/entities/entityvertices.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/operationframe.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/handle.h"
#include "model/entitymodelvertices.h"
#include "tests/cadbridge/symbologyfixture.h"

using cadhost::Entity;
using cadhost::EntityKind;

namespace {

class EntityModelVertices : public SymbologyTest
{
protected:
    void TearDown() override
    {
        // The reader is set for the whole program, not for one fixture; left in place, it would
        // spoil the next test's reading without it.
        vkSetEntityModelVertexReader(nullptr);
        SymbologyTest::TearDown();
    }
    struct Read
    {
        int count = 0;
        // Ten places for each axis; y and z copy x, which is declared before them.
        std::vector<double> x = std::vector<double>(10), y = x, z = x;
    };
    Read read(cadhost::Handle h)
    {
        const CadOperation link;
        Read r;
        int typeCode = 0;
        vkGetEntityVertices(vkElementFromHandle(cadhost::handleText(h)), r.x, r.y, r.z, typeCode,
                            r.count);
        return r;
    }
};

// An entity whose vertices the CAD's members refuse is read through the drawing model.
TEST_F(EntityModelVertices, WhereTheCadsMembersFailTheModelGivesTheVertices)
{
    attachAcad();
    const cadhost::Handle h = drawing().add(
        Entity::polyline(EntityKind::LwPolyline, {{1, 2, 0}, {5, 2, 0}, {5, 6, 0}}, true));
    seam.faults().raise("LWPolyline", "Coordinates");
    EXPECT_EQ(read(h).count, 0) << "without the model nothing is read";

    InstallEntityModelVertexReader();
    const Read r = read(h);
    ASSERT_EQ(r.count, 4) << "the first vertex again: the polyline is closed";
    // Three vertices and the repeated first make four. The axes change places: (5, 6) is read as x
    // = 6, y = 5.
    const double expected[][2] = {{2, 1}, {2, 5}, {6, 5}, {2, 1}}; // X the CAD's y
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(r.x[std::size_t(i)], expected[i][0]) << i;
        EXPECT_DOUBLE_EQ(r.y[std::size_t(i)], expected[i][1]) << i;
    }
}

} // namespace
