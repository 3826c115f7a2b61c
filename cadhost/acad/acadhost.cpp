/*
 * Builds one running CAD out of its documents, window, command line, LISP and automation objects,
 * and makes it reachable from other programs. Posted characters, copy data and DDE text are
 * recorded in the transcript and end in the command line. A change of the active drawing goes
 * through onActiveChanged, which updates the window, the drawing's host variables and the
 * published caption. Automation objects get only a weak link to m_self, so they may outlive the
 * host and then raise an error instead of reaching it.
 */
#include "cadhost/acad/acadhost.h"

#include "cadhost/acad/acadapplication.h"
#include "cadhost/acad/acaddocument.h"
#include "cadhost/acad/acadlisp.h"
#include "cadhost/acad/acadvalues.h"
#include "cadhost/acad/commandline.h"
#include "cadhost/documents.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/groupvalue.h"
#include "cadhost/window/acadwindow.h"
#include "cadhost/window/savechanges.h"

#include "platform/activeobjects.h"
#include "platform/codepage.h"
#include "platform/dde.h"
#include "platform/specialfolders.h"
#include "platform/transcript.h"
#include "platform/windowmessages.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace cadhost {

namespace {

// The user's support folder, as the CAD keeps one under the roaming application data.
QString userSupportFolder(const AcadIdentity& identity)
{
    const QString folder = platform::specialFolderPath(platform::SpecialFolder::AppData) +
                           QStringLiteral("/%1/Support").arg(identity.name);
    // mkpath makes missing parent folders too and accepts a folder that exists, so this can run at
    // each start.
    QDir().mkpath(folder);
    return folder;
}

} // namespace

AcadHost& hostOf(const AcadLink& link)
{
    // The lock holds the cell with the host's address, not the host itself, so the returned
    // reference is for immediate use and must not be stored. The first * below reaches the cell,
    // the second the host.
    const auto self = link.lock();
    if (!self) {
        raiseFailed(QStringLiteral("Program CAD został zamknięty"));
    }
    return **self;
}

// Keys posted to the CAD's window and copy data sent to it reach the command line: a
// character at a time, as typed; the line is recorded when Enter or Esc ends it.
class AcadHost::KeyboardOwner : public platform::WindowOwner
{
public:
    explicit KeyboardOwner(AcadHost& host)
        : m_host(host)
    {
    }

    void postedMessage(platform::WindowHandle, const platform::WindowMessage& message) override
    {
        if (message.message != platform::WmChar) {
            return;
        }
        const QChar c(static_cast<char16_t>(message.wParam));
        m_line += c;
        if (c == QLatin1Char('\r') || c == QChar(0x1b)) {
            // The line is recorded with its closing key and before that key is typed, so the
            // transcript lists it ahead of what the command causes. The exchange empties m_line
            // for the next line.
            platform::Transcript::instance().recordCommand(std::exchange(m_line, QString()));
        }
        m_host.commandLine().typeKeys(QString(c));
    }

    qintptr copyData(platform::WindowHandle, platform::WindowHandle, quintptr,
                     const QByteArray& data) override
    {
        const QString text = platform::textFromCopyData(data);
        // Only a null text is refused with 0; an empty one that is not null is still typed and
        // answered with 1.
        if (text.isNull()) {
            return 0;
        }
        m_host.typeFromOutside(text);
        return 1;
    }

private:
    AcadHost& m_host;
    QString m_line;
};

// Members are initialised in their declared order, and the list depends on it: the command line
// takes *m_documents and the support path reads m_identity.
AcadHost::AcadHost(AcadIdentity identity, QObject* parent)
    : QObject(parent)
    , m_identity(std::move(identity))
    , m_documents(std::make_unique<Documents>())
    , m_window(std::make_unique<AcadWindow>())
    , m_commandLine(std::make_unique<CommandLine>(*m_documents))
    , m_supportPath(userSupportFolder(m_identity))
    , m_self(std::make_shared<AcadHost*>(this))
{
    m_commandLine->setUserInput(m_window.get());
    // The person types at the idle prompt as on the command line (Enter there repeats the
    // last command); a right click is Enter.
    m_window->setIdleActions({[this](const QString& line) { m_commandLine->type(line + u'\r'); },
                              {},
                              [this] { m_commandLine->type(QStringLiteral("\r")); }});
    m_window->setCloseQuery([this] { return askToSaveAllChanges(m_window.get(), *m_documents); });
    m_lisp = std::make_unique<AcadLisp>(*this);
    m_commandLine->setLispHook(m_lisp.get());
    m_application = std::make_shared<AcadApplication>(AcadLink(m_self));
    connect(m_documents.get(), &Documents::activeChanged, this, &AcadHost::onActiveChanged);
    connect(m_documents.get(), &Documents::closing, this,
            [this](Drawing* drawing) { m_documentObjects.erase(drawing); });
    // Added after the connections, so that signals about the first drawing reach the host.
    // m_keyboard is still null here; registerSeam comes last, once everything a caller could reach
    // exists.
    m_documents->add();
    registerSeam();
}

