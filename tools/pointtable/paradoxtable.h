#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// A Paradox data table (".db", as the C-GEO program keeps its points) read from its bytes. The
// layout (header, fields, the chain of data blocks) is checked here first, because pxlib takes a
// damaged file on trust; pxlib then reads the records and decodes their values. The bytes stay
// with the table, so a change is made by patching a copy of them.
class ParadoxTable
{
public:
    struct Field
    {
        QString name;
        int type = 0;   // pxlib's field type (pxfAlpha, pxfNumber, ...)
        int size = 0;   // bytes in a record
        int offset = 0; // from the start of a record
    };

    ParadoxTable();
    ~ParadoxTable();
    ParadoxTable(const ParadoxTable&) = delete;
    ParadoxTable& operator=(const ParadoxTable&) = delete;

    // False, with a message for the user, when the bytes are no Paradox data table that can be
    // read safely (damaged, encrypted, of an unknown version).
    bool load(const QByteArray& bytes, QString& message);

    const QByteArray& bytes() const { return m_bytes; }
    const std::vector<Field>& fields() const { return m_fields; }
    // The field of that name, any case; -1 when there is none.
    int fieldIndex(const QString& name) const;
    int recordCount() const { return int(m_records.size()); }
    // True for the fields of the primary key: the records are kept sorted by them.
    bool isKeyField(int field) const { return field < m_keyFields; }

    // A number field (Number, Currency, Short, Long, AutoInc); none for an empty value or a field
    // of another type.
    std::optional<double> number(int record, int field) const;
    // An Alpha field's text; empty for an empty value or a field of another type.
    QString text(int record, int field) const;

    // Where the field of the record lies in the bytes.
    qsizetype fieldPosition(int record, int field) const;
    // The bytes an Alpha field holds for the text, padded with zeros to its size; none when the
    // text is longer than the field or has a character the table's code page cannot carry.
    std::optional<QByteArray> alphaBytes(int field, const QString& text) const;

private:
    bool checkLayout(QString& message);
    bool openWithPxlib(QString& message);

    struct Library;
    std::unique_ptr<Library> m_px;
    QByteArray m_bytes;
    std::vector<Field> m_fields;
    std::vector<qsizetype> m_records; // position of each record, in table order
    int m_recordSize = 0;
    int m_keyFields = 0;
    int m_codePage = 0;
};
