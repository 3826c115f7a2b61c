/*
 * Checks how automation objects answer calls made by member name through AutoValue, with a fake
 * CAD application as the object tree. A result is again an AutoValue, so calls chain from the
 * application down to a single line or layer. Failures arrive as AutomationError, and the tests
 * fix which kind belongs to which mistake. Arguments can also carry results back, and collections
 * take an index or a name as the key.
 */
#include "fakecad.h"

#include "platform/seamtestscope.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace platform;
using Kind = AutomationError::Kind;

namespace {

// The seam is declared before the application, so it is in place when the application is made and
// goes away after it. GoogleTest builds a new fixture for each test, so changes to layers or lines
// do not carry over.
class AutoObjectTest : public ::testing::Test
{
protected:
    SeamTestScope seam;
    AutoValue app = AutoValue(std::make_shared<fakecad::Application>());
};

// The kind of error the call raised, or nullopt when it succeeded. Exceptions of other types are
// not caught here and fail the test.
std::optional<Kind> failureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const AutomationError& error) {
        return error.kind();
    }
    return std::nullopt;
}

} // namespace

TEST_F(AutoObjectTest, CallsMembersByNameWithoutRegardToCase)
{
    const AutoValue line =
        app.get("ActiveDocument")
            .get("ModelSpace")
            .call("AddLine", {AutoValue::point(1, 2, 0), AutoValue::point(5, 6, 0)});
    EXPECT_EQ(line.get("startpoint"), AutoValue::point(1, 2, 0));
    EXPECT_EQ(app.get("ACTIVEDOCUMENT").get("modelspace").get("Count"), AutoValue(1));
    EXPECT_EQ(app.call("Name"), AutoValue("FakeCAD")) << "a property may be called";

    // The index travels in a list of its own, apart from the new value, and the same index reads
    // the value back.
    line.put("Coordinate", {1}, AutoValue::point(9, 9, 0));
    EXPECT_EQ(line.get("Coordinate", {1}), AutoValue::point(9, 9, 0));

    const AutoValue layer = app.get("ActiveDocument").get("Layers").item("0");
    layer.put("color", 3);
    EXPECT_EQ(layer.get("Color"), AutoValue(3));
}

TEST_F(AutoObjectTest, FailingCallsRaiseTheirKind)
{
    const AutoValue document = app.get("ActiveDocument");
    const AutoValue layer = document.get("Layers").item(0);
    // An unknown name and a write to a read-only property both count as a missing member.
    // BadArgument is for a member that exists but gets arguments of the wrong number or type. A
    // call on something that is not an object, the not-found marker included, is Failed.
    struct Case
    {
        const char* name;
        std::function<void()> call;
        Kind kind;
    };
    const Case cases[] = {
        {"unknown member", [&] { document.call("AddLin"); }, Kind::MemberNotFound},
        {"put of a read-only property", [&] { layer.put("Name", "A"); }, Kind::MemberNotFound},
        {"missing argument",
         [&] { document.get("ModelSpace").call("AddLine", {AutoValue::point(0, 0, 0)}); },
         Kind::BadArgument},
        {"argument of the wrong type",
         [&] {
             // Text is not turned into a point, even when it holds a pair of numbers.
             document.get("ModelSpace").call("AddLine", {"0,0", "1,1"});
         },
         Kind::BadArgument},
        {"arguments to a plain property", [&] { layer.get("Name", {1}); }, Kind::BadArgument},
        {"call on the not-found marker", [] { AutoValue::notFound().get("Handle"); }, Kind::Failed},
        {"call on an empty value", [] { AutoValue().call("Delete"); }, Kind::Failed},
        {"setter that cannot convert", [&] { layer.put("Color", "czerwony"); }, Kind::BadArgument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf(c.call), c.kind);
    }
}

