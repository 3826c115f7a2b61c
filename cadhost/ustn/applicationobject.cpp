/*
 * Builds the root automation object by registering its properties and methods as lambdas, group by
 * group, in the constructor. A member that needs the CAD fetches it through host() when it is
 * called, not when it is registered, so nothing about the CAD's state is stored here. Objects such
 * as the design file, the settings or a model reference are made anew for each call around the
 * host. When the host refuses a request, its message is passed on to the calling program through
 * raiseFailed.
 */
#include "cadhost/ustn/applicationobject.h"

#include "cadhost/ustn/designfileobject.h"
#include "cadhost/ustn/inputqueueobject.h"
#include "cadhost/ustn/modelobject.h"
#include "cadhost/ustn/objectvalues.h"
#include "cadhost/ustn/settingsobject.h"
#include "cadhost/ustn/ustnhost.h"
#include "cadhost/ustn/xdataobject.h"

#include <QFileInfo>

namespace cadhost::ustn {

using platform::AutoArgs;
using platform::AutoValue;

namespace {

// "CellLibrary": the attached library's FullName and Name.
class CellLibraryObject : public platform::AutoObject
{
public:
    // The file name is captured by value, so the object goes on naming the library it was made for
    // even if another is attached later. Name keeps the extension: "/cells/doors.dxf" gives
    // "doors.dxf".
    explicit CellLibraryObject(const QString& fileName)
        : AutoObject(QStringLiteral("CellLibrary"))
    {
        addProperty(QStringLiteral("FullName"), [fileName] { return AutoValue(fileName); });
        addProperty(QStringLiteral("Name"),
                    [fileName] { return AutoValue(QFileInfo(fileName).fileName()); });
    }
};

} // namespace

// ProgIDs match without regard to case. An unknown one gives a null pointer rather than an error,
// which leaves it to the caller to decide; CreateObject turns it into a failure.
std::shared_ptr<platform::AutoObject> createHelperObject(const QString& progId)
{
    if (progId.compare(QLatin1String("MicroStationDGN.ElementScanCriteria"), Qt::CaseInsensitive) ==
        0) {
        return std::make_shared<ScanCriteriaObject>();
    }
    if (progId.compare(QLatin1String("MicroStationDGN.CopyContext"), Qt::CaseInsensitive) == 0) {
        return std::make_shared<CopyContextObject>();
    }
    return nullptr;
}

// The lambdas registered by these four calls capture this, so they must not be called once the
// object is gone.
ApplicationObject::ApplicationObject(UstnHost& host)
    : AutoObject(QStringLiteral("Application"))
    , m_host(&host)
{
    addStateMembers();
    addFileMembers();
    addValueMembers();
    addCreationMembers();
}

// Members go through here instead of using m_host directly, because the QPointer becomes null when
// the host is destroyed while a program still holds this object.
UstnHost& ApplicationObject::host() const
{
    return liveHost(m_host);
}

void ApplicationObject::addStateMembers()
{
    addProperty(QStringLiteral("Name"), [] { return AutoValue(QStringLiteral("MicroStation")); });
    addProperty(QStringLiteral("Version"), [this] { return AutoValue(host().identity().version); });
    addProperty(QStringLiteral("FullName"),
                [this] { return AutoValue(host().identity().fullName); });
    // Derived from FullName at each call: "/opt/cad/ustn" gives "/opt/cad".
    addProperty(QStringLiteral("Path"),
                [this] { return AutoValue(QFileInfo(host().identity().fullName).absolutePath()); });
    addProperty(QStringLiteral("Caption"), [this] { return AutoValue(host().identity().caption); });
    addProperty(QStringLiteral("Visible"), [] { return AutoValue(true); });
    addProperty(QStringLiteral("HasActiveDesignFile"),
                [this] { return AutoValue(host().hasDesignFile()); });
    addProperty(QStringLiteral("ActiveSettings"),
                [this] { return AutoValue(std::make_shared<SettingsObject>(host())); });
    addProperty(QStringLiteral("ActiveWorkspace"),
                [this] { return AutoValue(std::make_shared<WorkspaceObject>(host())); });
    addProperty(QStringLiteral("CadInputQueue"),
                [this] { return AutoValue(std::make_shared<CadInputQueueObject>(host())); });
    addProperty(QStringLiteral("CommandState"),
                [this] { return AutoValue(std::make_shared<CommandStateObject>(host())); });
    // The view number is fixed at 1 and does not depend on any state of the host.
    addProperty(QStringLiteral("CurrentView"),
                [this] { return AutoValue(std::make_shared<ViewObject>(host(), 1)); });
    // Registers one method that hands its first argument to a member function of the host. The
    // pointer show is captured by value because it is a parameter of this lambda and is gone by
    // the time the method runs.
    auto text = [this](const QString& name, void (UstnHost::*show)(const QString&)) {
        addMethod(name, [this, show](AutoArgs& a) {
            (host().*show)(argument(a, 0).toText());
            return AutoValue();
        });
    };
    text(QStringLiteral("ShowCommand"), &UstnHost::showCommand);
    text(QStringLiteral("ShowPrompt"), &UstnHost::showPrompt);
    text(QStringLiteral("ShowStatus"), &UstnHost::showStatus);
    // Views follow the drawing by themselves.
    addMethod(QStringLiteral("RedrawAllViews"), [this](AutoArgs&) {
        // The result is not used; the call keeps this method going through liveHost like the
        // others, although there is nothing to redraw.
        host();
        return AutoValue();
    });
}

void ApplicationObject::addFileMembers()
{
    addProperty(QStringLiteral("ActiveDesignFile"), [this] {
        UstnHost& h = host();
        // The result is dropped. The call comes before activeModel() so that a failure raised in
        // it ends the request before an object is made around a model.
        h.drawing();
        return AutoValue(std::make_shared<DesignFileObject>(h, h.activeModel()));
    });
    addProperty(QStringLiteral("ActiveModelReference"), [this] {
        UstnHost& h = host();
        h.drawing();
        return AutoValue(std::make_shared<ModelReferenceObject>(h, h.activeModel()));
    });
    addMethod(QStringLiteral("OpenDesignFile"), [this](AutoArgs& a) {
        UstnHost& h = host();
        QString message;
        // The active model is read only after the open has succeeded, so a refused file ends in
        // raiseFailed and no object is made.
        if (!h.openDesignFile(argument(a, 0).toText(), false, &message)) {
            raiseFailed(message);
        }
        return AutoValue(std::make_shared<DesignFileObject>(h, h.activeModel()));
    });
    addMethod(QStringLiteral("OpenDesignFileForProgram"), [this](AutoArgs& a) {
        UstnHost& h = host();
        QString message;
        // The answer is built on the model this call returns, not on activeModel() as in
        // OpenDesignFile, so it does not depend on which model is active.
        const auto model = h.openForProgram(argument(a, 0).toText(), &message);
        if (!model) {
            raiseFailed(message);
        }
        return AutoValue(std::make_shared<DesignFileObject>(h, model));
    });
    addMethod(QStringLiteral("AttachCellLibrary"), [this](AutoArgs& a) {
        QString message;
        if (!host().attachCellLibrary(argument(a, 0).toText(), &message)) {
            raiseFailed(message);
        }
        return AutoValue();
    });
    addProperty(QStringLiteral("AttachedCellLibrary"), [this] {
        const CellLibrary& cells = host().cellLibrary();
        // Having no library is an error for the program, not an empty answer. The name handed on
        // below is the absolute path that CellLibrary::attach stored.
        if (!cells.isAttached()) {
            raiseFailed(QStringLiteral("Nie dołączono biblioteki komórek"));
        }
        return AutoValue(std::make_shared<CellLibraryObject>(cells.fileName()));
    });
    addMethod(QStringLiteral("MdlGetModelReferenceFromModelRefP"), [this](AutoArgs& a) {
        UstnHost& h = host();
        // The program passes a signed 64-bit number and the host takes an unsigned one; the cast
        // keeps the bits, so -1 arrives as 18446744073709551615.
        const auto model = h.modelOfRefValue(quint64(argument(a, 0).toInt64()));
        if (!model) {
            raiseFailed(QStringLiteral("Nie ma modelu %1").arg(argument(a, 0).toText()));
        }
        return AutoValue(std::make_shared<ModelReferenceObject>(h, model));
    });
}

void ApplicationObject::addValueMembers()
{
    addMethod(QStringLiteral("CreateObject"), [](AutoArgs& a) {
        const QString progId = argument(a, 0).toText();
        auto object = createHelperObject(progId);
        if (!object) {
            raiseFailed(QStringLiteral("Nie można utworzyć obiektu %1").arg(progId));
        }
        return AutoValue(object);
    });
    addMethod(QStringLiteral("GetCExpressionValue"), [this](AutoArgs& a) {
        // The second argument may be left out by the program; the first is needed.
        return host().cExpressionValue(argument(a, 0).toText(),
                                       optionalArgument(a, 1, QString()).toText());
    });
    addMethod(QStringLiteral("SetCExpressionValue"), [this](AutoArgs& a) {
        host().setCExpressionValue(argument(a, 0).toText(), argument(a, 1),
                                   optionalArgument(a, 2, QString()).toText());
        return AutoValue();
    });
    addMethod(QStringLiteral("ElementIdToText"),
              [](AutoArgs& a) { return AutoValue(QString::number(argument(a, 0).toInt64())); });
    addMethod(QStringLiteral("ElementIdFromText"), [](AutoArgs& a) {
        bool ok = false;
        const qint64 id = argument(a, 0).toText().trimmed().toLongLong(&ok);
        // Surrounding spaces are allowed, so " 42 " gives 42. Text such as "4x", a negative number
        // or one too large for 64 signed bits is refused; 0 is accepted.
        if (!ok || id < 0) {
            raiseBadArgument(QStringLiteral("\"%1\" nie jest identyfikatorem elementu")
                                 .arg(argument(a, 0).toText()));
        }
        return AutoValue(id);
    });
    addMethod(QStringLiteral("AppendXDatum"), [](AutoArgs& a) {
        const AutoValue list = argument(a, 0);
        // An empty or Null first argument starts a new list, so a program can pass a variable it
        // has not filled yet.
        platform::AutoArray data =
            list.isEmpty() || list.isNull() ? platform::AutoArray{} : list.toArray();
        // The check that follows wraps the pair as a list with one datum, {{type, value}}, and
        // ignores the converted result. It has to run before push_back and setArgument, so that a
        // refused datum leaves the program's list as it was.
        const int type = argument(a, 1).toInt();
        // Refuses a type or a value that does not fit it.
        xdataFromValue(AutoValue(
            platform::AutoArray{AutoValue(platform::AutoArray{AutoValue(type), argument(a, 2)})}));
        data.push_back(AutoValue(std::make_shared<XDatumObject>(type, argument(a, 2))));
        const AutoValue extended(std::move(data));
        // The longer list is both written back into the first argument and returned, so a program
        // may use either; a list of two data becomes one of three.
        setArgument(a, 0, extended);
        return extended;
    });
}

} // namespace cadhost::ustn
