#pragma once

#include <QString>

#include <optional>

namespace cadhost {

// What was typed into the command line and not read yet. A word ends at a blank (unless the
// prompt takes blanks) or at a line end; an empty word is Enter. A word that starts with a
// double quote runs to the closing quote, blanks included. A LISP expression starts with "("
// and runs to its closing parenthesis (strings and comments respected); "!" before a name or
// an expression gives its LISP value. Esc and Ctrl+C cancel wherever they come, inside quotes
// and LISP too; so does "^C" at the start of a word. Text without its end stays until more is typed, as on a CAD's command line.
class TypedInput
{
public:
    struct Piece
    {
        enum class Kind { Word, Lisp, Cancel };
        Kind kind = Kind::Word;
        QString text;
    };

    void append(const QString& text) { m_text += text; }
    void clear() { m_text.clear(); }
    bool isEmpty() const { return m_text.isEmpty(); }
    const QString& pending() const { return m_text; }

    std::optional<Piece> take(bool allowSpaces, bool lispAllowed);
    // A LISP expression that was begun and not closed, taken out (empty when there is none).
    QString takeUnfinishedLisp();

    // The end of the expression that starts at the text's first character (after its
    // closing parenthesis), -1 when it is not closed.
    static int lispExpressionEnd(const QString& text);

private:
    void consumeEnd(int at);

    QString m_text;
};

} // namespace cadhost
