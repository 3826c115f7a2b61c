// The attribute side file: any file opens, as a store or as a damaged file with a message that
// is then left byte for byte as it was; a store that opens takes a new record, saves, and reads
// everything back from the saved file. The integer arrays decode without passing their bounds.
#include "model/filebuffer.h"
#include "model/synbigtable.h"
#include "support/fuzzinput.h"

#include <QFile>

#include <map>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    const QByteArray bytes = bytesOf(data, size);
    {
        TFileBufferReader reader(bytes.constData(), bytes.size());
        const std::uint32_t count = reader.ReadVarUInt32() % 100000;
        std::vector<std::uint32_t> values;
        const bool read = reader.ReadVarUInt32Array(count, values);
        check(values.size() <= count && (!read || values.size() == count));
    }

    const QString path = writeFile(QStringLiteral("fuzz.ovb"), bytes);
    std::map<std::int32_t, QByteArray> held;
    bool opened = false;
    {
        TSynBigTable store(path);
        opened = store.IsOpen();
        if (!opened) {
            check(!store.ErrorMessage().isEmpty());
            check(store.Add("x", 1) == 0);
        } else {
            check(store.ErrorMessage().isEmpty());
            for (std::int32_t id : {-1, 1, 2, 3, 5, 10, 255, 256, 65536}) {
                QByteArray record;
                if (store.Get(id, record))
                    held[id] = record;
            }
            const std::int32_t added = store.Add("fuzz", 0);
            if (added != 0)
                held[added] = "fuzz";
            check(store.Save());
        }
    }
    if (!opened) {
        QFile file(path);
        check(file.open(QIODevice::ReadOnly) && file.readAll() == bytes);
        return 0;
    }
    TSynBigTable again(path);
    check(again.IsOpen());
    for (const auto& [id, record] : held) {
        QByteArray back;
        check(again.Get(id, back) && back == record);
    }
    return 0;
}
