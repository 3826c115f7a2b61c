/*
 * Pins down the value type that carries the arguments and results of automation calls: its
 * conversions, its equality, its not-found marker and its text in the transcript. Conversions
 * follow the manner of a COM Variant with a point as the decimal sign, and raise BadArgument where
 * there is none. Equality does not convert, so a test that compares a result with an expected
 * value checks its type as well.
 */
#include "platform/autoobject.h"

#include <gtest/gtest.h>

#include <optional>

using namespace platform;
using Kind = AutomationError::Kind;

namespace {

// One value with the outcome of four conversions, each checked apart, since a value may convert to
// one type and not to another: the text True is a boolean but not a number.
struct ConversionCase
{
    const char* name;
    AutoValue value;
    // nullopt: the conversion raises
    std::optional<double> real;
    // Rounded to the nearest whole number, with halves going to the even one: 1.5 and 2.5 both
    // give 2, and 3.5 gives 4. A value above 2147483647 does not fit and raises.
    std::optional<qint32> integer;
    std::optional<bool> boolean;
    std::optional<QString> text;
};

// Turns a conversion into an optional, so that raising can stand in the table as nullopt. The type
// inside follows what the conversion returns. An error of a kind other than BadArgument fails the
// test.
template <class F>
auto converted(F&& convert) -> std::optional<decltype(convert())>
{
    try {
        return convert();
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.kind(), Kind::BadArgument) << error.what();
        return std::nullopt;
    }
}

} // namespace

TEST(AutoValue, ConvertsAsAVariantWithAPointAndRaisesWhereAVariantWould)
{
    const auto none = std::nullopt;
    // True is -1 as a number, as in Visual Basic. An empty value converts to 0 and False, while
    // null converts to nothing at all. The double 0.1 + 0.2 is 0.30000000000000004, which fifteen
    // digits shorten to 0.3.
    const ConversionCase cases[] = {
        {"text with a point", "1.5", 1.5, 2, true, "1.5"},
        {"text with a comma", "1,5", none, none, none, "1,5"},
        {"blanks and sign", " -2.5 ", -2.5, -2, true, " -2.5 "},
        {"exponent", "1e3", 1000.0, 1000, true, "1e3"},
        {"integer text", "12", 12.0, 12, true, "12"},
        {"integer text past 32 bits", "3000000000", 3e9, none, true, "3000000000"},
        {"empty text", "", none, none, none, ""},
        {"word true", "True", none, none, true, "True"},
        {"hexadecimal", "0x10", none, none, none, "0x10"},
        {"infinity", "inf", none, none, none, "inf"},
        {"wide text", AutoValue::wideText("7.25"), 7.25, 7, true, "7.25"},
        {"true", true, -1.0, -1, true, "True"},
        {"false", false, 0.0, 0, false, "False"},
        {"integer 0", 0, 0.0, 0, false, "0"},
        {"integer 2", 2, 2.0, 2, true, "2"},
        {"64-bit integer", qint64(5000000000), 5e9, none, true, "5000000000"},
        {"real half to even down", 2.5, 2.5, 2, true, "2.5"},
        {"real half to even up", 3.5, 3.5, 4, true, "3.5"},
        {"real to fifteen digits", 0.1 + 0.2, 0.1 + 0.2, 0, true, "0.3"},
        {"negative zero", -0.0, -0.0, 0, false, "0"},
        {"real past 32 bits", 1e10, 1e10, none, true, "10000000000"},
        {"empty", AutoValue(), 0.0, 0, false, ""},
        {"null", AutoValue::null(), none, none, none, none},
        {"point", AutoValue::point(1, 2, 3), none, none, none, none},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // -0.0 and 0.0 compare equal, so the sign of a negative zero shows only in the text
        // column, where it must be gone.
        EXPECT_EQ(converted([&] { return c.value.toDouble(); }), c.real);
        EXPECT_EQ(converted([&] { return c.value.toInt(); }), c.integer);
        EXPECT_EQ(converted([&] { return c.value.toBool(); }), c.boolean);
        EXPECT_EQ(converted([&] { return c.value.toText(); }), c.text);
    }
}

