// Attribute texts as extended-data items: any text splits into items that join back to it, text
// pieces within their length, handles never empty and never holding "|".
#include "cadbridge/xdata/xdatatext.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList codes;
    QStringList values;
    vkParseXDataText(text, codes, values);
    if (codes.size() != values.size() || values.join(QString()) != text)
        std::abort();
    for (qsizetype i = 0; i < codes.size(); ++i) {
        if (codes[i] == QLatin1String("1000")) {
            if (values[i].isEmpty() || values[i].size() > kXDataPieceLength)
                std::abort();
        } else if (codes[i] != QLatin1String("1005") || values[i].isEmpty() ||
                   values[i].contains(u'|') || i == 0) {
            std::abort();
        }
    }
    QString replaced = text;
    if (vkReplaceXDataHandles(replaced, values, values))
        if (replaced != text)
            std::abort();
    return 0;
}
