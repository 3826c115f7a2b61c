// Parameter strings: look-ups, edits and splits on any text end, in time linear in the text,
// and a value set, at any depth or outside groups, reads back and is there to delete. The index
// of a list's items outside groups finds every key as the single look-up does.
#include "common/paramstring.h"
#include "support/fuzzinput.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzzing::check;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = text.indexOf(QLatin1Char('\n'));
    const QString key = cut < 0 ? QStringLiteral("a") : text.left(cut);
    QString list = cut < 0 ? text : text.mid(cut + 1);

    bool found = false;
    QString sub;
    const QString topValue = GetParamEx(list, key, QStringLiteral(";"), false, &found, &sub);
    const TopLevelItems::Item item = TopLevelItems(list, QStringLiteral(";")).find(key);
    check(item.found == found && item.value == topValue && item.sub == sub);
    GetParamEx(list, key, QStringLiteral(";"), true, &found, &sub);
    ParamsToStringList(list, QStringLiteral(";"), true);
    PosTopLevel(key, list);

    QString value;
    SplitParamItem(list, sub, value);

    // A plain key set to a plain value reads back as that value, and is there to delete.
    const auto plain = [](const QString& s) {
        return !s.contains(QLatin1Char(';')) && !s.contains(QLatin1Char('=')) &&
               !s.contains(QLatin1Char('(')) && !s.contains(QLatin1Char(')'));
    };
    if (!key.isEmpty() && plain(key)) {
        QString top = list;
        SetParam(list, key, QStringLiteral("v"));
        check(GetParam(list, key, &found) == QStringLiteral("v") && found);
        check(DeleteParam(list, key));
        // What is set outside groups is found there, whatever groups the list leaves open.
        SetParamTopLevel(top, key, QString(), QStringLiteral("w"), QStringLiteral(";"));
        check(GetParamEx(top, key, QStringLiteral(";"), false, &found) == QStringLiteral("w") && found);
        check(DeleteParamTopLevel(top, key, QStringLiteral(";")));
    }
    return 0;
}
