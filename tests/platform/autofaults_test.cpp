/*
 * Checks that faults planted through the test seam make automation calls fail as chosen. A fault
 * matches on object type, member and, if given, first argument, and fails either a set number of
 * calls or all of them until it is cleared. Faults strike calls made through AutoValue; invoke on
 * the object itself passes untouched.
 */
#include "fakecad.h"

#include "platform/seamtestscope.h"

#include <gtest/gtest.h>

using namespace platform;
using Kind = AutomationError::Kind;

namespace {

// The error the call raised, as "kind: message", or "ok".
QString outcome(const std::function<void()>& call)
{
    try {
        call();
    } catch (const AutomationError& error) {
        return QString::fromUtf8(error.what());
    }
    return QStringLiteral("ok");
}

} // namespace

TEST(AutoFaults, MakeChosenMembersFailForSoManyCalls)
{
    SeamTestScope seam;
    const auto document = std::make_shared<fakecad::Document>();
    const AutoValue doc(document);
    // Matching ignores case, so these lower-case names fit GetVariable and CMDACTIVE. 2 is the
    // number of calls to fail, and the text becomes the message.
    seam.faults().add({"document", "getvariable", "cmdactive", Kind::Failed, 2, "zajęty"});
    seam.faults().raise("", "Add", Kind::CallRejected);
    seam.faults().raise("Layer", "Name", Kind::Failed);

    const auto cmdActive = [&] { doc.call("GetVariable", {"CMDACTIVE"}); };
    EXPECT_EQ(outcome(cmdActive), "failed: zajęty");
    // This call does not use up the count: cmdActive still fails once more after it.
    EXPECT_EQ(outcome([&] { doc.call("GetVariable", {"TEXTSIZE"}); }), "ok")
        << "another first argument";
    EXPECT_EQ(outcome(cmdActive), "failed: zajęty");
    EXPECT_EQ(outcome(cmdActive), "ok") << "two calls failed, the third works";

    // Getting Layers is not faulted, so the error comes from Add alone. A fault without a text of
    // its own reports the type and the member, spelled as in the call.
    EXPECT_EQ(outcome([&] { doc.get("Layers").call("Add", {"A"}); }),
              "call rejected: Wstrzyknięty błąd Layers.Add")
        << "no type matches every object";
    EXPECT_EQ(outcome([&] { doc.get("Layers").call("add", {"A"}); }),
              "call rejected: Wstrzyknięty błąd Layers.add")
        << "for every call";
    EXPECT_EQ(outcome([&] { doc.get("FullName"); }), "ok");

    // The fault on Layer.Name is still in force here, but invoke goes straight to the object and
    // does not meet it.
    AutoArgs none;
    EXPECT_EQ(document->m_layers->item(0).toObject()->invoke(AutoAccess::Get, "Name", none),
              AutoValue("0"))
        << "the CAD's own calls are not faulted";

    seam.faults().clear();
    EXPECT_EQ(outcome([&] { doc.get("Layers").call("Add", {"A"}); }), "ok");
}
