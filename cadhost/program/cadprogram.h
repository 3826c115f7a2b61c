#pragma once

#include "cadhost/drawing/drawing.h"
#include "cadhost/window/promptwindow.h"

#include "platform/autoobject.h"
#include "platform/registration.h"
#include "platform/windowlist.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

namespace cadhost {

class UserInput;

[[noreturn]] void raiseProgramEnded();

// A CAD program of the desktop that works on one drawing and is driven only by automation (no
// command line, key-ins or macros): the drawing database, the program's window in the
// desktop's window list, its application object registered as running and creatable under
// its ProgIDs for as long as the program lives, the entities the person selected, and who
// answers its questions (the window unless another input is given).
class CadProgram : public QObject
{
    Q_OBJECT
public:
    ~CadProgram() override;

    Drawing& drawing() const { return *m_drawing; }
    PromptWindow& window() const { return *m_window; }
    platform::WindowHandle windowHandle() const;

    void setUserInput(UserInput* input);
    UserInput& userInput() const;

    // Selected entities, in the order selected; erased ones are left out. A click while
    // nothing is asked selects the entity under the cursor alone (none: clears).
    std::vector<Handle> selection() const;
    void select(Handle entity);
    void unselect(Handle entity);
    void clearSelection();

    // An entity given the drawing's current layer, colour, line type, weight and, for texts,
    // style and height; addEntity adds it so.
    Entity withCurrentProperties(Entity entity) const;
    Handle addEntity(Entity entity);

    // The application object of the automation model.
    std::shared_ptr<platform::AutoObject> application() const { return m_application; }

protected:
    CadProgram(std::unique_ptr<PromptWindow> window, const QString& untitledName, QObject* parent);

    // What the program's automation objects hold: the program while it lives.
    std::weak_ptr<CadProgram*> self() const { return m_self; }
    // Enters the window into the window list and registers the application as running and
    // creatable under the ProgIDs.
    void run(const QString& windowClass, const QString& title, const QStringList& progIds,
             std::shared_ptr<platform::AutoObject> application);

private:
    void selectAt(Point3 point);

    std::unique_ptr<Drawing> m_drawing;
    std::unique_ptr<PromptWindow> m_window;
    UserInput* m_input = nullptr;
    std::vector<Handle> m_selection;
    std::shared_ptr<CadProgram*> m_self;
    std::shared_ptr<platform::AutoObject> m_application;
    std::vector<platform::Registration> m_registrations;
};

// How an automation object reaches its program: the program while it lives; afterwards every
// call fails as a call on a program that has ended.
template <class Program>
class ProgramLink
{
public:
    ProgramLink() = default;
    explicit ProgramLink(std::weak_ptr<CadProgram*> self)
        : m_self(std::move(self))
    {
    }
    Program& program() const
    {
        const auto self = m_self.lock();
        if (!self)
            raiseProgramEnded();
        return static_cast<Program&>(**self);
    }
    bool leadsTo(const CadProgram& program) const
    {
        const auto self = m_self.lock();
        return self && *self == &program;
    }

private:
    std::weak_ptr<CadProgram*> m_self;
};

template <class Program>
Program& programOf(const ProgramLink<Program>& link)
{
    return link.program();
}

} // namespace cadhost
