#include "model/sharedname.h"

#include <QGlobalStatic>
#include <QHash>

#include <atomic>
#include <memory>
#include <mutex>

static_assert(sizeof(SharedName) == sizeof(void*));

struct SharedName::Entry
{
    explicit Entry(const QString& name)
        : text(name)
    {
    }
    const QString text;
    // Holders. A name is found and taken only under the table's lock; a holder that makes a
    // copy holds it already, so the count that reaches zero is the last holder's.
    std::atomic<int> holders{1};
};

namespace {

class NameTable
{
public:
    SharedName::Entry* take(const QString& name)
    {
        const std::lock_guard lock(m_mutex);
        std::shared_ptr<SharedName::Entry>& entry = m_names[name];
        if (entry)
            entry->holders.fetch_add(1, std::memory_order_relaxed);
        else
            entry = std::make_shared<SharedName::Entry>(name);
        return entry.get();
    }

    void forgetUnheld(SharedName::Entry* entry)
    {
        const std::lock_guard lock(m_mutex);
        if (entry->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            const QString name = entry->text; // the key dies with the entry
            m_names.remove(name);
        }
    }

private:
    std::mutex m_mutex;
    // The table is the entries' owner; holders count themselves in the entry.
    QHash<QString, std::shared_ptr<SharedName::Entry>> m_names;
};

// Kept for the program's life: the names are the drawing's, whichever model holds them.
Q_GLOBAL_STATIC(NameTable, sharedNames)

const QString& emptyName()
{
    static const QString empty;
    return empty;
}

} // namespace

SharedName::SharedName(const QString& name)
    : m_entry(name.isEmpty() ? nullptr : sharedNames()->take(name))
{
}

SharedName::SharedName(const SharedName& other)
    : m_entry(other.m_entry)
{
    if (m_entry)
        m_entry->holders.fetch_add(1, std::memory_order_relaxed);
}

SharedName& SharedName::operator=(const SharedName& other)
{
    if (this != &other)
        *this = SharedName(other);
    return *this;
}

SharedName::~SharedName()
{
    if (!m_entry)
        return;
    // Not the last holder: no lock needed, the name stays.
    int holders = m_entry->holders.load(std::memory_order_relaxed);
    while (holders > 1)
        if (m_entry->holders.compare_exchange_weak(holders, holders - 1, std::memory_order_acq_rel))
            return;
    // After the program's end has taken the table away, the names go with the process.
    if (!sharedNames.isDestroyed())
        sharedNames()->forgetUnheld(m_entry);
}

const QString& SharedName::toString() const
{
    return m_entry ? m_entry->text : emptyName();
}
