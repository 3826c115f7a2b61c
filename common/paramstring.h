#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Parameter strings: items "key=value" or "key(sub)=value" joined by a separator (";" unless
// given), as in ";a=1;b=(c=2;d=3);k(x)=5". A value may be a parenthesised list and parentheses
// nest; inside them the separator does not end the outer value. A key matches only as a whole
// item name: after the separator, after "(" or at the start of the list, case-sensitively.
// Double quotes mean nothing here. A list built from nothing starts with the separator.

// The value of `key`, found at any depth; the sub part of "key(sub)=value" is dropped.
// `found` tells an absent key from an empty value.
QString GetParam(const QString& list, const QString& key, bool* found = nullptr);

// The full look-up. Without `anyDepth` only items outside parentheses match; a parenthesis
// that pairs with none encloses nothing, as the item holding it ends at the next separator.
// The value runs to the next separator at its depth or to the ")" that closes its group; a
// value whose parentheses do not balance is empty (and found). `sub` receives the item's sub
// part.
QString GetParamEx(const QString& list, const QString& key, const QString& separator, bool anyDepth,
                   bool* found = nullptr, QString* sub = nullptr);

// Sets key to value: the item found (at any depth) is rewritten in its place, otherwise
// separator + item is appended. With a sub part the item is "key(sub)=value".
void SetParam(QString& list, const QString& key, const QString& value);
void SetParamEx(QString& list, const QString& key, const QString& sub, const QString& value,
                const QString& separator);

// The same for the items outside parentheses only: an item of that name inside a group stays.
void SetParamTopLevel(QString& list, const QString& key, const QString& sub, const QString& value,
                      const QString& separator);
bool DeleteParamTopLevel(QString& list, const QString& key, const QString& separator);

// Removes the item found (at any depth) with one of the separators around it; a separator left
// at the start of the list goes too. False when the key is absent.
bool DeleteParam(QString& list, const QString& key);
bool DeleteParamEx(QString& list, const QString& key, const QString& separator);

// Splits one item at its first "=" outside parentheses: returns the name, fills the sub part
// (the text in the name's parentheses) and the value (up to the separator outside parentheses).
QString SplitParamItem(const QString& item, QString& sub, QString& value);
QString SplitParamItemEx(const QString& item, const QString& separator, QString& sub,
                         QString& value);

// Every ")" closes an earlier "(" and every "(" is closed: the text can stand as one value, or
// be a list whose items keep their places, whatever is set in it.
bool ParenthesesPair(const QString& s);

// Index of the first occurrence of `sub` in `s` outside parentheses, -1 when none. The depth at
// an index counts the character there, so a `sub` beginning with "(" is never found.
qsizetype PosTopLevel(const QString& sub, const QString& s);

// Split at the first `separator`; false, with left and right untouched, when there is none.
bool SplitAt(const QString& s, const QString& separator, QString& left, QString& right);
// The same at the first separator outside parentheses.
bool SplitAtTopLevel(const QString& s, const QString& separator, QString& left, QString& right);

// The items of a list, one per entry; with `topLevelOnly` separators inside parentheses do not
// split. An empty last item is dropped, so an empty text gives an empty list.
QStringList ParamsToStringList(const QString& s, const QString& separator, bool topLevelOnly);

// The items outside parentheses of one list, each found as GetParamEx(list, key, separator,
// false) finds it, without reading the list from its start for every key: where the items
// begin is gathered once, by the name before their "=" or "(". For many look-ups in a long
// list. Holds a copy of the list (shared, so cheap).
class TopLevelItems
{
public:
    TopLevelItems(const QString& list, const QString& separator);

    struct Item
    {
        bool found = false;
        qsizetype start = 0; // where the item begins in the list
        qsizetype end = 0;   // one past what it holds: what SetParamTopLevel rewrites
        QString value;       // empty when it does not balance
        QString sub;
    };
    Item find(const QString& key) const;
    // An item of that name begins outside groups, whether or not it reads as one: a sub part
    // that never closes reads as none, and hides the items of its name after it.
    bool named(const QString& key) const
    {
        return m_plain.contains(key) || m_withSub.contains(key);
    }

private:
    QString m_list;
    QString m_separator;
    QHash<QString, qsizetype> m_plain;   // the first "name=" of each name
    QHash<QString, qsizetype> m_withSub; // the first "name("
};
