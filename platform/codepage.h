#pragma once

#include <QByteArray>
#include <QString>

// Texts exchanged with users' files and with the CAD are 8-bit, code page 1250.
namespace platform {

enum class TextEncoding { Cp1250, Utf8 };

QByteArray toCp1250(const QString& text);
// Whether every character of the text has a byte in code page 1250 (toCp1250 writes "?" for
// the others).
bool fitsCp1250(const QString& text);
QString fromCp1250(const QByteArray& bytes);
// The byte of a character in the code page; 0 for a character it lacks (and for U+0000).
char cp1250Byte(char16_t character);

// The code-page bytes with "\U+XXXX" for each character the code page lacks, as AutoCAD-family
// CADs keep such characters in their texts, drawings and files.
QByteArray toCp1250Escaped(const QString& text);
// Every "\U+XXXX" of a text becomes its character.
QString withUnicodeEscapesDecoded(const QString& text);

// Files written by other programs may be UTF-8: a valid UTF-8 text with a BOM or with
// multi-byte sequences is read as such, anything else as code page 1250.
QString decodeText(const QByteArray& bytes, TextEncoding* detected = nullptr);
// Files the program and the CAD hand each other are in the code page, as the CAD reads and
// writes them; only a BOM makes one UTF-8.
QString decodeMarkedText(const QByteArray& bytes);
// The bytes of a text file. In code page 1250, unless those bytes would pass as UTF-8 (and be
// read as other letters): then UTF-8 with a BOM, so that every file written reads back as it
// was.
QByteArray encodeText(const QString& text, TextEncoding encoding);
// The encoding a file of the preferred one is written in so that the text survives: UTF-8
// (which the readers take) when code page 1250 has no place for one of its characters, or when
// its code page bytes would read as UTF-8.
TextEncoding encodingToHold(const QString& text, TextEncoding preferred);

} // namespace platform
