#pragma once

#include <QString>
#include <QStringList>

class Catalogue;
class K1CodeList;

// The search box of the catalogue. A new search (after the text changed, and at first) runs
// from the first category; a continued one from the object after the current one, and when it
// reaches the end it starts again from the beginning. An object matches when the search text
// occurs, without regard to case (Polish letters too), in its caption, in the caption of one
// of its elements, or in the full code of one of them. Every category and object it passes is
// chosen in activation mode 4, so nothing is drawn; the mode is 0 afterwards on every path.
class CatalogueSearch
{
public:
    explicit CatalogueSearch(Catalogue& catalogue);

    // In K-1 mode the text is also looked up in the K-1 code list, as a code and as a page,
    // and the code list of the elements is searched for those. Null outside K-1 mode.
    void setK1CodeList(const K1CodeList* codeList) { m_k1 = codeList; }

    // Typing in the box.
    void EditFindChange() { m_newSearch = true; }
    bool newSearch() const { return m_newSearch; }

    struct Result
    {
        bool found = false;
        QString status; // the status text to show; empty after a match
    };
    // The search button, or Enter in the box. Without a match a new search restores the
    // selection it found ("Nie znaleziono elementu"); a continued one starts again from the
    // beginning ("Zakończono wyszukiwanie").
    Result Search(const QString& text);

    // The box's drop-down list: every text that found something, once.
    const QStringList& recentTexts() const { return m_recent; }

private:
    struct Needles
    {
        QString q; // the text, upper-cased
        QString p; // sought in the codes: the text, or in K-1 mode its page
        QString c; // sought in the codes in K-1 mode: the code of the text read as a page
    };
    Needles needlesOf(const QString& text) const;
    bool run(const Needles& needles, int firstCategory, int firstObject);
    bool matches(const Needles& needles) const;

    Catalogue& m_catalogue;
    const K1CodeList* m_k1 = nullptr;
    bool m_newSearch = true;
    QStringList m_recent;
};
