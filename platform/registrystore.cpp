/*
 * Keeps registry-like keys and values in two JSON files, one per hive. Each read or change loads
 * the whole hive from disk, and a change writes the whole hive back, so nothing is cached between
 * calls. Key paths are stored flat, as full names; parents and children exist only through shared
 * prefixes ending in a backslash. Values are raw bytes with a type, which stringValue, dwordValue
 * and toText convert.
 */
#include "platform/registrystore.h"

#include "platform/atomicfile.h"
#include "platform/specialfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QtEndian>

namespace platform {
namespace {

// One hive on disk: {"keys": {"<key path>": {"<value name>": {"type": n, "data": "<base64>"}}}}.
// Names keep the case they were created with; look-ups ignore it.
class HiveFile
{
public:
    // A file that is missing or does not parse leaves the hive empty.
    explicit HiveFile(RegistryHive hive)
        : m_fileName(RegistryStore::folder()
                     + (hive == RegistryHive::LocalMachine ? QStringLiteral("/machine.reg")
                                                           : QStringLiteral("/user.reg")))
    {
        QFile file(m_fileName);
        if (file.open(QIODevice::ReadOnly))
            m_keys = QJsonDocument::fromJson(file.readAll()).object().value("keys").toObject();
    }

    // Returns the key as it is spelled in the file, or an empty string. The other methods need
    // that spelling, because look-ups in a QJsonObject are case-sensitive.
    QString findKey(const QString& key) const
    {
        const QString wanted = normalize(key);
        for (auto it = m_keys.begin(); it != m_keys.end(); ++it) {
            if (it.key().compare(wanted, Qt::CaseInsensitive) == 0)
                return it.key();
        }
        return {};
    }

    QJsonObject values(const QString& storedKey) const { return m_keys.value(storedKey).toObject(); }
    void setValues(const QString& storedKey, const QJsonObject& values) { m_keys[storedKey] = values; }
    void remove(const QString& storedKey) { m_keys.remove(storedKey); }
    QStringList keyNames() const { return m_keys.keys(); }

    bool save() const
    {
        // The folder may not exist before the first write.
        if (!QDir().mkpath(QFileInfo(m_fileName).absolutePath()))
            return false;
        QJsonObject root;
        root["keys"] = m_keys;
        return writeFileAtomically(m_fileName, QJsonDocument(root).toJson());
    }

    // Brings a path to the stored form: "/A/B/" becomes "A\B". Prefix tests rely on there being no
    // backslash at either end.
    static QString normalize(QString key)
    {
        key.replace(u'/', u'\\');
        while (key.startsWith(u'\\'))
            key.remove(0, 1);
        while (key.endsWith(u'\\'))
            key.chop(1);
        return key;
    }

private:
    QString m_fileName;
    QJsonObject m_keys;
};

// Returns the stored spelling of a value name, or a null string when none matches; callers test
// for it with isNull.
QString findName(const QJsonObject& values, const QString& name)
{
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.key();
    }
    return {};
}

} // namespace

// The environment variable is looked up on each call, so a change applies from the next operation
// on.
QString RegistryStore::folder()
{
    const QString redirected = qEnvironmentVariable("VELMAR_REGISTRY_DIR");
    if (!redirected.isEmpty())
        return redirected;
    return specialFolderPath(SpecialFolder::LocalAppData) + QStringLiteral("/velmar/registry");
}

std::optional<RegistryValue> RegistryStore::read(RegistryHive hive, const QString& key,
                                                 const QString& name)
{
    const HiveFile file(hive);
    const QString storedKey = file.findKey(key);
    if (storedKey.isEmpty())
        return std::nullopt;
    const QJsonObject values = file.values(storedKey);
    const QString storedName = findName(values, name);
    if (storedName.isNull())
        return std::nullopt;
    const QJsonObject v = values.value(storedName).toObject();
    RegistryValue value;
    // An entry without a type is read as a string.
    value.type = RegistryType(v.value("type").toInt(int(RegistryType::String)));
    value.data = QByteArray::fromBase64(v.value("data").toString().toLatin1());
    return value;
}