TEST_F(AutoObjectTest, MessagesKeepTheirPolishLetters)
{
    const AutoValue document = app.get("ActiveDocument");
    const AutoValue layer = document.get("Layers").item(0);
    const struct
    {
        const char* name;
        std::function<void()> call;
        const char* expected;
    } cases[] = {
        {"unknown member", [&] { document.call("AddLin"); }, "nie ma składowej AddLin"},
        {"read-only property", [&] { layer.put("Name", "A"); }, "nie ma właściwości do zapisu Name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            // ADD_FAILURE rather than FAIL, which would return from the test and skip the
            // remaining cases.
            ADD_FAILURE() << "no error";
        } catch (const AutomationError& error) {
            // The expected text is decoded from UTF-8 before the search, so a letter lost on the
            // way, such as the ł of składowej, makes the match fail.
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.expected)))
                << error.message().toStdString();
        }
    }
}

TEST_F(AutoObjectTest, OtherExceptionsOfAMemberReachTheCallerAsFailed)
{
    // Its one member throws something other than an AutomationError. The caller must still see
    // that single error type, with the original text kept inside the message.
    class Broken : public AutoObject
    {
    public:
        Broken()
            : AutoObject("Broken")
        {
            addMethod("Regen",
                      [](AutoArgs&) -> AutoValue { throw std::runtime_error("dysk pełny"); });
        }
    };
    const AutoValue broken(std::make_shared<Broken>());
    try {
        broken.call("regen");
        FAIL() << "no error";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.kind(), Kind::Failed);
        EXPECT_TRUE(error.message().contains("dysk pełny")) << error.what();
    }
}

TEST_F(AutoObjectTest, CollectionsByIndexAndByName)
{
    const AutoValue layers = app.get("ActiveDocument").get("Layers");
    // Layer 0 is there from the start, so adding one makes two.
    layers.call("Add", {"Budynki"});
    EXPECT_EQ(layers.get("Count"), AutoValue(2));
    EXPECT_EQ(layers.item(1).get("Name"), AutoValue("Budynki"));
    EXPECT_EQ(layers.item("BUDYNKI").get("Name"), AutoValue("Budynki")) << "names in any case";
    EXPECT_EQ(layers.item(AutoValue::wideText("budynki")).get("Name"), AutoValue("Budynki"));
    EXPECT_EQ(layers.item("0").get("Name"), AutoValue("0")) << "a text key is a name";
    EXPECT_EQ(layers.item(1.0).get("Name"), AutoValue("Budynki")) << "a real index";

    // An index past the end, a negative one, an unknown name and an empty key all raise the same
    // kind; none of them gives back the not-found marker.
    for (const AutoValue& key : {AutoValue(2), AutoValue(-1), AutoValue("Drogi"), AutoValue()}) {
        SCOPED_TRACE(key.describe().toStdString());
        EXPECT_EQ(failureOf([&] { layers.item(key); }), Kind::BadArgument);
    }

    // The typed pointer refers to the same collection, so the new base shows through layers: 1 is
    // now the first layer, 2 the second, and 0 is out of range.
    auto typed = layers.toObjectOf<fakecad::Layers>();
    typed->setIndexBase(1);
    EXPECT_EQ(layers.item(1).get("Name"), AutoValue("0"));
    EXPECT_EQ(layers.item(2).get("Name"), AutoValue("Budynki"));
    EXPECT_EQ(failureOf([&] { layers.item(0); }), Kind::BadArgument);
}

TEST_F(AutoObjectTest, MembersWriteBackIntoArgumentsPassedByReference)
{
    // Neither end of this line is a corner of its box: the lower corner takes x from the second
    // point and y from the first, (2, 1), and the upper one the other way round, (5, 4). A member
    // that merely copied the ends would fail.
    const AutoValue line =
        app.get("ActiveDocument")
            .get("ModelSpace")
            .call("AddLine", {AutoValue::point(5, 1, 0), AutoValue::point(2, 4, 0)});
    // The caller supplies one slot for each result. The member fills slots but does not add them,
    // so the single slot further down is refused.
    AutoArgs box{AutoValue(), AutoValue()};
    line.callByRef("GetBoundingBox", box);
    EXPECT_EQ(box[0], AutoValue::point(2, 1, 0));
    EXPECT_EQ(box[1], AutoValue::point(5, 4, 0));

    AutoArgs tooFew{AutoValue()};
    EXPECT_EQ(failureOf([&] { line.callByRef("GetBoundingBox", tooFew); }), Kind::BadArgument);
}
