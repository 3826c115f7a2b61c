#pragma once

#include <QByteArray>

class QTextDocument;

// Reads an RTF document into a text document, as much of it as a rich-text view shows:
// paragraphs, line breaks and tabs, their alignment and left indents, bold, italic, underlined,
// struck-out, raised and lowered text, font faces and sizes, text and background colours, the
// characters of the document's code page (1250 or 1252) and its Unicode escapes, and the
// results of fields. Pictures, embedded objects, table ruling (cells are separated by tabs),
// headers, footers, footnotes, comments, styles and hidden text are not shown. The document
// is cleared first; false when the bytes are no RTF (the document is then left empty).
bool ReadRtf(const QByteArray& rtf, QTextDocument& document);
