// The attribute side file: any file opens, as a store or as a damaged file with a message that
// is then left byte for byte as it was; a store that opens has records added, replaced and
// deleted, as the side file does, saves, and reads everything back from the saved file as it
// was left. The integer arrays decode without passing their bounds.
#include "model/filebuffer.h"
#include "model/synbigtable.h"
#include "support/fuzzinput.h"

#include <QFile>

#include <iterator>
#include <map>
#include <vector>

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
    std::vector<std::int32_t> deleted;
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
            // The first record found is replaced by a longer one, the second deleted, and an
            // element's ID (a negative low half) gets a record of its own.
            if (!held.empty()) {
                const std::int32_t id = held.begin()->first;
                const QByteArray longer = held.begin()->second + QByteArray(300, 'u');
                check(store.Update(id, longer) == id);
                held[id] = longer;
            }
            if (held.size() > 1) {
                const std::int32_t id = std::next(held.begin())->first;
                check(store.Delete(id));
                held.erase(id);
                deleted.push_back(id);
            }
            const std::int32_t element = -123456;
            if (!held.count(element)) {
                QByteArray none;
                if (!store.Get(element, none)) {
                    check(store.Add("kod=1;opis=x", element) == element);
                    held[element] = "kod=1;opis=x";
                }
            }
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
    for (const std::int32_t id : deleted) {
        QByteArray back;
        check(!again.Get(id, back));
    }
    return 0;
}
