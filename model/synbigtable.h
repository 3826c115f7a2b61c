#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <map>

// The attribute side file of a design file: a single-file record store of byte strings keyed by
// 32-bit IDs. The file holds the record data back to back, then a trailer with the IDs and the
// end offsets of the records (see filebuffer.h for the encodings).
//
// Any 32-bit key is a key of its own, in any order: the drawing's data lies under -1 and the low
// halves of element IDs may be negative. Replacing a record keeps its key (the store hands out no
// IDs of its own that could meet an element's), and a save writes the whole file anew beside the
// old one and renames it over it, so a failed save leaves the file as it was.
//
// A damaged file opens as a closed store with a message: it refuses every change and is never
// written, so what it holds is not lost. Nor does a save drop what it cannot read by key: where
// a file holds several records under one ID (the last is read), the earlier ones are written
// again in front of it.
class TSynBigTable
{
public:
    // Loads the file; a missing or empty file gives an open, empty store that a save creates.
    // The open mode of the original store is taken and not used: the file is only read here.
    explicit TSynBigTable(const QString& fileName, int openMode = 0);
    // Saves the changes (see Save) and closes the file.
    ~TSynBigTable();
    TSynBigTable(const TSynBigTable&) = delete;
    TSynBigTable& operator=(const TSynBigTable&) = delete;

    bool IsOpen() const { return m_open; }
    // Why the store is closed, for the user; empty while it is open.
    const QString& ErrorMessage() const { return m_error; }

    // The record under the ID; false, and empty data, when there is none or the store is closed.
    bool Get(std::int32_t id, QByteArray& data) const;
    // Adds a record and gives its ID, 0 when refused: with ForcedID 0 the ID is the highest
    // positive ID so far plus 1, otherwise ForcedID, which must not have a record yet.
    std::int32_t Add(const QByteArray& data, std::int32_t forcedId = 0);
    // Replaces the record's data and gives its ID, 0 when it has no record.
    std::int32_t Update(std::int32_t id, const QByteArray& data);
    // False when the ID has no record.
    bool Delete(std::int32_t id);
    // Writes the file when anything changed; false when it could not be written (the changes
    // are then kept for another try). A closed store writes nothing. With FlushToDisk the new
    // file reaches the disk before it replaces the old one; with KeepClosed the file is not
    // opened again afterwards.
    bool Save(bool flushToDisk = false, bool keepClosed = false);

    int Count() const { return int(m_records.size()); }
    // The highest positive ID held or handed out.
    std::int32_t LastID() const { return m_lastId; }
    const QString& FileName() const { return m_fileName; }

    // Pending data past this many bytes is saved at once.
    static constexpr qint64 kPendingLimit = 0x10000000;

private:
    // A record in the file (begin..end of the mapped view) or pending in memory.
    struct Record
    {
        qint64 begin = 0;
        qint64 end = 0;
        QByteArray data;
        bool pending = false;
    };

    void load();
    bool openView();
    void closeView();
    void setDamaged(const QString& reason);
    QByteArray bytesOf(const Record& record) const;
    void notePending(const QByteArray& data);

    QString m_fileName;
    QFile m_file;
    const uchar* m_view = nullptr;
    qint64 m_viewSize = 0;
    bool m_open = false;
    bool m_modified = false;
    QString m_error;
    std::int32_t m_lastId = 0;
    qint64 m_pendingSize = 0;
    // Keyed by the ID as an unsigned number: the order of the file's ID list.
    std::map<std::uint32_t, Record> m_records;
    // Earlier records under a key of m_records, in file order: read by nobody, kept by saves.
    std::multimap<std::uint32_t, Record> m_shadowed;
};
