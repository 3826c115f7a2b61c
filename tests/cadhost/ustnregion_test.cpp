// MicroStation's "CREATE REGION" by flood, its tool settings reached from BASIC (MbeSetAppVariable,
// MbeSetScaledAppVar), and "LINESTYLE IMPORT TODGN" of a line-style resource file.

#include "tests/cadhost/ustnfixture.h"

#include "cadhost/drawing/drawing.h"
#include "cadhost/ustn/elementtypes.h"
#include "cadhost/ustn/symbology.h"
#include "platform/codepage.h"
#include "platform/dde.h"

#include <algorithm>

using cadhost::Point3;
using platform::AutoValue;

namespace {

// The outline as a ring of points, starting at its lowest-left vertex, counter-clockwise.
std::vector<Point3> ring(const cadhost::Entity& shape)
{
    // The result is dereferenced at once, so the entity passed in must be one that has vertices.
    std::vector<Point3> v = *cadhost::ustn::elementVertices(shape);
    // A closed outline repeats its first vertex at the end. Left in, that copy would end up as a
    // doubled corner in the middle of the list after the rotation.
    if (v.size() > 1 && v.front() == v.back())
        v.pop_back();
    // The smallest sum of x and y marks the starting corner: for the right parcel, (10,0) gives 10
    // while the other corners give 20 or 30.
    const auto first = std::min_element(v.begin(), v.end(), [](Point3 a, Point3 b) {
        return a.x + a.y < b.x + b.y;
    });
    // Changes the starting vertex and nothing else; the winding stays that of the shape, so
    // comparing rings also tests the direction.
    std::rotate(v.begin(), first, v.end());
    return v;
}

} // namespace

// Fixture that supplies the same four-element drawing to the region tests and counts the shapes in
// it. The expected element counts in the tests start from those four elements.
class UstnRegion : public UstnTest
{
protected:
    // Two parcels side by side, drawn as loose lines that share the middle one; a line that
    // dangles into the right parcel; the left parcel's top corner left open by 0.01.
    void drawParcels()
    {
        keyin("place lstring point;xy=0,0;xy=20,0;xy=20,10;reset;nocommand");
        // Ends at (0,0.01), just short of (0,0) where the first line string begins. This gap
        // decides whether the left parcel counts as closed.
        keyin("place lstring point;xy=20,10;xy=0,10;xy=0,0.01;reset;nocommand");
        // Runs 5 units past the outline at both ends, so a region has to be cut off where the
        // lines cross, at y 0 and y 10, and not at the line's ends.
        keyin("place line;xy=10,-5;xy=10,15;reset;nocommand");
        keyin("place line;xy=15,5;xy=17,6;reset;nocommand");
    }
    int shapes() const
    {
        int count = 0;
        // Walks the whole model space and counts elements of type 6, the type of a closed shape.
        for (int i = 0; i < host->drawing().modelSpace().count(); ++i)
            count += cadhost::ustn::elementType(host->drawing().modelSpace().at(i), host->drawing()) == 6 ? 1 : 0;
        return count;
    }
};

TEST_F(UstnRegion, AFloodedAreaBecomesAShapeOnceAccepted)
{
    drawParcels();
    keyin("co=4");
    keyin("CREATE REGION ICON");
    app.call("SetCExpressionValue", {"tcb->msToolSettings.createRegion.keepOriginal", 1});
    // The raw value is in thousandths of a master unit. At 0.02 it is wider than the gap of 0.01,
    // so the left parcel can be closed later in this test.
    app.call("SetCExpressionValue", {"tcb->autochain_tolerance", 20}); // 0.02 master units
    const int before = elementCount();
    // The first point floods the area and the second accepts it. Both lie in the right parcel,
    // away from the dangling line.
    queue().call("SendDataPoint", {point(14, 8)});
    EXPECT_EQ(elementCount(), before) << "the area is shown, not made, until accepted";
    EXPECT_EQ(host->promptText(), "Zaakceptuj lub odrzuć (zresetuj)");
    queue().call("SendDataPoint", {point(14, 8)});
    ASSERT_EQ(elementCount(), before + 1);
    const cadhost::Entity& region = host->drawing().modelSpace().at(elementCount() - 1);
    EXPECT_EQ(ring(region), (std::vector<Point3>{{10, 0, 0}, {20, 0, 0}, {20, 10, 0}, {10, 10, 0}}))
        << "the dangling line is no boundary";
    EXPECT_EQ(cadhost::ustn::ustnColorFromEntity(region.color), 4) << "the active colour";

    // The left parcel closes over its gap; a reset rejects it.
    queue().call("SendDataPoint", {point(5, 5)});
    // Rejecting drops the shown area but leaves the command running, so the same parcel can be
    // flooded again without a new key-in.
    queue().call("SendReset");
    EXPECT_EQ(elementCount(), before + 1);
    queue().call("SendDataPoint", {point(5, 5)});
    queue().call("SendDataPoint", {point(5, 5)});
    ASSERT_EQ(elementCount(), before + 2);
    const std::vector<Point3> left = ring(host->drawing().modelSpace().at(elementCount() - 1));
    // Four corners and no fifth: bridging the gap must not leave an extra vertex behind.
    ASSERT_EQ(left.size(), 4u);
    // Both sides of the gap lie at x 0 and differ only in y, so x alone is compared.
    EXPECT_EQ(left[0].x, 0.0);
}

