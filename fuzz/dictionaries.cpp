// Dictionary files: any file loads or is refused without failing, and look-ups on what was
// loaded agree with each other.
#include "definitions/dictionaries.h"
#include "support/fuzzinput.h"

// The input becomes a file on disk, and every name a loaded dictionary lists is then looked up
// through the list itself.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    DictionaryList list;
    if (list.load(writeFile(QStringLiteral("dictionaries.csv"), bytesOf(data, size)))
        != DictionaryList::LoadResult::Loaded)
        return 0;
    for (const Dictionary& d : list.dictionaries()) {
        // The loop below indexes Values with a bound taken from Codes alone, so the lengths must
        // match first.
        check(d.Codes.size() == d.Values.size() && d.Values.size() == d.Descriptions.size());
        for (const QString& attribute : d.AttrNames.split(u';')) {
            // "a;;b" splits into "a", "" and "b"; the empty piece names no attribute.
            if (attribute.isEmpty())
                continue;
            // Any dictionary may answer, not necessarily d.
            check(list.FindDictionary(attribute) != nullptr);
            list.DictCodeList(attribute);
            list.DictHasExtendedEntries(attribute);
            // Results are dropped: for at most ten entries, the calls only have to return.
            for (qsizetype i = 0; i < std::min<qsizetype>(d.Codes.size(), 10); ++i) {
                list.DictCodeToValue(attribute, d.Codes[i]);
                list.DictValueToCode(attribute, d.Values[i]);
            }
        }
    }
    return 0;
}
