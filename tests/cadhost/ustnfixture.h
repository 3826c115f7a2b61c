#pragma once

#include "cadhost/input/scripteduser.h"
#include "cadhost/ustn/ustnhost.h"
#include "tests/support/sandbox.h"

#include "platform/autovalue.h"
#include "platform/seamtestscope.h"

#include <gtest/gtest.h>

#include <memory>

// The CAD in its MicroStation personality, published, with a strict scripted person: an
// unexpected prompt fails the test. The program's view of it is `app`.
class UstnTest : public ::testing::Test
{
protected:
    UstnTest();
    ~UstnTest() override;
    // The CAD again as another edition (V8, V7 ...); `app` is empty for one without automation.
    void restart(cadhost::ustn::UstnIdentity identity);

    platform::AutoValue model() const { return app.get("ActiveModelReference"); }
    platform::AutoValue settings() const { return app.get("ActiveSettings"); }
    platform::AutoValue queue() const { return app.get("CadInputQueue"); }
    void keyin(const QString& text) const { queue().call("SendKeyin", {text}); }
    // The newest element as the program finds it.
    platform::AutoValue newest() const
    {
        return model().get("GraphicalElementCache").call("GetLastValidElement");
    }
    int elementCount() const { return host->drawing().modelSpace().count(); }
    // Reads "TextStyle.Height" and the like from an object.
    static platform::AutoValue read(platform::AutoValue object, const QString& path);
    // A cell library holding the cell "DRZEWO" (a circle and a line) and "SLUP".
    QString writeCellLibrary() const;

    Sandbox sandbox;
    platform::SeamTestScope seam;
    cadhost::ScriptedUser user;
    std::unique_ptr<cadhost::ustn::UstnHost> host;
    platform::AutoValue app;
};

platform::AutoValue point(double x, double y, double z = 0.0);
// A design file holding one element; its path.
QString writeDesignFile(const QString& path, const cadhost::Entity& entity);
