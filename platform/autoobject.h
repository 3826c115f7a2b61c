#pragma once

#include "platform/autovalue.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <variant>

namespace platform {

enum class AutoAccess { Get, Put, Call };

// An object reached by automation: properties and methods by name (without regard to case),
// positional arguments. A CAD derives from it and fills the member table in its constructor:
//
//     addProperty("Name", [this] { return AutoValue(m_name); },
//                 [this](const AutoValue& v) { m_name = v.toText(); });
//     addMethod("AddLine", [this](AutoArgs& a) {
//         return AutoValue(addLine(argument(a, 0).toPoint(), argument(a, 1).toPoint()));
//     });
//
// Members raise AutomationError to fail; any other exception reaches the caller as Failed.
// Objects are owned by std::shared_ptr (the reference count of automation).
class AutoObject : public std::enable_shared_from_this<AutoObject>
{
public:
    explicit AutoObject(const QString& typeName);
    virtual ~AutoObject();
    AutoObject(const AutoObject&) = delete;
    AutoObject& operator=(const AutoObject&) = delete;

    // The name the transcript and error messages show ("Document", "ModelSpace").
    const QString& typeName() const { return m_typeName; }
    bool hasMember(const QString& name) const;

    // Runs one member directly, without transcript, injected faults or busy retry: for the CAD's
    // own use. Callers outside the CAD go through AutoValue.
    AutoValue invoke(AutoAccess access, const QString& member, AutoArgs& args,
                     const AutoValue& value = AutoValue());

protected:
    using Getter = std::function<AutoValue()>;
    using Setter = std::function<void(const AutoValue&)>;
    using IndexedGetter = std::function<AutoValue(const AutoArgs&)>;
    using IndexedSetter = std::function<void(const AutoArgs&, const AutoValue&)>;
    using Method = std::function<AutoValue(AutoArgs&)>;

    // A later registration of the same name replaces the earlier one (a derived class may
    // override a member of its base).
    void addProperty(const QString& name, Getter get, Setter set = {});
    // A property with arguments, such as Coordinate(i).
    void addIndexedProperty(const QString& name, IndexedGetter get, IndexedSetter set = {});
    // A method may write into its arguments; callers see that through callByRef.
    void addMethod(const QString& name, Method method);

    // This object as a value; the object must be owned by a std::shared_ptr.
    AutoValue self();

private:
    // One member holds only what its kind needs, as given: the CAD hands out an object per
    // entity with scores of members each, and large selections hold many at once.
    struct PlainProperty
    {
        Getter get;
        Setter set;
    };
    struct IndexedProperty
    {
        IndexedGetter get;
        IndexedSetter set;
    };
    struct Member
    {
        QString name;
        std::variant<PlainProperty, IndexedProperty, Method> body;
    };
    const Member& member(const QString& name) const;
    [[noreturn]] void raiseNoMember(const QString& name, const char* what) const;

    QString m_typeName;
    QHash<QString, Member> m_members; // by lower-case name
};

// A collection: Count, and Item by index (from indexBase) or by name. A text key is always a
// name, so Item("0") finds the layer "0" where Item(0) is the first item.
class AutoCollection : public AutoObject
{
public:
    explicit AutoCollection(const QString& typeName, int indexBase = 0);

    int indexBase() const { return m_indexBase; }
    void setIndexBase(int base) { m_indexBase = base; }

    virtual int count() const = 0;
    AutoValue item(const AutoValue& key) const;

protected:
    // index from 0 to count() - 1
    virtual AutoValue itemAt(int index) const = 0;
    // The first item whose Name equals the name without regard to case; Empty when none.
    virtual AutoValue itemNamed(const QString& name) const;

private:
    int m_indexBase;
};

// One late-bound call through the seam: recorded in the transcript, failed by an injected fault
// when one matches, retried as the message filter says while the callee is busy, then run.
AutoValue callMember(const AutoValue& target, AutoAccess access, const QString& member,
                     AutoArgs& args, const AutoValue& value);

} // namespace platform
