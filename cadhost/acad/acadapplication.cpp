/*
 * Builds the objects at the top of the automation tree: the CAD itself, its list of open drawings
 * and its preferences. The constructors register members by name as lambdas, and those that need
 * the host fetch it through the link at call time rather than keeping a reference to it. Control
 * goes from the application to a new list or preferences object holding its own copy of the link,
 * and from there back to the host, which supplies the document objects.
 */
#include "cadhost/acad/acadapplication.h"

#include "cadhost/acad/acaddocument.h"
#include "cadhost/acad/acadvalues.h"
#include "cadhost/acad/blockinsertion.h"
#include "cadhost/documents.h"
#include "cadhost/drawing/drawing.h"

namespace cadhost {

using platform::AutoArgs;
using platform::AutoValue;

namespace {

// Depends on raiseFailed not returning, since the pointer is dereferenced right after the test.
Drawing& activeOf(AcadHost& host)
{
    Drawing* d = host.activeDrawing();
    if (!d) {
        raiseFailed(QStringLiteral("Brak otwartego rysunku"));
    }
    return *d;
}

} // namespace

AcadApplication::AcadApplication(AcadLink link)
    : AutoObject(QStringLiteral("Application"))
    , m_link(std::move(link))
{
    // Captures this, so the members that copy this lambda may run only while the application
    // object lives.
    auto host = [this]() -> AcadHost& { return hostOf(m_link); };
    addProperty(QStringLiteral("Name"), [host] { return AutoValue(host().identity().name); });
    addProperty(QStringLiteral("Version"), [host] { return AutoValue(host().identity().version); });
    addProperty(QStringLiteral("Path"), [host] { return AutoValue(host().identity().path); });
    addProperty(QStringLiteral("FullName"),
                [host] { return AutoValue(host().identity().fullName); });
    addProperty(QStringLiteral("LocaleId"), [host] { return AutoValue(host().identity().localeId); });
    addProperty(QStringLiteral("Caption"), [host] { return AutoValue(host().caption()); });
    addProperty(QStringLiteral("Hwnd"),
                [host] { return AutoValue(qint64(host().windowHandle())); });
    addProperty(
        QStringLiteral("ActiveDocument"),
        [host] { return AutoValue(host().documentObject(&activeOf(host()))); },
        [host](const AutoValue& v) {
            // The value must hold an AcadDocument; its drawing() raises for a closed drawing, so
            // setActive is not reached in that case.
            host().documents().setActive(&v.toObjectOf<AcadDocument>()->drawing());
        });
    addProperty(QStringLiteral("Documents"),
                [this] { return AutoValue(std::make_shared<AcadDocuments>(m_link)); });
    addProperty(QStringLiteral("Preferences"),
                [this] { return AutoValue(std::make_shared<AcadPreferences>(m_link)); });
    addMethod(QStringLiteral("ZoomWindow"), [host](AutoArgs& a) {
        activeOf(host()).zoomWindow(pointOf(argument(a, 0)), pointOf(argument(a, 1)));
        return AutoValue();
    });
    addMethod(QStringLiteral("Update"), [host](AutoArgs&) {
        host();
        return AutoValue();
    });
    // Registers six methods, LoadDVB and UnloadDVB up to UnloadVBI. The ending only forms the
    // name: all three load the same way, so the lambdas do not capture it.
    for (const char* ending : {"DVB", "ZVB", "VBI"}) {
        addMethod(QStringLiteral("Load") + QLatin1String(ending), [this](AutoArgs& a) {
            m_vba.load(argument(a, 0).toText());
            return AutoValue();
        });
        addMethod(QStringLiteral("Unload") + QLatin1String(ending), [this](AutoArgs& a) {
            m_vba.unload(argument(a, 0).toText());
            return AutoValue();
        });
    }
    addMethod(QStringLiteral("RunMacro"), [this](AutoArgs& a) {
        m_vba.run(argument(a, 0).toText());
        return AutoValue();
    });
}

// The base class is initialised before m_link, so hostOf still sees the link before it is moved
// from.
AcadDocuments::AcadDocuments(AcadLink link)
    : AutoCollection(QStringLiteral("Documents"), hostOf(link).identity().indexBase)
    , m_link(std::move(link))
{
    addMethod(QStringLiteral("Open"), [this](AutoArgs& a) {
        AcadHost& host = hostOf(m_link);
        const QString given = argument(a, 0).toText();
        const QString file = existingDrawingFile(given);
        if (file.isEmpty()) {
            raiseFailed(QStringLiteral("Nie można znaleźć pliku %1").arg(given));
        }
        DxfResult result;
        // A null result means the open failed, and the reason is then in result.message.
        Drawing* opened = host.documents().open(file, &result);
        if (!opened) {
            raiseFailed(result.message);
        }
        return AutoValue(host.documentObject(opened));
    });
}

int AcadDocuments::count() const
{
    return hostOf(m_link).documents().count();
}

AutoValue AcadDocuments::itemAt(int index) const
{
    AcadHost& host = hostOf(m_link);
    return AutoValue(host.documentObject(host.documents().at(index)));
}

namespace {

class PreferencesFiles : public platform::AutoObject
{
public:
    // The lambdas hold a copy of the link and not this. The path itself is kept by the host, so
    // each PreferencesFiles object reads and changes the same value.
    explicit PreferencesFiles(AcadLink link)
        : AutoObject(QStringLiteral("PreferencesFiles"))
    {
        addProperty(
            QStringLiteral("SupportPath"), [link] { return AutoValue(hostOf(link).supportPath()); },
            [link](const AutoValue& v) { hostOf(link).setSupportPath(v.toText()); });
    }
};

} // namespace

// The class has no field for the link; the copy inside the lambda is what carries it on to Files.
AcadPreferences::AcadPreferences(AcadLink link)
    : AutoObject(QStringLiteral("Preferences"))
{
    addProperty(QStringLiteral("Files"),
                [link] { return AutoValue(std::make_shared<PreferencesFiles>(link)); });
}

} // namespace cadhost