AcadHost::~AcadHost()
{
    // Members are destroyed in reverse order, m_documentObjects before m_documents, so a closing
    // signal sent during teardown would otherwise touch a map that is already gone.
    m_documents->disconnect(this);
    m_registrations.clear();
    m_self.reset(); // objects a program still holds fail from here on
    m_documentObjects.clear();
}

Drawing* AcadHost::activeDrawing() const
{
    return m_documents->active();
}

platform::WindowHandle AcadHost::windowHandle() const
{
    return platform::WindowList::instance().handleOf(m_window.get());
}

QString AcadHost::caption() const
{
    const Drawing* d = activeDrawing();
    // arg() with two values fills both places in one pass, so a drawing name that itself contains
    // "%1" stays intact.
    return d ? QStringLiteral("%1 - [%2]").arg(m_identity.title, d->name()) : m_identity.title;
}

void AcadHost::setUserInput(UserInput* input)
{
    m_input = input;
    // Passes userInput() and not input, so that nullptr becomes the window. The host does not own
    // the input, which must stay alive until it is replaced.
    m_commandLine->setUserInput(&userInput());
}

UserInput& AcadHost::userInput() const
{
    return m_input ? *m_input : static_cast<UserInput&>(*m_window);
}

void AcadHost::setLispHook(LispHook* hook)
{
    m_commandLine->setLispHook(hook);
}

void AcadHost::typeFromOutside(const QString& text)
{
    platform::Transcript::instance().recordCommand(text);
    m_commandLine->type(text);
}

std::shared_ptr<AcadDocument> AcadHost::documentObject(Drawing* drawing)
{
    if (!drawing) {
        raiseFailed(QStringLiteral("Brak otwartego rysunku"));
    }
    // The first request creates the entry and later ones return the same object, until the closing
    // signal removes it.
    auto& object = m_documentObjects[drawing];
    if (!object) {
        object = std::make_shared<AcadDocument>(AcadLink(m_self), drawing);
    }
    return object;
}

void AcadHost::onActiveChanged(Drawing* drawing)
{
    m_window->setDrawing(drawing);
    if (drawing) {
        // Set at each activation, so a drawing that was in the background while setSupportPath ran
        // picks up the new path here.
        drawing->setHostVariable(QStringLiteral("ACADVER"), m_identity.version);
        drawing->setHostVariable(QStringLiteral("ACAD"), m_supportPath);
        // This slot runs each time the drawing is activated; without UniqueConnection one rename
        // would publish the window several times.
        connect(drawing, &Drawing::nameChanged, this, &AcadHost::publishWindow,
                Qt::UniqueConnection);
    }
    publishWindow();
}

void AcadHost::setSupportPath(const QString& path)
{
    m_supportPath = path;
    if (Drawing* drawing = activeDrawing()) {
        drawing->setHostVariable(QStringLiteral("ACAD"), m_supportPath);
    }
}

QString AcadHost::findSupportFile(const QString& given, const Drawing& drawing) const
{
    QString name = given.trimmed();
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"'))) {
        name = name.mid(1, name.size() - 2);
    }
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty()) {
        return {};
    }
    // A name with its folder is taken as it stands.
    if (name.contains(QLatin1Char('/'))) {
        // A relative name such as "lib/a.lin" resolves against the working folder only; the
        // folders below are not tried.
        return QFileInfo(name).isFile() ? QFileInfo(name).absoluteFilePath() : QString();
    }
    QStringList folders{groupText(*drawing.variable(QStringLiteral("DWGPREFIX"))), QDir::currentPath()};
    folders << m_supportPath.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString folder : folders) {
        folder = folder.trimmed().replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QFileInfo file(QDir(folder).filePath(name));
        // QDir takes an empty path as the working folder, so a blank entry, as in "C:/a; ;C:/b",
        // would search it out of turn. The first folder that has the file wins.
        if (!folder.isEmpty() && file.isFile()) {
            return file.absoluteFilePath();
        }
    }
    return {};
}

void AcadHost::publishWindow()
{
    m_window->publish(m_identity.windowClass, caption());
    if (m_keyboard) {
        platform::WindowList::instance().setOwner(windowHandle(), m_keyboard);
    }
}

void AcadHost::registerSeam()
{
    m_keyboard = std::make_shared<KeyboardOwner>(*this);
    publishWindow();
    platform::ActiveObjects& objects = platform::ActiveObjects::instance();
    for (const QString& progId : m_identity.progIds) {
        m_registrations.push_back(objects.registerActiveObject(progId, m_application));
        m_registrations.push_back(objects.registerClass(
            progId, [self = AcadLink(m_self)]() -> std::shared_ptr<platform::AutoObject> {
                return hostOf(self).application();
            }));
    }
    for (const QString& service : m_identity.ddeServices) {
        // This handler captures this directly, which is why the destructor clears m_registrations
        // before the members go.
        m_registrations.push_back(platform::DdeServers::instance().registerServer(
            service, QStringLiteral("SYSTEM"), [this](const QByteArray& text, bool) {
                typeFromOutside(platform::fromCp1250(text));
                return true;
            }));
    }
}

} // namespace cadhost
