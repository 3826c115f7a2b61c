#pragma once

#include "cadhost/acad/commandroutine.h"
#include "cadhost/acad/prompt.h"
#include "cadhost/acad/typedinput.h"
#include "cadhost/drawing/drawing.h"

#include "platform/autovalue.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

namespace cadhost {

class CommandLine;
class Documents;
class LispHook;
class UserInput;

// What a running command works with.
class CommandContext
{
public:
    CommandContext(CommandLine& line, Drawing* drawing, const QString& name);

    CommandLine& line() const { return m_line; }
    Documents& documents() const;
    bool hasDrawing() const { return !m_drawing.isNull(); }
    // The drawing the command started in; raises when it has been closed meanwhile.
    Drawing& drawing() const;
    // The command's name without its prefixes, upper case ("LINE", "-LAYER", "CELWEIGHT").
    const QString& name() const { return m_name; }
    void message(const QString& text) const;
    // A message by which the command refuses what it was given.
    void error(const QString& text) const;

private:
    CommandLine& m_line;
    QPointer<Drawing> m_drawing;
    QString m_name;
};

// The AutoCAD-family command line: commands and their prompts. Answers come first from what
// was typed (or given by LISP), then from the person (the user input: the drawing window, or
// the scripted user of the tests). Everything typed from outside runs to its end before the
// call returns: a command still asking when the text is used up asks the person. Enter (or a
// blank) at the idle prompt repeats the last command typed there. CMDACTIVE
// of the drawing reads 1 while a command runs (32 is added while LISP is evaluated).
class CommandLine : public QObject
{
    Q_OBJECT
public:
    explicit CommandLine(Documents& documents, QObject* parent = nullptr);
    ~CommandLine() override;

    void setUserInput(UserInput* input) { m_input = input; }
    UserInput* userInput() const { return m_input; }
    // Text starting with "(" and commands defined in LISP go to the hook (none: only
    // "(command)" is known).
    void setLispHook(LispHook* hook) { m_lisp = hook; }
    LispHook* lispHook() const { return m_lisp; }

    // Typed text (SendCommand, DDE, keys, copy data): commands and answers separated by blanks
    // and line ends. Returns when the commands it started are done.
    void type(const QString& text);
    // Keys pressed in the CAD's window, as they come: a command left asking waits for the
    // next keys (CMDACTIVE stays set) instead of asking the person.
    void typeKeys(const QString& keys);
    // LISP's (command ...): the tokens answer the running command or start commands. Returns
    // when they are used up; a command may still be asking then (the next tokens, the rest of
    // the typed text or, at the end of the outermost call, the person answer it). No tokens
    // cancel the running command.
    void command(const std::vector<CommandToken>& tokens);
    // EvaluateLispExpression: the value, nothing when it failed.
    std::optional<platform::AutoValue> evaluateLisp(const QString& text);
    void cancel();
    // A question from outside a command (LISP's getpoint, entsel): a typed word that waits
    // answers it, else the person does.
    InputAnswer ask(const InputRequest& request);

    bool isActive() const { return m_active != nullptr; }
    QString activeCommand() const;
    // The prompt the running command waits at; nullptr when none.
    const Prompt* activePrompt() const;

    Documents& documents() const { return m_documents; }
    Drawing* activeDrawing() const;
    void message(const QString& text);
    void error(const QString& text);

    // The views ZOOM went through, for "Previous".
    void rememberView(Drawing& drawing);
    std::optional<View> previousView(Drawing& drawing);

private:
    struct Active;

    void pump(bool blocking);
    void startCommand(const QString& typedName, bool fromLisp);
    void begin(std::unique_ptr<Active> active);
    bool answer(const std::optional<Reply>& reply, const QString& error);
    void resume(Reply reply);
    void afterResume();
    bool askPerson();
    void finishActive();
    void cancelActive();
    std::optional<platform::AutoValue> evaluate(const QString& text, QString* printed = nullptr);
    void finishOutermost();
    void updateCommandActive();
    const Drawing& readingDrawing() const;

    Documents& m_documents;
    UserInput* m_input = nullptr;
    LispHook* m_lisp = nullptr;
    TypedInput m_typed;
    QString m_lastCommand; // typed at the idle prompt; Enter there starts it again
    std::unique_ptr<Active> m_active;
    QPointer<Drawing> m_flagged; // the drawing whose CMDACTIVE was set last
    int m_depth = 0;
    int m_lispDepth = 0;
    bool m_resuming = false;
    Drawing m_scratch; // answers are read against it while no drawing is open
    QHash<const Drawing*, std::vector<View>> m_views;
};

} // namespace cadhost
