// Registry store: any hive file reads without failing, and a value written reads back.
#include "platform/registrystore.h"
#include "support/fuzzinput.h"

#include <cstdlib>

// Uses each input twice: as the bytes of the hive file, whose keys and values are then walked with
// the results dropped, and as the text of one value that is written, read again and compared.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    using platform::RegistryHive;
    using platform::RegistryStore;
    // A static initialiser runs once per process, which is enough because folder() keeps the same
    // path; it has to come before the first RegistryStore call.
    static const bool placed = [] {
        setenv("VELMAR_REGISTRY_DIR", folder().toLocal8Bit().constData(), 1);
        return true;
    }();
    (void)placed;
    // Replaces the whole file, so an input does not start from what an earlier run left there.
    writeFile(QStringLiteral("user.reg"), bytesOf(data, size));
    QStringList keys = RegistryStore::subKeys(RegistryHive::CurrentUser, QStringLiteral("\\"));
    keys.append(QStringLiteral("Software\\Ovra"));
    // The cap bounds the work per input; with 50 or more listed subkeys, the key appended last is
    // cut off.
    for (const QString& key : keys.mid(0, 50)) {
        RegistryStore::keyExists(RegistryHive::CurrentUser, key);
        for (const QString& name : RegistryStore::valueNames(RegistryHive::CurrentUser, key)) {
            if (const auto v = RegistryStore::read(RegistryHive::CurrentUser, key, name))
                RegistryStore::toText(*v);
        }
        RegistryStore::subKeys(RegistryHive::CurrentUser, key);
    }
    const QString text = textOf(data, size).left(64);
    // A refused write is accepted; only a write reported as done must read back.
    if (RegistryStore::write(RegistryHive::CurrentUser, QStringLiteral("Software\\Fuzz"),
                             QStringLiteral("v"), RegistryStore::stringValue(text))) {
        const auto back =
            RegistryStore::read(RegistryHive::CurrentUser, QStringLiteral("Software\\Fuzz"),
                                QStringLiteral("v"));
        // The value is expected to end at the first NUL: "ab", NUL, "cd" must come back as "ab".
        check(back && RegistryStore::toText(*back) == text.section(QChar(0), 0, 0));
    }
    return 0;
}
