#pragma once

#include "cadhost/drawing/drawing.h"
#include "cadhost/input/scripteduser.h"
#include "cadhost/lisp/interpreter.h"
#include "cadhost/lisp/lisphost.h"

#include <QMap>
#include <QString>

#include <memory>
#include <vector>

// The CAD around LISP in tests: the scripted user answers, (command ...) calls are recorded
// (and refused when the test says there is no command processor), the object model is what
// the test gives.
class LispTestHost : public cadhost::lisp::LispHost
{
public:
    explicit LispTestHost(cadhost::ScriptedUser& user)
        : m_user(user)
    {
    }

    cadhost::InputAnswer ask(const cadhost::InputRequest& request) override
    {
        return m_user.ask(request);
    }
    // Picks add, "ALL" takes everything, Enter ends, Esc cancels.
    std::optional<std::vector<cadhost::Handle>> selectObjects(const cadhost::Drawing& drawing,
                                                              const QString& prompt) override;
    void message(const QString& line) override { m_user.message(line); }
    bool command(const std::vector<cadhost::lisp::CommandArgument>& arguments) override
    {
        commands.push_back(arguments);
        return hasCommandProcessor;
    }
    std::shared_ptr<platform::AutoObject> application() override { return applicationObject; }

    // The recorded commands as text: words as they are, points "x,y,z", entities "<H>",
    // selections "<H H ...>", pause "\".
    QStringList commandTexts() const;

    std::vector<std::vector<cadhost::lisp::CommandArgument>> commands;
    bool hasCommandProcessor = true;
    std::shared_ptr<platform::AutoObject> applicationObject;

private:
    cadhost::ScriptedUser& m_user;
};

// One drawing with its LISP, the scripted user in strict mode and the test host.
class LispFixture
{
public:
    LispFixture();

    // The value of the text's last expression as prin1 prints it, or "error: <message>".
    QString run(const QString& text);

    cadhost::Drawing drawing;
    cadhost::ScriptedUser user;
    LispTestHost host{user};
    cadhost::lisp::Interpreter lisp{drawing, host};
};

// A LISP text of tests/fixtures/lisp as the program generates it: the file's lines joined by
// carriage returns, each {name} replaced by its value.
QString lispFixture(const QString& name, const QMap<QString, QString>& values = {});
