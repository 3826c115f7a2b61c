#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The attribute side file of a MicroStation design file: the attribute texts of elements that
// refused extended data, as records keyed by the low 32 bits of the element ID (the model's own
// data under -1), beside the design file under its full name with ".ovb" appended
// ("plan.dgn.ovb"). It holds the program's own data only.
//
// The bridge reaches the record store through this seam; the drawing model puts its store in
// with vkSetAttributeSideFileOpener. Until then a small store of the bridge's own stands in.
class AttributeSideFile
{
public:
    virtual ~AttributeSideFile() = default;

    virtual std::optional<QByteArray> record(qint32 key) const = 0;
    // Adds the record under the key or replaces the one there.
    virtual void setRecord(qint32 key, const QByteArray& data) = 0;
    // False when the key has no record.
    virtual bool removeRecord(qint32 key) = 0;
    // Writes every change into the file, replacing it whole; false when it could not.
    virtual bool save() = 0;
    // Why the store takes no change or could not save it, for the person; empty when it can.
    virtual QString refusal() const { return {}; }
};

// Opens the store of the file: a missing file gives an empty store that save() creates. The
// program's store opens a damaged file as one that reads nothing and whose save() refuses.
using AttributeSideFileOpener =
    std::function<std::unique_ptr<AttributeSideFile>(const QString& fileName)>;
void vkSetAttributeSideFileOpener(AttributeSideFileOpener opener);
std::unique_ptr<AttributeSideFile> vkOpenAttributeSideFile(const QString& fileName);

// The store of the file for reading: reads of many elements in a row share one store, which is
// kept while the file stays as it was (its size and time of change). Writes through the bridge
// forget it first.
std::shared_ptr<const AttributeSideFile> vkReadAttributeSideFile(const QString& fileName);
void vkForgetReadAttributeSideFile();

QString vkAttributeSideFileName(const QString& designFileName);

inline constexpr qint32 kModelSideFileKey = -1;
qint32 vkSideFileKey(qint64 elementId);
