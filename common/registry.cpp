/*
 * Thin layer that reads and writes registry values through the static functions of the platform's
 * store. It converts between the store's value type and the sizes, bytes, type numbers and texts
 * that callers use. No state is kept here, so each call goes to the store.
 */
#include "common/registry.h"

using platform::RegistryStore;
using platform::RegistryType;
using platform::RegistryValue;

bool RegReadValue(RootKey root, const QString& subKey, const QString& valueName, int& size,
                  QByteArray& data, int& type)
{
    const auto value = RegistryStore::read(root, subKey, valueName);
    // Returning before the assignments leaves size, data and type as the caller set them.
    if (!value || value->data.isEmpty())
        return false;
    size = int(value->data.size());
    data = value->data;
    type = int(value->type);
    return true;
}

QString RegReadString(RootKey root, const QString& subKey, const QString& valueName)
{
    const auto value = RegistryStore::read(root, subKey, valueName);
    return value ? RegistryStore::toText(*value) : QString();
}

bool RegWriteValue(RootKey root, const QString& subKey, const QString& valueName, int size,
                   const QByteArray& data, int type)
{
    // The size may be smaller than the data, and then only the leading bytes are stored; a
    // negative or larger size writes nothing.
    if (size < 0 || size > data.size())
        return false;
    RegistryValue value;
    value.type = RegistryType(type);
    value.data = data.left(size);
    return RegistryStore::write(root, subKey, valueName, value);
}

void RegWriteString(RootKey root, const QString& subKey, const QString& valueName,
                    const QString& text)
{
    RegistryStore::write(root, subKey, valueName, RegistryStore::stringValue(text));
}

QString RegReadSetting(const QString& subKey, const QString& valueName, bool* found)
{
    // The user's hive is asked first and the machine's only when the value is missing there. A
    // user value that exists but is empty therefore still hides the machine's.
    auto value = RegistryStore::read(HKEY_CURRENT_USER, subKey, valueName);
    if (!value)
        value = RegistryStore::read(HKEY_LOCAL_MACHINE, subKey, valueName);
    if (found)
        *found = value.has_value();
    return value ? RegistryStore::toText(*value) : QString();
}
