/*
 * Keeps attribute texts as records under 32-bit keys in a file beside the drawing. Stores come
 * from the opener that was set or, without one, from SimpleSideFile, which loads the whole file
 * when it is made and writes it only in save. Readers share one kept store, checked against the
 * file's size and time of change, while a writer opens its own and calls
 * vkForgetReadAttributeSideFile first.
 */
#include "cadbridge/xdata/attributesidefile.h"

#include "platform/atomicfile.h"

#include <QDataStream>
#include <QFile>

#include <filesystem>
#include <map>
#include <system_error>

namespace {

// The bridge's own stand-in store: the records one after another as key and bytes.
class SimpleSideFile : public AttributeSideFile
{
public:
    explicit SimpleSideFile(QString fileName)
        : m_fileName(std::move(fileName))
    {
        QFile file(m_fileName);
        if (!file.open(QIODevice::ReadOnly))
            return;
        QDataStream in(&file);
        // Records are gathered apart and taken over only after the last one has been read, so a
        // file that breaks off midway leaves the store empty and not half filled. A key that
        // occurs twice keeps its later data.
        std::map<qint32, QByteArray> read;
        while (!in.atEnd()) {
            qint32 key = 0;
            QByteArray data;
            in >> key >> data;
            if (in.status() != QDataStream::Ok)
                return; // not a store of ours: empty
            read[key] = data;
        }
        m_records = std::move(read);
    }

    std::optional<QByteArray> record(qint32 key) const override
    {
        const auto found = m_records.find(key);
        if (found == m_records.end())
            return std::nullopt;
        return found->second;
    }
    void setRecord(qint32 key, const QByteArray& data) override { m_records[key] = data; }
    bool removeRecord(qint32 key) override { return m_records.erase(key) > 0; }
    bool save() override
    {
        // The file is put together in memory and written in one go, in ascending key order. A
        // record of 3 bytes takes 11: 4 for the key, 4 for the length and the data.
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        for (const auto& [key, data] : m_records)
            out << key << data;
        return platform::writeFileAtomically(m_fileName, bytes);
    }

private:
    QString m_fileName;
    std::map<qint32, QByteArray> m_records;
};

AttributeSideFileOpener& opener()
{
    static AttributeSideFileOpener open;
    return open;
}

// The store last opened for reading, and what its file was then.
struct ReadStore
{
    QString fileName;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type changed;
    std::shared_ptr<const AttributeSideFile> store;
};

ReadStore& readStore()
{
    static ReadStore kept;
    return kept;
}

} // namespace

void vkSetAttributeSideFileOpener(AttributeSideFileOpener open)
{
    // The kept store was made by the previous opener, so it has to go before the new one serves
    // reads.
    vkForgetReadAttributeSideFile();
    opener() = std::move(open);
}

std::shared_ptr<const AttributeSideFile> vkReadAttributeSideFile(const QString& fileName)
{
    // Size and time are taken before the file is opened, so a change made during the opening shows
    // up as a difference at the next call. If either cannot be had, as with a missing file, the
    // store is opened anew each time.
    const std::filesystem::path path(QFile::encodeName(fileName).toStdString());
    std::error_code sizeError, timeError;
    const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
    const auto changed = std::filesystem::last_write_time(path, timeError);
    ReadStore& kept = readStore();
    if (!kept.store || sizeError || timeError || kept.fileName != fileName || kept.size != size ||
        kept.changed != changed) {
        // The old store is let go before the new one is opened; callers still holding it keep it
        // alive through their own pointer.
        kept = ReadStore{fileName, size, changed, nullptr};
        kept.store = vkOpenAttributeSideFile(fileName);
    }
    return kept.store;
}

void vkForgetReadAttributeSideFile()
{
    readStore() = ReadStore{};
}

std::unique_ptr<AttributeSideFile> vkOpenAttributeSideFile(const QString& fileName)
{
    if (opener())
        return opener()(fileName);
    return std::make_unique<SimpleSideFile>(fileName);
}

QString vkAttributeSideFileName(const QString& designFileName)
{
    return designFileName + QStringLiteral(".ovb");
}

qint32 vkSideFileKey(qint64 elementId)
{
    // Only the low 32 bits count, and the upper half of their range becomes negative: ID
    // 4294967343 gives 47, and 4294967295 gives -1.
    return static_cast<qint32>(static_cast<quint32>(elementId & 0xffffffff));
}
