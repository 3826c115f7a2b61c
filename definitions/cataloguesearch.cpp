/*
 * Searches by really choosing one object after another, because the caption and code texts it
 * compares are rebuilt for the object whose elements are listed. The text is first turned into
 * needles; run then walks categories and objects and leaves the matching one chosen. Search wraps
 * this walk: it notes the selection as a key, switches off automatic choosing, and replays the key
 * on failure. Options and activation mode are shared with the catalogue, so Search resets them
 * before it returns.
 */
#include "definitions/cataloguesearch.h"

#include "common/numbers.h"
#include "common/textchars.h"
#include "definitions/catalogue.h"
#include "definitions/definitiontable.h"
#include "definitions/k1codelist.h"
#include "definitions/definitionoptions.h"
#include "definitions/definitionstate.h"

namespace {

// An empty text occurs nowhere, so that a look-up that found nothing matches nothing.
bool occurs(const QString& needle, const QString& text)
{
    return !needle.isEmpty() && text.contains(needle);
}

} // namespace

CatalogueSearch::CatalogueSearch(Catalogue& catalogue)
    : m_catalogue(catalogue)
{
}

CatalogueSearch::Needles CatalogueSearch::needlesOf(const QString& text) const
{
    Needles needles;
    needles.q = UpperCasePL(text);
    if (m_k1) {
        needles.c = m_k1->K1PageToCode(needles.q);
        needles.p = IsNumber(needles.q) ? m_k1->K1CodeToPage(StrToIntTolerant(needles.q))
                                        : QString();
    } else {
        // Without a code list p equals the text and c stays empty, which occurs() treats as no
        // match.
        needles.p = needles.q;
    }
    return needles;
}

bool CatalogueSearch::matches(const Needles& needles) const
{
    // Each listed code follows a comma in this text, so ",12" finds codes that begin with 12,
    // while "12" also finds 112.
    const QString codes = UpperCasePL(m_catalogue.elementCodeList());
    if (occurs(needles.p, codes) || occurs(needles.c, codes))
        return true;
    if (occurs(needles.q, UpperCasePL(m_catalogue.elementCaptionList())))
        return true;
    const int object = m_catalogue.objectIndex();
    return object >= 0 && object < m_catalogue.objects().size() &&
           occurs(needles.q, UpperCasePL(m_catalogue.objects()[object].caption));
}

// Stops at the first object that matches, which stays chosen.
bool CatalogueSearch::run(const Needles& needles, int firstCategory, int firstObject)
{
    DefinitionState& state = m_catalogue.table().state();
    for (int c = firstCategory; c < m_catalogue.categories().size(); ++c) {
        // When the search goes on inside the current category, its object list is kept and the
        // walk starts at firstObject. Choosing the category again would rebuild the list and
        // select object 0.
        const bool continuing = c == firstCategory && c == m_catalogue.categoryIndex() && firstObject > 0;
        if (!continuing) {
            state.ActivationMode = 4;
            m_catalogue.chooseCategory(c);
        }
        for (int o = continuing ? firstObject : 0; o < m_catalogue.objects().size(); ++o) {
            state.ActivationMode = 4;
            m_catalogue.chooseObject(o);
            if (matches(needles))
                return true;
        }
    }
    return false;
}

CatalogueSearch::Result CatalogueSearch::Search(const QString& text)
{
    DefinitionOptions& options = m_catalogue.options();
    DefinitionState& state = m_catalogue.table().state();
    const Needles needles = needlesOf(text);
    const QString key = m_catalogue.SelectionPathKey();
    const bool autoFirst = options.AutoFirstElm();
    options.SetAutoFirstElm(false);
    options.SetDrawingTabVisible(false);

    Result result;
    if (m_newSearch) {
        result.found = run(needles, 0, 0);
        if (!result.found)
            result.status = QStringLiteral("Nie znaleziono elementu");
    } else {
        result.found = run(needles, std::max(0, m_catalogue.categoryIndex()),
                           m_catalogue.objectIndex() + 1);
        if (!result.found) {
            // Starting from 0 also covers the objects up to and including the one the search began
            // at.
            result.found = run(needles, 0, 0);
            result.status = QStringLiteral("Zakończono wyszukiwanie");
        }
    }
    if (result.found) {
        // Cleared by a match alone, so a new search that fails is again a new one next time.
        m_newSearch = false;
        if (!m_recent.contains(text))
            m_recent.append(text);
    } else {
        // Chosen again in mode 4, so that a category or object without children is not drawn.
        state.ActivationMode = 4;
        m_catalogue.RestoreSelectionPath(key);
    }
    options.SetAutoFirstElm(autoFirst);
    options.SetDrawingTabVisible(true);
    state.ActivationMode = 0;
    return result;
}
