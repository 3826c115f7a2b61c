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

// Files written by other programs may be UTF-8: a valid UTF-8 text with a BOM or with
// multi-byte sequences is read as such, anything else as code page 1250.
QString decodeText(const QByteArray& bytes, TextEncoding* detected = nullptr);
QByteArray encodeText(const QString& text, TextEncoding encoding);
// The encoding a file of the preferred one is written in so that the text survives: UTF-8
// (which the readers take) when code page 1250 has no place for one of its characters.
TextEncoding encodingToHold(const QString& text, TextEncoding preferred);

} // namespace platform
