/*
 * Reads a tab-separated file into a list of dictionaries and translates attribute codes to values
 * and back. A translation first finds the dictionary by attribute name, then uses the same
 * position in its code and value lists; without a dictionary for the name, the text comes back
 * unchanged. The free functions at the end work on one shared list. A pointer from FindDictionary
 * refers into that list, so it must not be kept across a load or a clear.
 */
#include "definitions/dictionaries.h"

#include "common/language.h"
#include "platform/codepage.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString OtherCode = QStringLiteral("other");
const QString OtherPrefix = QStringLiteral("other: ");

// The fields of one line: "a\t\tb" is three fields, a trailing tab adds none.
QStringList splitFields(const QString& line)
{
    QStringList fields = line.split(u'\t');
    // One field remains even for a line that is a single tab, so load may call front() on the
    // result.
    if (fields.size() > 1 && fields.back().isEmpty())
        fields.removeLast();
    return fields;
}

QString field(const QStringList& fields, int index)
{
    return index < fields.size() ? fields[index] : QString();
}

} // namespace

DictionaryList::LoadResult DictionaryList::load(const QString& fileName)
{
    QFile file(fileName);
    // Tested apart from opening so that Missing can be told from Unreadable.
    if (!QFileInfo::exists(fileName))
        return LoadResult::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return LoadResult::Unreadable;
    const QString text = platform::decodeText(file.readAll());
    // readAll returns what it got before an error, so a broken read is caught here, before the
    // present list is touched.
    if (file.error() != QFileDevice::NoError)
        return LoadResult::Unreadable;

    std::vector<Dictionary> loaded;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = splitFields(line);
        // A first field with text opens a dictionary; an empty one makes the line an entry of the
        // last one opened, with its code in field 3. Three tabs, "1", a tab and "wood" give code
        // 1, value wood and an empty description. Entries ahead of the first dictionary are
        // dropped.
        if (!fields.front().isEmpty()) {
            loaded.push_back({fields[0], field(fields, 1), field(fields, 2), {}, {}, {}});
        } else if (!loaded.empty()) {
            Dictionary& dictionary = loaded.back();
            // The three lists grow together, empty fields included, so that one index names the
            // same entry in each.
            dictionary.Codes.append(field(fields, 3));
            dictionary.Values.append(field(fields, 4));
            dictionary.Descriptions.append(field(fields, 5));
        }
    }
    // A "dictionary" that serves no attribute is a line of something else (a comma-separated
    // or binary file gives only such lines); no look-up can ever find it.
    std::erase_if(loaded, [](const Dictionary& d) { return d.AttrNames.trimmed().isEmpty(); });
    // NoDictionary therefore leaves an empty list, while Missing and Unreadable keep the former
    // one.
    m_dictionaries = std::move(loaded);
    return m_dictionaries.empty() ? LoadResult::NoDictionary : LoadResult::Loaded;
}

const Dictionary* DictionaryList::FindDictionary(const QString& attrName) const
{
    // An empty name would match behind a trailing separator, as in "A;".
    if (attrName.isEmpty())
        return nullptr;
    // The name whole among the dictionary's names, which ";" separates.
    for (const Dictionary& dictionary : m_dictionaries) {
        const QStringView names(dictionary.AttrNames);
        // For KOD in "KODY;KOD" the match at 0 is followed by Y and rejected; the one at 5 follows
        // the separator and ends the text, so it counts. Case matters, and the first dictionary
        // that fits wins.
        for (qsizetype at = names.indexOf(attrName); at >= 0; at = names.indexOf(attrName, at + 1)) {
            const qsizetype end = at + attrName.size();
            if ((at == 0 || names[at - 1] == u';') && (end == names.size() || names[end] == u';'))
                return &dictionary;
        }
    }
    return nullptr;
}

QString DictionaryList::DictCodeToValue(const QString& attrName, const QString& code) const
{
    if (const Dictionary* dictionary = FindDictionary(attrName)) {
        const qsizetype i = dictionary->Codes.indexOf(code);
        // An empty value counts as no translation, and of duplicate codes the first decides.
        if (i >= 0 && !dictionary->Values[i].isEmpty())
            return dictionary->Values[i];
    }
    return code;
}