TEST_F(UstnRegion, OutsideEveryAreaNothingIsMadeAndWithoutKeepOriginalTheBoundaryGoes)
{
    drawParcels();
    keyin("CREATE REGION");
    queue().call("SendDataPoint", {point(50, 50)});
    EXPECT_EQ(host->statusText(), "Nie znaleziono obszaru zamkniętego");
    EXPECT_EQ(host->promptText(), "Wskaż punkt wewnątrz obszaru");
    // Without a gap tolerance the open corner leaves the left parcel open: the flood finds the
    // right one only, and its bounding elements go with keepOriginal 0.
    queue().call("SendDataPoint", {point(5, 5)});
    EXPECT_EQ(host->statusText(), "Nie znaleziono obszaru zamkniętego");
    // Taken after the two failed floods, so it also stands at the four elements drawn.
    const int before = elementCount();
    queue().call("SendDataPoint", {point(12, 5)});
    queue().call("SendDataPoint", {point(12, 5)});
    EXPECT_EQ(shapes(), 1);
    // From four elements, one shape is added and three boundary elements go, which leaves two: the
    // shape and the dangling line.
    EXPECT_EQ(elementCount(), before + 1 - 3) << "the two line strings and the middle line bound it";
    keyin("CREATE REGION SIDEWAYS");
    EXPECT_EQ(host->statusText(), "Nieznany parametr polecenia create region: SIDEWAYS");
}

TEST_F(UstnRegion, BasicSetsTheToolSettingsTheScaledOneInUnitsOfResolution)
{
    // The restart comes before the drawing, since the parcels have to be in the host that runs the
    // macro.
    restart(cadhost::ustn::UstnIdentity::v8());
    drawParcels();
    const QString answer = sandbox.root() + "/temp/status.txt";
    // The macro writes the result of each setter to the answer file, then floods and accepts the
    // left parcel at (5,5). The file is closed before the data points, so the answers are complete
    // whatever the flood does.
    const QString path = sandbox.writeFile(
        "temp/region.bas",
        platform::toCp1250(QStringLiteral("Sub Main\r\nDim pt As MbePoint\r\n"
                                          "MbeSendCommand \"CREATE REGION ICON \"\r\n"
                                          "Open \"%1\" For Output As #1\r\n"
                                          "Print #1, MbeSetAppVariable(\"REGION\", \"tcb->msToolSettings.createRegion.keepOriginal\", 1&)\r\n"
                                          "Print #1, MbeSetScaledAppVar(\"REGION\", \"tcb->autochain_tolerance\", 0.02)\r\n"
                                          "Print #1, MbeSetScaledAppVar(\"REGION\", \"tcb->no_such_thing\", 1)\r\n"
                                          "Close #1\r\n"
                                          "pt.x = 5\r\npt.y = 5\r\nMbeSendDataPoint pt\r\nMbeSendDataPoint pt\r\n"
                                          "MbeStartDefaultCommand\r\nEnd Sub\r\n")
                               .arg(answer)));
    platform::DdeClientConversation conversation;
    ASSERT_TRUE(conversation.setLink("Ustn", "keyin"));
    ASSERT_TRUE(conversation.executeMacro(platform::toCp1250("MACRO " + path), false));
    // Guards the read of the last macro below, which needs a list that is not empty.
    ASSERT_FALSE(host->macros().empty());
    EXPECT_TRUE(host->macros().back().ran) << host->macros().back().error.toStdString();
    // The two known settings answer 0, and the unknown expression answers -1 without stopping the
    // macro.
    EXPECT_EQ(platform::decodeText(Sandbox::readFile(answer)).split("\r\n", Qt::SkipEmptyParts),
              (QStringList{" 0", " 0", "-1"})) << "BASIC prints a blank before a number that is not negative";
    // The scaled setter took 0.02 master units and stored 0.02 × 1000 = 20, the same raw value
    // that the first test sets directly.
    EXPECT_EQ(host->cExpressionValue("tcb->autochain_tolerance", "REGION").toInt(), 20);
    EXPECT_EQ(shapes(), 1) << "the gap of 0.01 closes within 0.02";
    // Four drawn elements plus the new shape, because keepOriginal was set to 1.
    EXPECT_EQ(elementCount(), 5) << "the boundary is kept";
}

TEST_F(UstnRegion, LineStylesOfAResourceFileEnterTheDesignFile)
{
    const QString file = sandbox.writeFile("Zasoby CAD/styles.rsc", "*GRANICA,Granica\r\nA,2,-1\r\n*0,zwykła\r\nA,1\r\n");
    // The path is quoted because its folder name contains a space.
    keyin("linestyle import todgn \"" + file + "\"");
    EXPECT_TRUE(host->drawing().linetypes().contains("GRANICA"));
    keyin("lc=GRANICA");
    EXPECT_EQ(host->activeLineStyle(), "GRANICA");

    // Each row fails for a different reason: a file that does not exist, no file given, and an
    // unknown word after import. The message must name the file or word concerned where there is
    // one.
    const struct
    {
        QString keyin;
        QString error;
    } refused[] = {
        {"linestyle import todgn \"" + sandbox.root() + "/brak.rsc\"",
         "Nie można otworzyć pliku zasobów " + sandbox.root() + "/brak.rsc"},
        {"linestyle import todgn", "Nie podano pliku zasobów stylów linii"},
        {"linestyle import tolibrary x.rsc", "Nieznany parametr polecenia linestyle import: tolibrary"},
    };
    for (const auto& r : refused) {
        keyin(r.keyin);
        EXPECT_EQ(host->statusText(), r.error);
    }
    // A V7 has no such command.
    restart(cadhost::ustn::UstnIdentity::v7());
    // The file is the one imported successfully above, so the refusal is due to the command and
    // not to the file.
    host->keyin("linestyle import todgn \"" + file + "\"");
    EXPECT_TRUE(host->statusText().startsWith("Nieznane polecenie")) << host->statusText().toStdString();
}
