/*
 * Backs the attribute side file with a TSynBigTable keyed by 32-bit numbers. Records are read,
 * replaced and deleted in the table; setRecord remembers a refusal, save turns it into a false
 * result and refusal gives the user's text for it. InstallSideFileStore registers the opener that
 * creates these stores.
 */
#include "model/sidefilestore.h"

#include "common/debuglog.h"
#include "model/synbigtable.h"

#include <QFileInfo>

namespace {

class SideFileStore : public AttributeSideFile
{
public:
    explicit SideFileStore(const QString& fileName)
        : m_table(fileName)
    {
        if (!m_table.IsOpen())
            DebugLog(m_table.ErrorMessage());
    }

    std::optional<QByteArray> record(qint32 key) const override
    {
        QByteArray data;
        if (!m_table.Get(key, data))
            return std::nullopt;
        return data;
    }

    // Key 0 asks the store for an ID of its own: it cannot hold an element whose ID's low half
    // is 0, and save() then says so.
    void setRecord(qint32 key, const QByteArray& data) override
    {
        QByteArray old;
        // The key the table hands back must equal the one asked for: a record present is updated,
        // one absent is added, and key 0 fails before the table is touched.
        const bool stored = key != 0 && (m_table.Get(key, old) ? m_table.Update(key, data)
                                                               : m_table.Add(data, key)) == key;
        // Once set it stays set, so one refused record keeps every later save of this store from
        // writing.
        m_refused = m_refused || !stored;
    }

    bool removeRecord(qint32 key) override { return m_table.Delete(key); }

    // A refused change is reported; a closed store writes nothing.
    bool save() override
    {
        m_unsaved = !(!m_refused && m_table.IsOpen() && m_table.Save());
        return !m_unsaved;
    }

    QString refusal() const override
    {
        if (!m_table.IsOpen())
            return m_table.ErrorMessage();
        const QString name = QFileInfo(m_table.FileName()).fileName();
        if (m_refused)
            return QStringLiteral("Plik atrybutów „%1” nie przechowuje atrybutów elementu o "
                                  "identyfikatorze kończącym się 32 bitami zerowymi.")
                .arg(name);
        if (m_unsaved)
            return QStringLiteral("Nie można zapisać pliku atrybutów „%1”.").arg(name);
        // Reached with an open table, no refused record and no failed last save.
        return {};
    }

private:
    TSynBigTable m_table;
    bool m_refused = false;
    bool m_unsaved = false;
};

} // namespace

std::unique_ptr<AttributeSideFile> OpenSideFileStore(const QString& fileName)
{
    return std::make_unique<SideFileStore>(fileName);
}

void InstallSideFileStore()
{
    vkSetAttributeSideFileOpener(OpenSideFileStore);
}
