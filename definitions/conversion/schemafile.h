#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// Import schema files (".sim"): a header comment and "BAZA_DEFINICJI=<definitions file>", then
// for every recorded operation an empty line, a comment, "dst:<target path>" and
// "src:<source description>". Lines are ended by CR LF; the file is in code page 1250 (UTF-8
// is read too).

inline const QString kSchemaFileFilter = QStringLiteral("Schemat importu (*.sim)|*.sim");

struct SchemaLine
{
    enum class Kind { Base, Target, Source };
    Kind kind = Kind::Source;
    QString text;   // what follows the key, as it stands
    int number = 0; // line of the file, from 1
};

// The lines a schema run acts on, in order: empty lines, comments (";" first) and lines of no
// known form are left out; a key counts only at the start of a line, in its own case, and
// only with something after it ("BAZA_DEFINICJI=" alone is no base line).
QList<SchemaLine> ParseSchemaText(const QString& text);

struct SchemaFile
{
    bool ok = false;
    QString message; // why it could not be read, for the user
    QList<SchemaLine> lines;
};
SchemaFile ReadSchemaFile(const QString& fileName);

// Appends one recorded operation; a new file starts with the header naming the definitions
// file. The file is written whole and replaced at once, in the encoding it was read in.
// False when it could not be read or written.
bool AppendSchemaBlock(const QString& fileName, const QString& definitionsFile,
                       const QDateTime& moment, const QString& designFile,
                       const QString& target, const QString& source);
