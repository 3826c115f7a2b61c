// The GML rule cache: any file must read as a list of rules or as no cache, and a list written
// must read back the same. Input: a cache file; its lines are also taken as the fields of rules.
#include "exchange/shared/rulecache.h"
#include "fuzz/support/fuzzinput.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    const QString file = fuzzing::writeFile(QStringLiteral("input_ExpRules.tmp"), bytes);
    const QString copy = fuzzing::folder() + QStringLiteral("/copy_ExpRules.tmp");
    if (const auto read = LoadRules(file, QString())) {
        fuzzing::check(SaveRules(copy, *read));
        const auto again = LoadRules(copy, QString());
        fuzzing::check(again && *again == *read);
    }
    LoadRules(file, QStringLiteral(",GESUT,"));

    // Any texts as fields, line breaks and backslashes among them, come back unchanged.
    const QStringList fields = QString::fromUtf8(bytes).split(QLatin1Char('\t'));
    std::vector<GmlRule> rules;
    for (qsizetype i = 0; i + 7 < fields.size() && rules.size() < 64; i += 8)
        rules.push_back({fields[i], fields[i + 1], fields[i + 2], fields[i + 3], fields[i + 4],
                         fields[i + 5], fields[i + 6], fields[i + 7].size() % 2 == 1});
    fuzzing::check(SaveRules(copy, rules));
    const auto back = LoadRules(copy, QString());
    fuzzing::check(back && *back == rules);
    return 0;
}
