// The ".mdb" definitions database through libmdb (mdbtools).

#include "definitions/tablesource.h"

#include <QFile>

#include <vector>

// glib, which libmdb uses, names struct members "signals"; Qt's keyword macro must not stand.
#undef signals
#include <mdbtools.h>

namespace {

// unique_ptr calls its deleter only for a non-null pointer, so a failed mdb_open leaves nothing to
// close.
struct MdbCloser
{
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};

struct TableDefFree
{
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};

// A record has one entry per column in the same order, so an index into columns also finds the
// field in a record.
struct TableData
{
    QStringList columns;
    QList<QStringList> records;
};

// Ids match as equal trimmed text or, when both parse, as equal numbers: "3", "3,0" and "3.00" are
// one id. An id that is no number matches only its own text.
bool sameId(const QString& field, const QString& id)
{
    const QString a = field.trimmed();
    const QString b = id.trimmed();
    if (a == b)
        return true;
    bool okA = false;
    bool okB = false;
    const double x = QString(a).replace(u',', u'.').toDouble(&okA);
    const double y = QString(b).replace(u',', u'.').toDouble(&okB);
    return okA && okB && x == y;
}

// Loads both tables whole in open(); the record calls then work on these copies and do not go back
// to the file. Before open() they give empty lists.
class MdbTableSource : public DefinitionTableSource
{
public:
    explicit MdbTableSource(QString fileName)
        : m_fileName(std::move(fileName))
    {
    }

    bool open() override
    {
        // Databases of the older format carry no code page; the program's users write Polish.
        if (qEnvironmentVariableIsEmpty("MDB_JET3_CHARSET"))
            qputenv("MDB_JET3_CHARSET", "CP1250");
        // The character set variable has to be in place by now, as mdb_open sets up the text
        // conversion.
        m_mdb.reset(mdb_open(QFile::encodeName(m_fileName).constData(), MDB_NOFLAGS));
        // findTable walks the catalog, so it must be read first.
        if (!m_mdb || !mdb_read_catalog(m_mdb.get(), MDB_TABLE))
            return false;
        const QString categoryName = findTable({"kateg", "categ"});
        const QString objectName = findTable({"obiekt", "object"});
        if (categoryName.isEmpty() || objectName.isEmpty())
            return false;
        if (!readTable(categoryName, m_categories) || !readTable(objectName, m_objects))
            return false;
        // The exact column name wins; only when it is missing does the loop take the first one
        // that differs in case. Without such a column objects cannot be assigned to categories,
        // and open() fails.
        m_categoryField = int(m_objects.columns.indexOf(QStringLiteral("category")));
        for (qsizetype i = 0; m_categoryField < 0 && i < m_objects.columns.size(); ++i) {
            if (m_objects.columns[i].compare(QLatin1String("category"), Qt::CaseInsensitive) == 0)
                m_categoryField = int(i);
        }
        return m_categoryField >= 0;
    }

    QList<QStringList> categoryRecords() override { return m_categories.records; }

    QList<QStringList> objectRecords(const QString& categoryId) override
    {
        QList<QStringList> records;
        for (const QStringList& record : m_objects.records) {
            if (sameId(record.value(m_categoryField), categoryId))
                records.append(record);
        }
        return records;
    }

private:
    // Takes the first table in catalog order whose name contains one of the parts, in any case.
    // The system tables have to be passed over: "MSysObjects" would match "object".
    QString findTable(std::initializer_list<const char*> parts) const
    {
        for (unsigned i = 0; i < m_mdb->num_catalog; ++i) {
            const auto* entry =
                static_cast<const MdbCatalogEntry*>(g_ptr_array_index(m_mdb->catalog, i));
            if (entry->object_type != MDB_TABLE)
                continue;
            const QString name = QString::fromUtf8(entry->object_name);
            if (name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive))
                continue;
            for (const char* part : parts) {
                if (name.contains(QLatin1String(part), Qt::CaseInsensitive))
                    return name;
            }
        }
        return QString();
    }

    bool readTable(const QString& name, TableData& data)
    {
        QByteArray tableName = name.toUtf8();
        std::unique_ptr<MdbTableDef, TableDefFree> table(
            mdb_read_table_by_name(m_mdb.get(), tableName.data(), MDB_TABLE));
        if (!table || !mdb_read_columns(table.get()))
            return false;
        mdb_rewind_table(table.get());
        const unsigned count = table->num_cols;
        // libmdb writes each fetched row into these bound buffers, so neither vector may be
        // resized before the last fetch, or the bound addresses would dangle.
        std::vector<std::vector<char>> buffers(count, std::vector<char>(m_mdb->bind_size + 1));
        std::vector<int> lengths(count, 0);
        for (unsigned i = 0; i < count; ++i) {
            const auto* column =
                static_cast<const MdbColumn*>(g_ptr_array_index(table->columns, i));
            data.columns.append(QString::fromUtf8(column->name));
            // libmdb counts bound columns from 1, the column array from 0.
            mdb_bind_column(table.get(), int(i) + 1, buffers[i].data(), &lengths[i]);
        }
        while (mdb_fetch_row(table.get())) {
            QStringList record;
            // A negative length would make fromUtf8 read up to a terminating zero, so it is raised
            // to 0. The text is copied here because the next fetch reuses the buffers.
            for (unsigned i = 0; i < count; ++i)
                record.append(QString::fromUtf8(buffers[i].data(), std::max(0, lengths[i])));
            data.records.append(record);
        }
        return true;
    }

    QString m_fileName;
    std::unique_ptr<MdbHandle, MdbCloser> m_mdb;
    TableData m_categories;
    TableData m_objects;
    // Index of the category column in m_objects; -1 until open() has found it.
    int m_categoryField = -1;
};

} // namespace

std::unique_ptr<DefinitionTableSource> OpenMdbTableSource(const QString& fileName)
{
    // The file is not touched yet; a wrong path shows only when open() returns false.
    return std::make_unique<MdbTableSource>(fileName);
}
