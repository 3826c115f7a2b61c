/*
 * Checks how coordinates are read from GML at two levels. The first test gives single texts to
 * ReadGmlNumber and compares both its verdict and the value it leaves. The second wraps each
 * position list in a small feature collection, writes it to a temporary file and runs ReadGmlFile
 * on it, then looks at the polyline in the model or at the count of skipped features. Both are
 * tables of cases, traced so that a failure names its row.
 */
#include "exchange/gml/gmlgeometryreader.h"
#include "exchange/gml/gmlreader.h"
#include "exchange/shared/gmloptions.h"
#include "model/cadmodel.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace {

// Every form of a number a file may write reads as its value; anything else is no number.
TEST(GmlCoordinatesTest, NumbersReadInEveryFormAFileWrites)
{
    struct Case
    {
        const char16_t* text;
        bool read;
        // Not looked at when read is false.
        double value;
    };
    const Case cases[] = {
        {u"7500000.1234", true, 7500000.1234},
        {u"-0.5", true, -0.5},
        {u"+2", true, 2},
        {u"0", true, 0},
        {u"007", true, 7},
        {u".5", true, 0.5},
        {u"5.", true, 5},
        {u"1e3", true, 1000},
        {u"1.5E-2", true, 0.015},
        {u"-2e+2", true, -200},
        {u"1,5", true, 1.5},
        {u"5800000,25", true, 5800000.25},
        {u" 3 ", true, 3},
        {u"1.7976931348623157e308", true, std::numeric_limits<double>::max()},
        {u"0.1", true, 0.1},
        {u"1e999", false, 0},
        {u"-1e999", false, 0},
        {u"nan", false, 0},
        {u"inf", false, 0},
        {u"-inf", false, 0},
        {u"", false, 0},
        {u"-", false, 0},
        {u".", false, 0},
        {u"e5", false, 0},
        {u"1e", false, 0},
        {u"1e+", false, 0},
        {u"1.2.3", false, 0},
        {u"1 2", false, 0},
        {u"0x10", false, 0},
        {u"+-1", false, 0},
        {u"12a", false, 0},
        {u"\u0661", false, 0}, // an Arabic-Indic digit
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        // No case expects -42, so a reader that writes zero or a partial result before failing is
        // caught.
        double value = -42;
        EXPECT_EQ(ReadGmlNumber(text, value), c.read);
        // The comparison is exact, without a tolerance: 0.1 must come out as the very double the
        // compiler makes of it.
        EXPECT_EQ(value, c.read ? c.value : -42.0) << "a failed reading leaves the value as it was";
    }
}

// A list of positions reads the same however it is laid out and however many numbers each
// position has; a list spoilt anywhere in what is drawn of it draws nothing.
TEST(GmlCoordinatesTest, PositionListsOfEveryDimensionAndLayout)
{
    struct Case
    {
        const char* name;
        // Says how many numbers make one position. The value 7 is not taken: its four numbers
        // still give two vertices, as pairs.
        const char* dimension; // srsDimension, none when empty
        const char* list;
        int vertices; // -1: the feature is left out
        // The third number of the last position, or 0 for pairs. With dimension 4 the fourth
        // number is dropped unread, so "5800010 7500000 2 y" still gives 2.
        double lastZ;
    };
    const Case cases[] = {
        {"plain", "", "5800000 7500000 5800010 7500000 5800010 7500010", 3, 0},
        {"tabs and line ends", "", "\n\t5800000\t7500000\r\n  5800010 7500000\n5800010    7500010\t", 3, 0},
        {"heights", "3", "5800000 7500000 1.5 5800010 7500000 2.5", 2, 2.5},
        {"measures not drawn", "4", "5800000 7500000 1 9 5800010 7500000 2 8", 2, 2},
        {"a measure no number", "4", "5800000 7500000 1 x 5800010 7500000 2 y", 2, 2},
        {"a height no number", "3", "5800000 7500000 1 5800010 7500000 z", -1, 0},
        {"a number left over", "", "5800000 7500000 5800010 7500000 5800010", -1, 0},
        {"a number no number", "", "5800000 7500000 5800010 nan", -1, 0},
        {"a comma decimal", "", "5800000,5 7500000 5800010 7500000", 2, 0},
        {"a dimension out of range", "7", "5800000 7500000 5800010 7500000", 2, 0},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray dimension = *c.dimension ? QByteArray(" srsDimension=\"") + c.dimension + "\"" : QByteArray();
        const QString path = dir.filePath(QStringLiteral("lista.gml"));
        QFile file(path);
        // Each case reuses the one path; opening for writing only empties the file first.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<gml:FeatureCollection xmlns:gml=\"http://www.opengis.net/gml/3.2\" xmlns:x=\"urn:x\">"
                   "<gml:description>Ukl.Geod.</gml:description><gml:featureMember><x:Linia gml:id=\"a1\">"
                   "<x:geometria><gml:LineString gml:id=\"g1\"><gml:posList" +
                   dimension + ">" + c.list +
                   "</gml:posList></gml:LineString></x:geometria></x:Linia></gml:featureMember>"
                   "</gml:FeatureCollection>");
        // Closing flushes the text to disk before the reader opens the file by its path.
        file.close();
        CmEntities model;
        GmlOptions options;
        GmlReadRequest request;
        request.fileName = path;
        request.options = &options;
        const GmlReadResult result = ReadGmlFile(request, model);
        // A spoilt list costs its feature, not the file: the reading must be complete in those
        // cases too.
        ASSERT_TRUE(result.complete) << result.error.toStdString();
        if (c.vertices < 0) {
            EXPECT_EQ(model.Count(), 0);
            EXPECT_EQ(result.skipped, 1);
            continue;
        }
        ASSERT_EQ(model.Count(), 1);
        const auto* line = ExactlyAs<CmPolylineEntity>(model.GetEntity(0));
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->Vertices.Count(), c.vertices);
        // The lists give northing first, so x is the second number of a position and y the first.
        EXPECT_DOUBLE_EQ(line->Vertices.x0(), 7500000);
        // The name is compared as a std::string because == on two char pointers would compare
        // addresses. "5800000,5" must stay one number, 5800000.5.
        EXPECT_DOUBLE_EQ(line->Vertices.y0(), c.name == std::string("a comma decimal") ? 5800000.5 : 5800000);
        // Every drawn list ends in a position with northing 5800010, so one value serves them all.
        EXPECT_DOUBLE_EQ(line->Vertices.last().y, 5800010);
        EXPECT_DOUBLE_EQ(line->Vertices.last().z, c.lastZ);
    }
}

} // namespace
