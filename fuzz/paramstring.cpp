// Parameter strings: look-ups, edits and splits on any text must end and stay consistent.
#include "common/paramstring.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = text.indexOf(QLatin1Char('\n'));
    const QString key = cut < 0 ? QStringLiteral("a") : text.left(cut);
    QString list = cut < 0 ? text : text.mid(cut + 1);

    bool found = false;
    QString sub;
    GetParamEx(list, key, QStringLiteral(";"), false, &found, &sub);
    GetParamEx(list, key, QStringLiteral(";"), true, &found, &sub);
    ParamsToStringList(list, QStringLiteral(";"), true);
    PosTopLevel(key, list);

    QString value;
    SplitParamItem(list, sub, value);

    if (!key.isEmpty() && !key.contains(QLatin1Char(';')) && !key.contains(QLatin1Char('='))
        && !key.contains(QLatin1Char('(')) && !key.contains(QLatin1Char(')'))) {
        SetParam(list, key, QStringLiteral("v"));
        DeleteParam(list, key);
    }
    return 0;
}
