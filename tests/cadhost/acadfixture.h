#pragma once

#include "cadhost/acad/acadhost.h"
#include "cadhost/input/scripteduser.h"

#include "platform/autovalue.h"
#include "platform/seamtestscope.h"

#include <gtest/gtest.h>

// The embedded CAD in its AutoCAD-family personality with a strict scripted user: a prompt
// nobody scripted fails the test.
class AcadTest : public testing::Test
{
protected:
    explicit AcadTest(cadhost::AcadIdentity identity = cadhost::AcadIdentity::autoCad(19));

    cadhost::Drawing& drawing() const;
    // The application as a program reaches it, through the seam.
    platform::AutoValue application() const;
    platform::AutoValue document() const;
    platform::AutoValue modelSpace() const;
    // What a program's SendCommand does.
    void send(const QString& text) const;

    platform::SeamTestScope seam;
    cadhost::ScriptedUser user;
    std::unique_ptr<cadhost::AcadHost> cad;
};

// The user input in front of another one, noting CMDACTIVE (as read by the function) at each
// question.
class CommandActiveProbe : public cadhost::UserInput
{
public:
    CommandActiveProbe(cadhost::UserInput& inner, std::function<qint64()> read);
    cadhost::InputAnswer ask(const cadhost::InputRequest& request) override;
    void message(const QString& text) override { m_inner.message(text); }
    void valueShown(const QString& printed) override { m_inner.valueShown(printed); }
    const std::vector<qint64>& seen() const { return m_seen; }

private:
    cadhost::UserInput& m_inner;
    std::function<qint64()> m_read;
    std::vector<qint64> m_seen;
};
