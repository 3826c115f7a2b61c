// Language files: any file gives a message text for any key without failing.
#include "common/language.h"
#include "support/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    const QString path = writeFile(QStringLiteral("lang.ini"), bytesOf(data, size));
    TLanguage language;
    language.LanguageFile = path;
    const QString text = textOf(data, size);
    const QString key = text.section(u'=', 0, 0).section(u'\n', -1).trimmed();
    language.TranslateUserMessage2(key.isEmpty() ? QStringLiteral("Msg") : key,
                                   QStringLiteral("domyślny"));
    language.TranslateUserMessage2(QStringLiteral("WaitFrmMsg1"), QStringLiteral("Czekam"));
    language.Translate();
    return 0;
}
