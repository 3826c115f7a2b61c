/*
 * Follows the bridge through one life: creating BridgeUnits sets up the allowed kinds, the hidden
 * vkFrm window and the retrying of busy calls, and destroying it takes them down and restores the
 * global state. An inner scope marks that life, so the checks inside it see the running bridge and
 * those after it see what the end left behind.
 */
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/bridgeunits.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/windows/vkfrm.h"
#include "common/language.h"
#include "platform/autoobject.h"
#include "platform/seamtestscope.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>

namespace {

// A CAD that is busy for the first `busy` calls of GetVariable.
class BusyDocument : public platform::AutoObject
{
public:
    explicit BusyDocument(int busy)
        : AutoObject("Document")
        , m_busy(busy)
    {
        addMethod("GetVariable", [this](platform::AutoArgs&) {
            // Counts down on each call: with 4, the first four calls throw RetryLater and the
            // fifth returns 0.
            if (m_busy-- > 0)
                throw platform::AutomationError(platform::AutomationError::Kind::RetryLater,
                                                "busy");
            return platform::AutoValue(0);
        });
    }

private:
    int m_busy;
};

} // namespace

TEST(BridgeUnits, StartAndEndOfTheBridge)
{
    const platform::SeamTestScope seam;
    const platform::AutoValue document(std::make_shared<BusyDocument>(4));
    {
        // Lives only to the closing brace; the seam is declared outside because the checks after
        // the scope still use it.
        const BridgeUnits units;
        EXPECT_TRUE(vkIsCadKindAllowed(CadKind::AcadR14));
        EXPECT_TRUE(vkIsCadKindAllowed(CadKind::CorelDraw));
        EXPECT_FALSE(vkIsCadKindAllowed(CadKind::OvCad));

        ASSERT_TRUE(vkFrm);
        EXPECT_EQ(vkFrm->objectName(), "vkFrm");
        EXPECT_EQ(vkFrm->windowTitle(), "Vekto");
        EXPECT_FALSE(vkFrm->isVisible());
        vkFrm->Macro->appendPlainText("Sub main");
        vkFrm->Macro->appendPlainText("End Sub");
        EXPECT_EQ(TvkFrm::Lines(vkFrm->Macro), QStringList({"Sub main", "End Sub"}));
        EXPECT_TRUE(TvkFrm::Lines(vkFrm->IMacro).isEmpty());
        vkFrm->PrepareTimeoutText(vkCadKindName(CadKind::Acad));
        EXPECT_EQ(vkFrm->TimeoutText, "Program AutoCAD nie odpowiedział.");

        // A busy CAD's call is retried by the bridge's message filter.
        EXPECT_NO_THROW(document.call("GetVariable", {"CMDACTIVE"}));
        // One sleep for each of the four refusals, taken on the seam's clock; the fifth call
        // succeeds and needs none.
        EXPECT_EQ(seam.clock().sleeps().size(), 4u);

        // Moves both globals away from the values expected after the scope, so those checks show a
        // real reset.
        vkCadKind = CadKind::Acad;
        vkCancelPrefix.clear();
    }
    EXPECT_FALSE(vkFrm);
    EXPECT_EQ(vkCadKind, CadKind::None);
    EXPECT_EQ(vkCancelPrefix, "(command)\r");
    EXPECT_EQ(vkAllowedKinds, "");
    // One refusal is enough here: a single retry would succeed, so the exception proves that none
    // took place.
    const platform::AutoValue stillBusy(std::make_shared<BusyDocument>(1));
    EXPECT_THROW(stillBusy.call("GetVariable", {"CMDACTIVE"}), platform::AutomationError)
        << "the filter is revoked: a busy CAD fails the call";
}
