#pragma once

#include <QString>
#include <QStringList>

// The one tokenizer of the program. By default the characters 0 to 30, "|" and the blank
// separate tokens and runs of separators give no empty tokens. A double quote toggles a quoted
// part and is dropped; inside quotes every character belongs to the token. Option bits:
enum TokenizeOption : unsigned char {
    TokBlankIsText = 1,       // the blank does not separate
    TokAboveBarSeparates = 2, // every character above "|" (code 124) separates
    TokKeepEmpty = 4,         // an empty token between two separators is kept
    TokQuotesDontProtect = 8, // quotes are still dropped but no longer protect separators
};

// Splits text into at most maxIndex + 1 tokens; the rest of the text is ignored. An empty last
// token is never counted.
QStringList Tokenize(const QString& text, unsigned char options, int maxIndex);

// Token number `index`, counted from 1, of at most 1001 tokens; empty when there is none.
QString GetToken(const QString& text, unsigned char options, int index);
int TokenCount(const QString& text, unsigned char options);
