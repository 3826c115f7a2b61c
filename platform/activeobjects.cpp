/*
 * Keeps two lists, running objects and class factories, and answers lookups by ProgID from them.
 * Registering appends an entry under a fresh id and returns a Registration whose callback removes
 * that entry. Both lookups are recorded first, then either return an object or raise a Failed
 * error.
 */
#include "platform/activeobjects.h"

#include "platform/autoobject.h"
#include "platform/transcript.h"

#include <algorithm>

namespace platform {
namespace {

using Kind = AutomationError::Kind;

// Searches from the front, so the oldest entry still registered wins among equal ProgIDs.
template <class Entries>
auto findProgId(const Entries& entries, const QString& progId)
{
    return std::find_if(entries.begin(), entries.end(), [&progId](const auto& entry) {
        return entry.progId.compare(progId, Qt::CaseInsensitive) == 0;
    });
}

// Erasing by id leaves other entries with the same ProgID in place.
template <class Entries>
void eraseId(Entries& entries, quint64 id)
{
    std::erase_if(entries, [id](const auto& entry) { return entry.id == id; });
}

} // namespace

ActiveObjects& ActiveObjects::instance()
{
    static ActiveObjects objects;
    return objects;
}

Registration ActiveObjects::registerActiveObject(const QString& progId,
                                                 std::shared_ptr<AutoObject> object)
{
    const quint64 id = ++m_next;
    m_running.push_back({id, progId, std::move(object)});
    // The callback holds the id and not a position, as positions shift when earlier entries go.
    return Registration([this, id] { eraseId(m_running, id); });
}

Registration ActiveObjects::registerClass(const QString& progId, Factory factory)
{
    const quint64 id = ++m_next;
    m_classes.push_back({id, progId, std::move(factory)});
    return Registration([this, id] { eraseId(m_classes, id); });
}

// Recorded before the search, so a failed lookup is in the transcript too.
AutoValue ActiveObjects::getActiveObject(const QString& progId) const
{
    Transcript::instance().record(SeamChannel::Automation, QString(),
                                  QStringLiteral("GetActiveObject(\"%1\")").arg(progId));
    const auto it = findProgId(m_running, progId);
    if (it == m_running.end())
        throw AutomationError(Kind::Failed,
                              QStringLiteral("Brak uruchomionego obiektu %1").arg(progId));
    return AutoValue(it->value);
}

AutoValue ActiveObjects::createObject(const QString& progId) const
{
    Transcript::instance().record(SeamChannel::Automation, QString(),
                                  QStringLiteral("CreateObject(\"%1\")").arg(progId));
    const auto it = findProgId(m_classes, progId);
    if (it == m_classes.end())
        throw AutomationError(Kind::Failed,
                              QStringLiteral("Nieprawidłowy ciąg klasy %1").arg(progId));
    // A copy: the factory may register or revoke classes while it runs.
    const Factory factory = it->value;
    std::shared_ptr<AutoObject> object;
    // An AutomationError keeps its own kind; other standard exceptions become Failed with their
    // text.
    try {
        object = factory();
    } catch (const AutomationError&) {
        throw;
    } catch (const std::exception& error) {
        throw AutomationError(Kind::Failed, QString::fromUtf8(error.what()));
    }
    // A factory that returns null counts as a failure, so the caller does not receive an empty
    // object.
    if (!object)
        throw AutomationError(Kind::Failed,
                              QStringLiteral("Nie udało się utworzyć obiektu %1").arg(progId));
    return AutoValue(std::move(object));
}

} // namespace platform
