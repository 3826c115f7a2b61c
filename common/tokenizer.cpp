/*
 * Splits a text in one pass over its characters, gathering a token until a separator closes it.
 * Lookup and counting tokenize from the start again on each call, so a loop over many tokens is
 * cheaper on the list itself.
 */
#include "common/tokenizer.h"

#include "common/bitwise.h"

namespace {

constexpr int kMaxIndex = 1000;

} // namespace

QStringList Tokenize(const QString& text, unsigned char options, int maxIndex)
{
    const bool blankIsText = IsBitSet(options, 0);
    const bool aboveBarSeparates = IsBitSet(options, 1);
    const bool keepEmpty = IsBitSet(options, 2);
    const bool quotesProtect = !IsBitSet(options, 3);

    QStringList tokens;
    if (maxIndex < 0)
        return tokens;
    QString current;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        const char16_t code = c.unicode();
        // Unless the option turns it off, an open quote protects everything up to the next quote
        // or the end. With the above-bar bit a letter such as "ą" (261) separates too.
        const bool separates = !(quoted && quotesProtect) &&
                               (code <= 30 || code == u'|' || (code == u' ' && !blankIsText) ||
                                (code > u'|' && aboveBarSeparates));
        if (!separates) {
            current += c;
            continue;
        }
        if (!current.isEmpty() || keepEmpty) {
            tokens << current;
            current.clear();
            // Checked after the append, so maxIndex 0 gives one token.
            if (tokens.size() > maxIndex)
                return tokens;
        }
    }
    if (!current.isEmpty())
        tokens << current;
    return tokens;
}

QString GetToken(const QString& text, unsigned char options, int index)
{
    const QStringList tokens = Tokenize(text, options, kMaxIndex);
    return index >= 1 && index <= tokens.size() ? tokens[index - 1] : QString();
}

int TokenCount(const QString& text, unsigned char options)
{
    return int(Tokenize(text, options, kMaxIndex).size());
}