QString DictionaryList::DictValueToCode(const QString& attrName, const QString& value) const
{
    const Dictionary* dictionary = FindDictionary(attrName);
    if (!dictionary)
        return value;
    const qsizetype i = dictionary->Values.indexOf(value);
    if (i >= 0)
        return dictionary->Codes[i].isEmpty() ? value : dictionary->Codes[i];
    // With codes "1" and "other", an unknown "abc" becomes "other: abc". "1" stays because it is a
    // code already, and "other: abc" stays because it has the prefix, so translating a result
    // again adds no second one.
    if (!dictionary->Codes.contains(value) && dictionary->Codes.contains(OtherCode) &&
        !value.startsWith(OtherPrefix))
        return OtherPrefix + value;
    return value;
}

QString DictionaryList::DictCodeList(const QString& attrName) const
{
    const Dictionary* dictionary = FindDictionary(attrName);
    if (!dictionary)
        return QString();
    QStringList codes;
    for (const QString& code : dictionary->Codes) {
        // Codes "1", "" and "2" give "1,2", without a blank item between the commas.
        if (!code.isEmpty())
            codes.append(code);
    }
    return codes.join(u',');
}

bool DictionaryList::DictHasExtendedEntries(const QString& attrName) const
{
    const Dictionary* dictionary = FindDictionary(attrName);
    if (!dictionary)
        return false;
    for (qsizetype i = 0; i < dictionary->Codes.size(); ++i) {
        // One entry is enough: either it has a description, or its code is a nil reason even
        // without one.
        if (!dictionary->Descriptions[i].isEmpty() || IsNilReason(dictionary->Codes[i]))
            return true;
    }
    return false;
}

bool IsNilReason(const QString& text)
{
    static const QStringList reasons = {QStringLiteral("unknown"), QStringLiteral("inapplicable"),
                                        QStringLiteral("missing"), QStringLiteral("template"),
                                        QStringLiteral("withheld")};
    // Whole words in exact case: "Missing" is not a nil reason here, and neither is "other".
    return reasons.contains(text);
}

DictionaryList& GlobalDictionaries()
{
    // Built at the first call, so its use does not depend on the order in which other static
    // objects are initialized.
    static DictionaryList list;
    return list;
}

bool LoadDictionaries(const QString& fileName, QString* error)
{
    const DictionaryList::LoadResult result = GlobalDictionaries().load(fileName);
    // A missing file returns false as well but leaves the error text as it was, so a caller has to
    // look at both.
    if (result == DictionaryList::LoadResult::Unreadable && error) {
        *error = LangMsg(QStringLiteral("DictMsgUnreadable"),
                         QStringLiteral("Nie można odczytać pliku słowników %1."))
                     .arg(fileName);
    } else if (result == DictionaryList::LoadResult::NoDictionary && error) {
        *error = LangMsg(QStringLiteral("DictMsgNoDictionary"),
                         QStringLiteral("Plik słowników %1 nie zawiera żadnego słownika."))
                     .arg(fileName);
    }
    return result == DictionaryList::LoadResult::Loaded;
}

void FreeDictionaries()
{
    GlobalDictionaries().clear();
}

const Dictionary* FindDictionary(const QString& attrName)
{
    return GlobalDictionaries().FindDictionary(attrName);
}

QString DictCodeToValue(const QString& attrName, const QString& code)
{
    return GlobalDictionaries().DictCodeToValue(attrName, code);
}

QString DictValueToCode(const QString& attrName, const QString& value)
{
    return GlobalDictionaries().DictValueToCode(attrName, value);
}

QString DictCodeList(const QString& attrName)
{
    return GlobalDictionaries().DictCodeList(attrName);
}

bool DictHasExtendedEntries(const QString& attrName)
{
    return GlobalDictionaries().DictHasExtendedEntries(attrName);
}
