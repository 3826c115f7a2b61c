#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

enum class RegistryHive { LocalMachine, CurrentUser };
enum class RegistryType { String = 1, Binary = 3, DWord = 4 };

struct RegistryValue
{
    RegistryType type = RegistryType::String;
    QByteArray data; // String: UTF-16LE with its terminating zero; DWord: 4 bytes little-endian
};

// The two registry hives kept as files in one folder ("machine.reg" and "user.reg"). The folder
// is $VELMAR_REGISTRY_DIR, else "registry" under the user's data folder. Key paths and value
// names are matched without regard to case; a leading "\" of a key path is ignored.
class RegistryStore
{
public:
    static QString folder();

    static std::optional<RegistryValue> read(RegistryHive hive, const QString& key,
                                             const QString& name);
    static bool write(RegistryHive hive, const QString& key, const QString& name,
                      const RegistryValue& value);
    static bool deleteValue(RegistryHive hive, const QString& key, const QString& name);
    static bool deleteKey(RegistryHive hive, const QString& key); // with its sub-keys
    static bool keyExists(RegistryHive hive, const QString& key);
    static QStringList valueNames(RegistryHive hive, const QString& key);
    static QStringList subKeys(RegistryHive hive, const QString& key);

    static RegistryValue stringValue(const QString& text);
    static RegistryValue dwordValue(quint32 value);
    // The value as text: a DWORD of at least 4 bytes gives its decimal text; other data is read
    // as UTF-16 without its terminating zero.
    static QString toText(const RegistryValue& value);
};

} // namespace platform