TEST(AutoValue, PointsArraysAndObjects)
{
    // A point is an array of two or three numbers, and z is 0 when it is left out.
    EXPECT_EQ(AutoValue::point(1, 2.5, -3).toPoint(), (Point3{1, 2.5, -3}));
    EXPECT_EQ(AutoValue(AutoArray{4, 5.5}).toPoint(), (Point3{4, 5.5, 0})) << "a 2D point";

    const AutoValue vertices = AutoValue::reals({1, 2, 0, 3, 4, 0});
    // ASSERT, because the next check reads element 3 and must not run on a shorter array.
    ASSERT_EQ(vertices.toArray().size(), 6u);
    EXPECT_EQ(vertices.toArray()[3], AutoValue(3.0));

    // Six numbers are a list of vertices and not a point. Inside an array a text is refused as a
    // coordinate, although a text such as 12 converts to a number on its own.
    const AutoValue notPoints[] = {vertices, AutoValue(AutoArray{1, "2", 3}),
                                   AutoValue(AutoArray{}), AutoValue(7), AutoValue("1,2,3")};
    for (const AutoValue& v : notPoints) {
        SCOPED_TRACE(v.describe().toStdString());
        EXPECT_FALSE(converted([&] { return v.toPoint(); }));
    }
    EXPECT_FALSE(converted([] { return AutoValue(3).toArray().size(); }));
    EXPECT_FALSE(converted([] { return AutoValue(3).toObject(); }));

    const auto object = std::make_shared<AutoObject>(QStringLiteral("Layer"));
    const AutoValue held(object);
    EXPECT_EQ(held.toObject(), object);
    EXPECT_EQ(held, AutoValue(object)) << "objects compare by identity";
    EXPECT_TRUE(AutoValue(std::shared_ptr<AutoObject>()).isEmpty()) << "no object is empty";
    // There is an object, but of another class; this raises just as a value holding no object
    // does.
    EXPECT_FALSE(converted([&] { return held.toObjectOf<AutoCollection>(); }));
}

// The marker is known by type and value together, so a 64-bit 1 or a real 1.0 is not taken for it.
// A member that returns a plain integer 1 as its result cannot be told apart from it.
TEST(AutoValue, NotFoundMarkerIsTheInteger1)
{
    EXPECT_TRUE(AutoValue::notFound().isNotFound());
    EXPECT_EQ(AutoValue::notFound(), AutoValue(1));
    EXPECT_FALSE(AutoValue(qint64(1)).isNotFound());
    EXPECT_FALSE(AutoValue(1.0).isNotFound());
    EXPECT_FALSE(AutoValue().isNotFound());
}

TEST(AutoValue, EqualityKeepsTypesApart)
{
    EXPECT_NE(AutoValue(1), AutoValue(1.0));
    EXPECT_NE(AutoValue(1), AutoValue(qint64(1)));
    EXPECT_NE(AutoValue("a"), AutoValue::wideText("a"));
    EXPECT_NE(AutoValue(), AutoValue::null());
    // point stores its coordinates as reals, so it equals an array of 1.0, 2.0, 3.0 and differs
    // from one of integers.
    EXPECT_EQ(AutoValue::point(1, 2, 3), AutoValue(AutoArray{1.0, 2.0, 3.0}));
    EXPECT_NE(AutoValue::point(1, 2, 3), AutoValue(AutoArray{1, 2, 3}));
}

TEST(AutoValue, DescribesValuesForTheTranscript)
{
    const auto layer = std::make_shared<AutoObject>(QStringLiteral("Layer"));
    // The description keeps types apart: the real 2.0 shows its decimal where the integer 3 has
    // none, wide text carries an L, and an object is given by its type name.
    const AutoValue value(AutoArray{AutoValue(), AutoValue::null(), true, 3, 2.0, 0.1, "tekst",
                                    AutoValue::wideText("szeroki"), AutoValue(layer)});
    EXPECT_EQ(value.describe(),
              "[Empty, Null, True, 3, 2.0, 0.1, \"tekst\", L\"szeroki\", <Layer>]");
}
