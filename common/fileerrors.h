#pragma once

#include <QString>
#include <QXmlStreamReader>

#include <exception>

class QFileDevice;

// Why a file could not be opened, read or written, in the person's language. Qt and the C
// library say it in English ("Read-only file system"); the reason is recognised and told in
// Polish, and a reason not known here is told by the kind of the failure.
QString FileErrorText(const QFileDevice& file);
// The same for an error number of the C library.
QString SystemErrorText(int errorNumber);
// Why an XML file could not be read (the reader's own Polish text when it was given one).
QString XmlErrorText(const QXmlStreamReader& xml);
// The same for any reader of XML by the kind of its error and its own text.
QString XmlErrorText(QXmlStreamReader::Error error, const QString& errorString);
// What a failure inside a long run said: a lack of memory in Polish, our own texts as they are.
QString ExceptionText(const std::exception& error);
