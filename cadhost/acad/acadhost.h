#pragma once

#include "cadhost/acad/acadidentity.h"

#include "platform/registration.h"
#include "platform/windowlist.h"

#include <QObject>

#include <map>
#include <memory>
#include <vector>

namespace cadhost {

class AcadApplication;
class AcadDocument;
class AcadLisp;
class CommandLine;
class Documents;
class Drawing;
class AcadWindow;
class LispHook;
class UserInput;

// The embedded CAD in its AutoCAD-family personality: the open drawings, the command line,
// the drawing window and the automation objects, registered under the identity's ProgIDs,
// window class and DDE services for as long as the host lives. One untitled drawing is open
// at the start.
//
//     AcadHost cad(AcadIdentity::autoCad(19));
//     cad.setUserInput(&scriptedUser);          // tests; the drawing window otherwise
//     ... ActiveObjects::instance().getActiveObject("AutoCAD.Application") ...
class AcadHost : public QObject
{
    Q_OBJECT
public:
    explicit AcadHost(AcadIdentity identity = AcadIdentity::autoCad(), QObject* parent = nullptr);
    ~AcadHost() override;

    const AcadIdentity& identity() const { return m_identity; }
    Documents& documents() const { return *m_documents; }
    Drawing* activeDrawing() const;
    CommandLine& commandLine() const { return *m_commandLine; }
    AcadWindow& window() const { return *m_window; }
    platform::WindowHandle windowHandle() const;
    QString caption() const;

    // Who answers prompts: the drawing window unless another input is given (nullptr puts the
    // window back).
    void setUserInput(UserInput* input);
    UserInput& userInput() const;
    // The LISP that text starting with "(" and C: commands go to: the CAD's own (lisp/)
    // unless another hook is given; nullptr leaves none.
    void setLispHook(LispHook* hook);
    AcadLisp& lisp() const { return *m_lisp; }

    // Text typed into the CAD from outside (SendCommand, DDE, copy data, keys): recorded as
    // a command in the seam's transcript, then typed into the command line.
    void typeFromOutside(const QString& text);

    std::shared_ptr<AcadApplication> application() const { return m_application; }
    // The automation object of an open drawing (kept while the drawing is open).
    std::shared_ptr<AcadDocument> documentObject(Drawing* drawing);

    // The folders, separated by ";", where the CAD looks for a support file (a linetype file, a
    // block) named without its folder, after the drawing's folder and the working folder; the
    // ACAD variable shows it. A user's folder of this CAD's own, made when the CAD starts.
    QString supportPath() const { return m_supportPath; }
    void setSupportPath(const QString& path);
    // The file a name stands for as the CAD searches for it; empty when there is none.
    QString findSupportFile(const QString& given, const Drawing& drawing) const;

private:
    class KeyboardOwner;

    void onActiveChanged(Drawing* drawing);
    void publishWindow();
    void registerSeam();

    AcadIdentity m_identity;
    std::unique_ptr<Documents> m_documents;
    std::unique_ptr<AcadWindow> m_window;
    std::unique_ptr<CommandLine> m_commandLine;
    std::unique_ptr<AcadLisp> m_lisp;
    UserInput* m_input = nullptr;
    QString m_supportPath;
    std::shared_ptr<AcadHost*> m_self; // what the automation objects hold weakly
    std::shared_ptr<AcadApplication> m_application;
    std::map<const Drawing*, std::shared_ptr<AcadDocument>> m_documentObjects;
    std::shared_ptr<KeyboardOwner> m_keyboard;
    std::vector<platform::Registration> m_registrations;
};

// The automation objects' way to the CAD: the host while it lives, else AutomationError.
using AcadLink = std::weak_ptr<AcadHost*>;
AcadHost& hostOf(const AcadLink& link);

} // namespace cadhost
