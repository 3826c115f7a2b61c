#pragma once

#include "cadhost/acad/lisphook.h"
#include "cadhost/lisp/lisphost.h"

#include <QObject>

#include <map>
#include <memory>
#include <vector>

namespace cadhost {

class AcadHost;
class Drawing;

namespace lisp {
class Interpreter;
}

// The LISP of the AutoCAD-family CAD: each drawing has its own interpreter (its own
// symbols), (command ...) goes to the command line, getpoint and the like take typed text
// first and then ask the person, vlax reaches the CAD's object model.
class AcadLisp : public QObject, public LispHook, public lisp::LispHost
{
    Q_OBJECT
public:
    explicit AcadLisp(AcadHost& host, QObject* parent = nullptr);
    ~AcadLisp() override;

    // The interpreter of a drawing, made on first use.
    lisp::Interpreter& interpreter(Drawing& drawing);

    // LispHook
    std::optional<platform::AutoValue> evaluate(const QString& text, QString* printed = nullptr) override;
    bool hasCommand(const QString& name) const override;
    void runCommand(const QString& name) override;

    // lisp::LispHost
    InputAnswer ask(const InputRequest& request) override;
    std::optional<std::vector<Handle>> selectObjects(const Drawing& drawing,
                                                     const QString& prompt) override;
    void message(const QString& line) override;
    void error(const QString& line) override;
    bool command(const std::vector<lisp::CommandArgument>& arguments) override;
    std::shared_ptr<platform::AutoObject> application() override;

private:
    // Frees the interpreters of closed drawings that have unwound.
    void releaseClosed();

    AcadHost& m_host;
    std::map<const Drawing*, std::unique_ptr<lisp::Interpreter>> m_interpreters;
    // Interpreters whose drawing was closed while they ran: kept until they have unwound.
    std::vector<std::unique_ptr<lisp::Interpreter>> m_closed;
};

} // namespace cadhost
