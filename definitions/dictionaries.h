#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Attribute dictionaries: closed lists of the data models, where the drawing stores a short
// code and the user sees a readable value.
struct Dictionary
{
    QString Name;
    QString Note;      // read and kept
    QString AttrNames; // the attributes it serves, ";"-separated
    // One item per entry in each, of equal length.
    QStringList Codes;
    QStringList Values;
    QStringList Descriptions;
};

// The dictionaries of one "dictionaries.csv": tab-separated lines; "#" or an empty line is a
// comment; a line with a first field opens a dictionary (name, note, attribute names), a line
// without one adds an entry (fields 4, 5 and 6: code, value, description) to the last one.
// A dictionary that names no attribute is no dictionary.
class DictionaryList
{
public:
    enum class LoadResult {
        Loaded,
        Missing,      // no such file: the list is left as it was
        NoDictionary, // the file opens no dictionary: the list is emptied
        Unreadable,   // the file exists but cannot be read: the list is left as it was
    };

    LoadResult load(const QString& fileName);
    void clear() { m_dictionaries.clear(); }
    bool isEmpty() const { return m_dictionaries.empty(); }
    const std::vector<Dictionary>& dictionaries() const { return m_dictionaries; }

    // The first dictionary whose ";" + AttrNames + ";" holds ";" + attrName + ";"; null when
    // none or attrName is empty.
    const Dictionary* FindDictionary(const QString& attrName) const;
    // The value of the first entry with this code when not empty, else the code.
    QString DictCodeToValue(const QString& attrName, const QString& code) const;
    // The code of the first entry with this value (the value when that code is empty). A value
    // outside the list becomes "other: " + value when the dictionary has the code "other" and
    // the value is neither one of its codes nor already such a text; else the value itself.
    QString DictValueToCode(const QString& attrName, const QString& value) const;
    // The non-empty codes in file order joined by ","; empty without a dictionary.
    QString DictCodeList(const QString& attrName) const;
    // An entry with a description or with a nil reason as its code.
    bool DictHasExtendedEntries(const QString& attrName) const;

private:
    std::vector<Dictionary> m_dictionaries;
};

// "unknown", "inapplicable", "missing", "template" or "withheld".
bool IsNilReason(const QString& text);

// The program's dictionaries, loaded with the configuration and kept for the run.
DictionaryList& GlobalDictionaries();

// The look-ups on the program's dictionaries, as the attribute editor and the exchange call
// them. LoadDictionaries is true when dictionaries were loaded; when the file exists but cannot
// be read or holds no dictionary it is false and `error` (when given) receives the message for
// the user; it never throws.
bool LoadDictionaries(const QString& fileName, QString* error = nullptr);
void FreeDictionaries();
const Dictionary* FindDictionary(const QString& attrName);
QString DictCodeToValue(const QString& attrName, const QString& code);
QString DictValueToCode(const QString& attrName, const QString& value);
QString DictCodeList(const QString& attrName);
bool DictHasExtendedEntries(const QString& attrName);
