/*
 * Builds the CAD host around its window and documents and makes it reachable from outside, by
 * automation objects, DDE key-ins and a published window. The window pulls its status from the
 * host through a callback, while key-ins, points and resets flow back through the idle actions.
 * The order of construction matters: tool and document signal come before the first design file,
 * and registration comes last. Destruction starts by taking the registrations back.
 */
#include "cadhost/ustn/ustnhost.h"

#include "cadhost/ustn/applicationobject.h"
#include "cadhost/ustn/selectby.h"
#include "cadhost/ustn/symbology.h"
#include "cadhost/window/ustnwindow.h"

#include "platform/activeobjects.h"
#include "platform/codepage.h"
#include "platform/dde.h"

#include <QFileInfo>

namespace cadhost::ustn {

namespace {
const QString progId = QStringLiteral("MicroStationDGN.Application");
const QString windowClass = QStringLiteral("MstnTop");

QString shownSymbology(int value)
{
    return value == ByLevel  ? QStringLiteral("wg poziomu")
           : value == ByCell ? QStringLiteral("wg komórki")
                             : QString::number(value);
}

UstnStatus windowStatus(const UstnHost& host)
{
    UstnStatus status;
    status.command = host.commandText();
    status.prompt = host.promptText();
    // Without a design file, level, colour, weight and style stay empty, and command and prompt
    // are still shown.
    if (host.hasDesignFile()) {
        status.level = host.activeLevel();
        status.color = shownSymbology(host.activeColor());
        status.weight = shownSymbology(host.activeWeight());
        const QString style = ustnStyleFromLinetype(host.activeLineStyle());
        status.lineStyle = style.compare(QLatin1String("ByLevel"), Qt::CaseInsensitive) == 0
                               ? QStringLiteral("wg poziomu")
                           : style.compare(QLatin1String("ByCell"), Qt::CaseInsensitive) == 0
                               ? QStringLiteral("wg komórki")
                               : style;
        for (const auto& ref : host.selection()) {
            // Handles are unique within one drawing, so a handle from a reference could name a
            // different element of the active model. Elements selected in references are therefore
            // left out.
            if (ref.model == host.activeModel()) {
                status.selected.push_back(ref.handle);
            }
        }
    }
    return status;
}

} // namespace

UstnIdentity UstnIdentity::connect(const QString& version)
{
    return {version, QStringLiteral("MicroStation CONNECT"),
            QStringLiteral("/opt/microstation/ustation"), 1000.0};
}

UstnIdentity UstnIdentity::v8(const QString& version)
{
    return {version, QStringLiteral("MicroStation V8"),
            QStringLiteral("/opt/microstation/ustation"), 1000.0};
}

UstnIdentity UstnIdentity::v7(const QString& version)
{
    UstnIdentity identity{version, QStringLiteral("MicroStation/J"),
                          QStringLiteral("/opt/microstation/ustation"), 1000.0};
    // Makes registerSeam leave out the automation objects; the DDE key-in server and the window
    // are still registered.
    identity.automation = false;
    return identity;
}

int UstnIdentity::majorVersion() const
{
    // The text before the first dot; an empty or non-numeric one gives 0.
    return version.section(QLatin1Char('.'), 0, 0).trimmed().toInt();
}

UstnHost::UstnHost(UstnIdentity identity, QObject* parent)
    : QObject(parent)
    , m_identity(std::move(identity))
    , m_window(std::make_unique<UstnWindow>())
{
    m_input = m_window.get();
    // The person's key-ins, data points and resets while no tool asks.
    m_window->setIdleActions({[this](const QString& line) { keyin(line); },
                              [this](Point3 point) { dataPoint(point); },
                              [this] { resetInput(); }});
    m_window->setStatusSource([this] { return windowStatus(*this); });
    // Changes are in the design file as soon as they are made: nothing to ask.
    m_window->setCloseQuery([this] {
        if (Drawing* d = activeDrawing(); d && !d->fullName().isEmpty() && d->isModified()) {
            saveDesignFile();
        }
        return true;
    });
    // Must exist before key-ins or a new file arrive: SELVIEW, for one, uses m_tool without a null
    // check.
    m_tool = makeSelectionTool(*this);
    m_configuration.insert(QStringLiteral("MS_CELL"), QString());
    m_configuration.insert(QStringLiteral("MS_SYMBRSRC"), QString());
    // Connected before newDesignFile below, so that the first document already reaches
    // setActiveModel and m_active is set.
    connect(&m_documents, &Documents::activeChanged, this,
            [this](Drawing* drawing) { setActiveModel(drawing); });
    m_application = std::make_shared<ApplicationObject>(*this);
    // Comes before registerSeam, so callers from outside meet a host with a file open, and the
    // window is first published with that file in its title.
    newDesignFile();
    registerSeam();
}

UstnHost::~UstnHost()
{
    // Goes first so that no key-in or automation request arrives while the host is taken apart. It
    // also stops updateWindowTitle from publishing the window again as the file closes.
    m_registrations.clear();
    // Changes are in the file as soon as they are made in this CAD: keep them.
    closeDesignFile();
    // After closing the file, since that still updates the window; from here on updateWindowTitle
    // finds null and returns.
    m_window.reset();
}

void UstnHost::registerSeam()
{
    auto& objects = platform::ActiveObjects::instance();
    if (m_identity.automation) {
        // Registered both as a running object and as a class, so attaching to the running CAD and
        // creating an application give the same object. The class factory holds a weak pointer, so
        // it doesn't keep the application alive and gives null once it is gone.
        m_registrations.push_back(objects.registerActiveObject(progId, m_application));
        m_registrations.push_back(objects.registerClass(
            progId, [app = std::weak_ptr(m_application)] { return app.lock(); }));
        for (const char* helper :
             {"MicroStationDGN.ElementScanCriteria", "MicroStationDGN.CopyContext"}) {
            const QString name = QString::fromLatin1(helper);
            m_registrations.push_back(
                objects.registerClass(name, [name] { return createHelperObject(name); }));
        }
    }
    // Registered whatever the identity, so m_registrations is not empty after this, which
    // updateWindowTitle takes as the sign that the window may be published.
    m_registrations.push_back(platform::DdeServers::instance().registerServer(
        QStringLiteral("Ustn"), QStringLiteral("keyin"), [this](const QByteArray& text, bool) {
            // The bytes arrive in code page 1250 and are converted before parsing. The answer is
            // true whatever the key-in leads to.
            keyin(platform::fromCp1250(text));
            return true;
        }));
    m_window->publish(windowClass, windowTitle());
}

void UstnHost::setUserInput(UserInput* input)
{
    // Null hands the questions back to the window, so m_input is not null while the window exists.
    m_input = input ? input : m_window.get();
}

QString UstnHost::windowTitle() const
{
    const Drawing* d = activeDrawing();
    if (!d) {
        return m_identity.caption;
    }
    // The path is left out: "/work/plan.dgn" under the V8 identity shows as "MicroStation V8 -
    // plan.dgn". A drawing without a file shows its own name.
    const QString file = d->fullName().isEmpty() ? d->name() : QFileInfo(d->fullName()).fileName();
    return m_identity.caption + QStringLiteral(" - ") + file;
}

void UstnHost::updateWindowTitle()
{
    if (!m_window) {
        return; // going away
    }
    m_window->setDrawing(activeDrawing());
    if (!m_registrations.empty()) {
        m_window->publish(windowClass, windowTitle());
    }
}

} // namespace cadhost::ustn