// An existing key or value keeps its stored spelling: writing "color" over "Color" updates the one
// entry instead of adding a second.
bool RegistryStore::write(RegistryHive hive, const QString& key, const QString& name,
                          const RegistryValue& value)
{
    HiveFile file(hive);
    QString storedKey = file.findKey(key);
    if (storedKey.isEmpty())
        storedKey = HiveFile::normalize(key);
    QJsonObject values = file.values(storedKey);
    QString storedName = findName(values, name);
    if (storedName.isNull())
        storedName = name;
    QJsonObject v;
    v["type"] = int(value.type);
    v["data"] = QString::fromLatin1(value.data.toBase64());
    values[storedName] = v;
    file.setValues(storedKey, values);
    return file.save();
}

bool RegistryStore::deleteValue(RegistryHive hive, const QString& key, const QString& name)
{
    HiveFile file(hive);
    const QString storedKey = file.findKey(key);
    if (storedKey.isEmpty())
        return false;
    QJsonObject values = file.values(storedKey);
    const QString storedName = findName(values, name);
    if (storedName.isNull())
        return false;
    // The key stays even when its last value goes, so keyExists still finds it.
    values.remove(storedName);
    file.setValues(storedKey, values);
    return file.save();
}

// Removes the key with everything below it. Returns false, without writing, when nothing matched.
bool RegistryStore::deleteKey(RegistryHive hive, const QString& key)
{
    HiveFile file(hive);
    // The closing backslash limits the match to real descendants: deleting "A\B" takes "A\B\C" but
    // leaves "A\BC".
    const QString prefix = HiveFile::normalize(key) + u'\\';
    bool found = false;
    // keyNames returns a separate list, so removing keys inside the loop does not disturb it.
    for (const QString& k : file.keyNames()) {
        if (k.compare(HiveFile::normalize(key), Qt::CaseInsensitive) == 0
            || k.startsWith(prefix, Qt::CaseInsensitive)) {
            file.remove(k);
            found = true;
        }
    }
    return found && file.save();
}

// A key also exists when only keys below it are stored: with "A\B" alone in the file, "A" exists,
// though it has no values.
bool RegistryStore::keyExists(RegistryHive hive, const QString& key)
{
    const HiveFile file(hive);
    const QString wanted = HiveFile::normalize(key);
    const QString prefix = wanted + u'\\';
    for (const QString& k : file.keyNames()) {
        if (k.compare(wanted, Qt::CaseInsensitive) == 0 || k.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QStringList RegistryStore::valueNames(RegistryHive hive, const QString& key)
{
    const HiveFile file(hive);
    const QString storedKey = file.findKey(key);
    return storedKey.isEmpty() ? QStringList() : file.values(storedKey).keys();
}

QStringList RegistryStore::subKeys(RegistryHive hive, const QString& key)
{
    const HiveFile file(hive);
    const QString prefix = HiveFile::normalize(key) + u'\\';
    QStringList names;
    for (const QString& k : file.keyNames()) {
        if (!k.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        // Takes the first path part below the key. For "A", the stored "A\B\C" and "A\b\D" both
        // lead to the same child, listed once as "B".
        const QString child = k.mid(prefix.size()).section(u'\\', 0, 0);
        if (!names.contains(child, Qt::CaseInsensitive))
            names.append(child);
    }
    return names;
}

RegistryValue RegistryStore::stringValue(const QString& text)
{
    RegistryValue value;
    value.type = RegistryType::String;
    // The size counts bytes, two for each UTF-16 unit, and two zero bytes end the text: "Ab" takes
    // 4 + 2 = 6 bytes.
    QByteArray data(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    data.append(2, '\0');
    value.data = data;
    return value;
}

RegistryValue RegistryStore::dwordValue(quint32 number)
{
    RegistryValue value;
    value.type = RegistryType::DWord;
    value.data.resize(4);
    // The low byte comes first whatever the machine's own order: 16 is stored as 10 00 00 00 in
    // hexadecimal, and toText reads it back the same way.
    qToLittleEndian(number, value.data.data());
    return value;
}

// A DWord becomes an unsigned decimal number. Anything else, including a DWord shorter than four
// bytes, is read as UTF-16.
QString RegistryStore::toText(const RegistryValue& value)
{
    if (value.type == RegistryType::DWord && value.data.size() >= 4)
        return QString::number(qFromLittleEndian<quint32>(value.data.constData()));
    // Halving the byte count drops an odd last byte. The text is then cut at the first zero, so
    // the terminator written by stringValue does not end up in it.
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(value.data.constData()),
                                      value.data.size() / 2);
    const auto zero = text.indexOf(QChar(0));
    return zero >= 0 ? text.left(zero) : text;
}

} // namespace platform
