/*
 * Implements late-bound objects: members are stored under lowered names and run through invoke,
 * which picks the handler by the kind of member and the access. AutoCollection builds Count and
 * Item on top of this, with items found by number or name. callMember is the way in from outside:
 * it records the call, then lets CallRetry run attempts that first check for injected faults and
 * then invoke the member.
 */
#include "platform/autoobject.h"

#include "platform/autofaults.h"
#include "platform/callretry.h"
#include "platform/transcript.h"

#include <QStringList>

namespace platform {
namespace {

using Kind = AutomationError::Kind;

// Member names are few and repeat for every object and call: each is lowered once and the
// lowered text shared from then on.
QString memberKey(const QString& name)
{
    // One cache per thread, so no lock is needed.
    thread_local QHash<QString, QString> lowered;
    const auto it = lowered.constFind(name);
    if (it != lowered.constEnd())
        return *it;
    const QString key = name.toLower();
    // Once the cache is full, new names are still lowered, just not kept.
    if (lowered.size() < 65536) // names built at run time must not grow it without bound
        lowered.insert(name, key);
    return key;
}

QString describeCall(const QString& typeName, AutoAccess access, const QString& member,
                     const AutoArgs& args, const AutoValue& value)
{
    QString text = typeName + QLatin1Char('.') + member;
    // A method call shows its parentheses even without arguments, while a plain property read is
    // just type and member.
    if (!args.empty() || access == AutoAccess::Call) {
        QStringList shown;
        for (const AutoValue& arg : args)
            shown << arg.describe();
        text += QLatin1Char('(') + shown.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    if (access == AutoAccess::Put)
        text += QStringLiteral(" = ") + value.describe();
    return text;
}

void expectNoArguments(const AutoArgs& args, const QString& member)
{
    if (!args.empty())
        throw AutomationError(Kind::BadArgument,
                              QStringLiteral("Właściwość %1 nie przyjmuje argumentów").arg(member));
}

} // namespace

AutoObject::AutoObject(const QString& typeName)
    : m_typeName(typeName)
{
}

AutoObject::~AutoObject() = default;

bool AutoObject::hasMember(const QString& name) const
{
    return m_members.contains(memberKey(name));
}

// Adding a name again, in any case, replaces the earlier member. An empty setter makes the
// property read-only.
void AutoObject::addProperty(const QString& name, Getter get, Setter set)
{
    m_members[memberKey(name)] = Member{name, PlainProperty{std::move(get), std::move(set)}};
}

void AutoObject::addIndexedProperty(const QString& name, IndexedGetter get, IndexedSetter set)
{
    m_members[memberKey(name)] = Member{name, IndexedProperty{std::move(get), std::move(set)}};
}

void AutoObject::addMethod(const QString& name, Method method)
{
    m_members[memberKey(name)] = Member{name, std::move(method)};
}

// The object must already be owned by a shared_ptr; otherwise, as in a constructor,
// shared_from_this throws.
AutoValue AutoObject::self()
{
    return AutoValue(shared_from_this());
}

void AutoObject::raiseNoMember(const QString& name, const char* what) const
{
    throw AutomationError(
        Kind::MemberNotFound,
        QStringLiteral("Obiekt %1 nie ma %2 %3").arg(m_typeName, QString::fromUtf8(what), name));
}

// The reference points into m_members, so it must not be kept across a change to the members.
const AutoObject::Member& AutoObject::member(const QString& name) const
{
    const auto it = m_members.constFind(memberKey(name));
    if (it == m_members.constEnd())
        raiseNoMember(name, "składowej");
    return *it;
}

// Here value matters for Put alone, and a Put returns an empty value. The arguments are passed by
// reference, so a handler may change the caller's list.
AutoValue AutoObject::invoke(AutoAccess access, const QString& name, AutoArgs& args,
                             const AutoValue& value)
{
    const Member& m = member(name);
    try {
        if (const auto* plain = std::get_if<PlainProperty>(&m.body)) {
            // Checked before the arguments, so writing a read-only property reports a missing
            // member even when arguments were passed too.
            if (access == AutoAccess::Put && !plain->set)
                raiseNoMember(name, "właściwości do zapisu");
            expectNoArguments(args, m.name);
            if (access != AutoAccess::Put)
                return plain->get();
            plain->set(value);
            return AutoValue();
        }
        if (const auto* indexed = std::get_if<IndexedProperty>(&m.body)) {
            if (access != AutoAccess::Put)
                return indexed->get(args);
            if (!indexed->set)
                raiseNoMember(name, "właściwości do zapisu");
            indexed->set(args, value);
            return AutoValue();
        }
        // Automation reads a property and calls a method alike; a method is never written.
        if (access == AutoAccess::Put)
            raiseNoMember(name, "właściwości do zapisu");
        return std::get<Method>(m.body)(args);
    } catch (const AutomationError&) {
        throw;
    } catch (const std::exception& error) {
        // Foreign exceptions become Failed, with type and member named in front of their text.
        throw AutomationError(
            Kind::Failed,
            QStringLiteral("%1.%2: %3").arg(m_typeName, m.name, QString::fromUtf8(error.what())));
    }
}

AutoCollection::AutoCollection(const QString& typeName, int indexBase)
    : AutoObject(typeName)
    , m_indexBase(indexBase)
{
    // Asks count() at each read, so the number follows the collection as it changes.
    addProperty(QStringLiteral("Count"), [this] { return AutoValue(count()); });
    addMethod(QStringLiteral("Item"), [this](AutoArgs& args) { return item(argument(args, 0)); });
}

AutoValue AutoCollection::item(const AutoValue& key) const
{
    // A text key is taken as a name even if it holds digits: "2" looks for an item called 2, the
    // number 2 for a position.
    if (key.isText()) {
        const AutoValue found = itemNamed(key.toText());
        if (found.isEmpty())
            throw AutomationError(Kind::BadArgument,
                                  QStringLiteral("Kolekcja %1 nie zawiera elementu \"%2\"")
                                      .arg(typeName(), key.toText()));
        return found;
    }
    if (!key.isNumber())
        throw AutomationError(
            Kind::BadArgument,
            QStringLiteral("Nieprawidłowy klucz %1 kolekcji %2").arg(key.describe(), typeName()));
    // With base 1 and three items, key 1 gives index 0 and key 3 gives 2; keys 0 and 4 give -1 and
    // 3 and are refused.
    const qint64 index = key.toInt64() - m_indexBase;
    if (index < 0 || index >= count())
        throw AutomationError(Kind::BadArgument,
                              QStringLiteral("Indeks %1 poza kolekcją %2 (%3 elementów)")
                                  .arg(key.toText(), typeName())
                                  .arg(count()));
    return itemAt(int(index));
}

// Reads the Name of one item after another until the first match, so an item without that member
// ends the search with an error. It uses invoke directly, so these reads are neither recorded nor
// subject to injected faults.
AutoValue AutoCollection::itemNamed(const QString& name) const
{
    for (int i = 0; i < count(); ++i) {
        const AutoValue candidate = itemAt(i);
        AutoArgs none;
        if (candidate.toObject()
                ->invoke(AutoAccess::Get, QStringLiteral("Name"), none)
                .toText()
                .compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    // Empty stands for not found; item turns it into a BadArgument error.
    return AutoValue();
}

AutoValue callMember(const AutoValue& target, AutoAccess access, const QString& member,
                     AutoArgs& args, const AutoValue& value)
{
    if (!target.isObject())
        throw AutomationError(Kind::Failed,
                              QStringLiteral("Wartość %1 nie jest obiektem, nie ma składowej %2")
                                  .arg(target.describe(), member));
    // Held for the whole call, so the object outlives all retries.
    const std::shared_ptr<AutoObject> object = target.toObject();
    Transcript& transcript = Transcript::instance();
    // Asked first to spare building the description when nobody records. This entry is made once
    // per call, not per attempt.
    if (transcript.isRecording())
        transcript.record(SeamChannel::Automation, object->typeName(),
                          describeCall(object->typeName(), access, member, args, value));
    // The fault check belongs inside the retried function: a fault set for two calls uses up two
    // attempts and lets the third through. All attempts share the same args, including changes
    // made by an earlier one.
    return CallRetry::instance().run([&] {
        AutoFaults::instance().check(object->typeName(), member, args);
        return object->invoke(access, member, args, value);
    });
}

} // namespace platform
