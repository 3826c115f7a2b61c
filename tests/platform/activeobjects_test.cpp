/*
 * Checks a table of automation objects looked up by ProgID. Running objects are registered as they
 * are and classes as factories that createObject calls, and a lookup of one kind does not find the
 * other. An entry lasts as long as its Registration holds it, so the tests work the table through
 * scopes, a move and a revoke.
 */
#include "fakecad.h"

#include "platform/activeobjects.h"
#include "platform/seamtestscope.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// True when the lookup gives an object. A lookup that raises counts as no answer, but the error
// must be of kind Failed or the test fails; a result that is not an object just gives false.
bool answers(const std::function<AutoValue()>& lookUp)
{
    try {
        return lookUp().isObject();
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.kind(), AutomationError::Kind::Failed);
        return false;
    }
}

} // namespace

TEST(ActiveObjects, RunningObjectsAnswerByProgIdWhileRegistered)
{
    SeamTestScope seam;
    ActiveObjects& table = ActiveObjects::instance();
    const auto first = std::make_shared<fakecad::Application>();
    const auto second = std::make_shared<fakecad::Application>();
    {
        const Registration a = table.registerActiveObject("AutoCAD.Application", first);
        Registration b = table.registerActiveObject("AutoCAD.Application", second);
        EXPECT_EQ(table.getActiveObject("AutoCad.Application").toObject(), first)
            << "any case; the first registered answers";
        EXPECT_FALSE(answers([&] { return table.getActiveObject("AutoCAD.Application.25"); }));

        // The move hands the entry over to moved, so b has nothing left to end when the block
        // closes.
        const Registration moved = std::move(b);
        EXPECT_FALSE(b.isActive());
        EXPECT_TRUE(moved.isActive());
    }
    EXPECT_FALSE(answers([&] { return table.getActiveObject("AutoCAD.Application"); }))
        << "registrations end with their holders";
    // Lookups are recorded with the ProgID as the caller spelled it, even when they fail;
    // registering leaves no line.
    EXPECT_EQ(seam.transcript().texts(SeamChannel::Automation),
              QStringList({"GetActiveObject(\"AutoCad.Application\")",
                           "GetActiveObject(\"AutoCAD.Application.25\")",
                           "GetActiveObject(\"AutoCAD.Application\")"}));
}

TEST(ActiveObjects, ClassesCreateObjects)
{
    SeamTestScope seam;
    ActiveObjects& table = ActiveObjects::instance();
    const auto app = std::make_shared<fakecad::Application>();
    int created = 0;
    // Not const, since it is revoked by hand below. The counter shows that the factory runs on
    // createObject and not on registration.
    Registration single = table.registerClass("MicroStationDGN.Application", [&] {
        ++created;
        return app;
    });
    // The return type is spelled out because a lambda that only throws would otherwise return void
    // and not fit a factory.
    const Registration failing =
        table.registerClass("VektoSvr.VkApplication", []() -> std::shared_ptr<AutoObject> {
            throw AutomationError(AutomationError::Kind::Failed, "serwer nie odpowiada");
        });
    const Registration empty =
        table.registerClass("ICAD.Application", [] { return std::shared_ptr<AutoObject>(); });

    EXPECT_EQ(table.createObject("microstationdgn.application").toObject(), app);
    EXPECT_EQ(created, 1);
    EXPECT_FALSE(answers([&] { return table.getActiveObject("MicroStationDGN.Application"); }))
        << "a class is not a running object";
    EXPECT_FALSE(answers([&] { return table.createObject("VektoSvr.VkApplication"); }));
    // A factory that returns no object must not pass for a success.
    EXPECT_FALSE(answers([&] { return table.createObject("ICAD.Application"); }));
    single.revoke();
    EXPECT_FALSE(answers([&] { return table.createObject("MicroStationDGN.Application"); }));
}
