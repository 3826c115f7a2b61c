/*
 * Sets up one embedded CAD per test and gives two ways into it: drawing() reaches the database
 * directly, the other helpers go through the automation objects as a client does. Nothing is
 * cached, so after another document opens they follow the active one.
 */
#include "acadfixture.h"

#include "cadhost/drawing/drawing.h"

#include "platform/activeobjects.h"

using namespace cadhost;
using platform::AutoValue;

AcadTest::AcadTest(AcadIdentity identity)
    : cad(std::make_unique<AcadHost>(std::move(identity)))
{
    user.setStrict(true);
    user.setFailureHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
    // The host gets a bare pointer; user is declared before cad and so is destroyed after it.
    cad->setUserInput(&user);
}

Drawing& AcadTest::drawing() const
{
    return *cad->activeDrawing();
}

AutoValue AcadTest::application() const
{
    return platform::ActiveObjects::instance().getActiveObject(cad->identity().progIds.front());
}

AutoValue AcadTest::document() const
{
    return application().get("ActiveDocument");
}

AutoValue AcadTest::modelSpace() const
{
    return document().get("ModelSpace");
}

void AcadTest::send(const QString& text) const
{
    document().call("SendCommand", {text});
}

CommandActiveProbe::CommandActiveProbe(UserInput& inner, std::function<qint64()> read)
    : m_inner(inner)
    , m_read(std::move(read))
{
}

InputAnswer CommandActiveProbe::ask(const InputRequest& request)
{
    // Read before the question is passed on, while the prompt is still unanswered.
    m_seen.push_back(m_read());
    return m_inner.ask(request);
}
