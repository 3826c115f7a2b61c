#pragma once

#include <QString>

// Upper case of the ASCII letters and of the nine Polish letters "ąćęłńóśźż"; no other
// character changes.
QString UpperCasePL(const QString& s);
QChar UpperCasePL(QChar c);

// The last character as a text, empty for an empty text.
QString LastChar(const QString& s);
void DeleteLastChar(QString& s);
