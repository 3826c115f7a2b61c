/*
 * Binds one drawing, its window and its application object into a running program. The constructor
 * only connects the window to the drawing and the selection; a derived class then calls run to
 * publish the window and register the application. Automation objects reach the program through
 * weak copies of m_self, so resetting it cuts them all off at once. The selection is a list of
 * handles that is checked against the drawing whenever it is read.
 */
#include "cadhost/program/cadprogram.h"

#include "cadhost/acad/acadvalues.h"
#include "cadhost/input/userinput.h"

#include "platform/activeobjects.h"

#include <algorithm>

namespace cadhost {

void raiseProgramEnded()
{
    raiseFailed(QStringLiteral("Program CAD został zamknięty"));
}

CadProgram::CadProgram(std::unique_ptr<PromptWindow> window, const QString& untitledName,
                       QObject* parent)
    : QObject(parent)
    , m_drawing(std::make_unique<Drawing>())
    , m_window(std::move(window))
    , m_self(std::make_shared<CadProgram*>(this))
{
    m_drawing->setUntitledName(untitledName);
    m_window->setDrawing(m_drawing.get());
    m_window->setSelectionSource([this] { return selection(); });
    m_window->setIdleActions({{}, [this](Point3 at) { selectAt(at); }, {}});
}

CadProgram::~CadProgram()
{
    // The registrations go before the link is cut. The drawing and window still exist here, as
    // members are destroyed only after this body.
    m_registrations.clear();
    m_self.reset(); // objects a program still holds fail from here on
}

platform::WindowHandle CadProgram::windowHandle() const
{
    return platform::WindowList::instance().handleOf(m_window.get());
}

void CadProgram::setUserInput(UserInput* input)
{
    m_input = input;
}

UserInput& CadProgram::userInput() const
{
    // Passing null to setUserInput makes the window answer again.
    return m_input ? *m_input : static_cast<UserInput&>(*m_window);
}

std::vector<Handle> CadProgram::selection() const
{
    // Handles of erased entities stay in m_selection and are filtered out on each read, so erasing
    // need not notify the selection.
    std::vector<Handle> alive;
    std::copy_if(m_selection.begin(), m_selection.end(), std::back_inserter(alive),
                 [this](Handle h) { return m_drawing->entity(h) != nullptr; });
    return alive;
}

void CadProgram::select(Handle entity)
{
    // A missing or already selected entity is ignored, which keeps each handle once and in the
    // order first selected.
    if (m_drawing->entity(entity) &&
        std::find(m_selection.begin(), m_selection.end(), entity) == m_selection.end()) {
        m_selection.push_back(entity);
    }
    m_window->view()->setHighlighted(selection());
}

void CadProgram::unselect(Handle entity)
{
    m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), entity),
                      m_selection.end());
    m_window->view()->setHighlighted(selection());
}

void CadProgram::clearSelection()
{
    m_selection.clear();
    m_window->view()->setHighlighted({});
}

void CadProgram::selectAt(Point3 point)
{
    // The pick box is fixed in screen pixels; multiplying by the pixel size gives the reach in
    // drawing units at the current zoom.
    const Handle hit =
        m_drawing->entityAt(point, DrawingView::pickBoxPixels * m_window->view()->pixelSize());
    clearSelection();
    if (hit) {
        select(hit);
    }
}

void CadProgram::run(const QString& windowClass, const QString& title, const QStringList& progIds,
                     std::shared_ptr<platform::AutoObject> application)
{
    m_window->publish(windowClass, title);
    m_application = std::move(application);
    platform::ActiveObjects& objects = platform::ActiveObjects::instance();
    // The creation callbacks hold the application weakly, so they do not keep it alive themselves.
    const std::weak_ptr<platform::AutoObject> weak = m_application;
    for (const QString& progId : progIds) {
        m_registrations.push_back(objects.registerActiveObject(progId, m_application));
        // Creating the object of a running program hands out its application.
        m_registrations.push_back(
            objects.registerClass(progId, [weak]() -> std::shared_ptr<platform::AutoObject> {
                if (auto app = weak.lock())
                    return app;
                raiseProgramEnded();
            }));
    }
}

Entity CadProgram::withCurrentProperties(Entity entity) const
{
    m_drawing->applyCurrentProperties(entity);
    return entity;
}

Handle CadProgram::addEntity(Entity entity)
{
    return m_drawing->add(withCurrentProperties(std::move(entity)));
}

} // namespace cadhost
