// Language files: any file gives a message text for any key, and a text the program adds to
// the file reads back without changing what the file said before.
#include "common/language.h"
#include "support/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    const QString path = writeFile(QStringLiteral("lang.ini"), bytesOf(data, size));
    TLanguage language;
    language.LanguageFile = path;
    const QString text = textOf(data, size);
    QString key = text.section(u'=', 0, 0).section(u'\n', -1).trimmed();
    if (key.isEmpty())
        key = QStringLiteral("Msg");
    const QString before = language.TranslateUserMessage2(key, QStringLiteral("domyślny"));
    check(!before.isEmpty());
    language.TranslateUserMessage2(QStringLiteral("WaitFrmMsg1"), QStringLiteral("Czekam"));
    language.Translate();

    // A key the file lacks is written with its default, which then reads back as it was.
    language.CreateEmptyMessagesKeys = true;
    const QString added = QStringLiteral("FuzzAddedKey");
    const QString first =
        language.TranslateUserMessage2(added, QStringLiteral("PÓŁNOC 500\nlinia druga"));
    language.CreateEmptyMessagesKeys = false;
    check(language.TranslateUserMessage2(added, QStringLiteral("inny")) == first);
    check(language.TranslateUserMessage2(key, QStringLiteral("domyślny")) == before);
    return 0;
}
