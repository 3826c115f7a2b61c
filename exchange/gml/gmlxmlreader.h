#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringView>
#include <QXmlStreamReader>

#include <cstdint>
#include <optional>
#include <vector>

class QIODevice;

// An attribute of the element just read; its texts last until the next token.
struct GmlXmlAttribute
{
    QStringView qualifiedName() const { return m_qualifiedName; }
    QStringView name() const { return m_name; }
    QStringView prefix() const { return m_prefix; }
    QStringView namespaceUri() const { return m_namespaceUri; }
    QStringView value() const { return m_value; }

    QStringView m_qualifiedName;
    QStringView m_name;
    QStringView m_prefix;
    QStringView m_namespaceUri;
    QStringView m_value;
};

// The XML under a GML file, token by token as Qt's QXmlStreamReader gives it with namespace
// processing, in its terms, and refusing what it refuses and what xmllint refuses besides (so
// that every reader of the file sees one document); a DOCTYPE is refused (GML files and the
// answers of web services carry none). It reads the device in chunks and holds little more of
// it than the token it reads. Names and texts are views that last until the next token.
class GmlXmlReader
{
public:
    using TokenType = QXmlStreamReader::TokenType;
    using Error = QXmlStreamReader::Error;
    // Bytes read from the device at a time: as Qt's reader reads, so that a file broken in its
    // encoding keeps as much of it as before.
    static constexpr qsizetype kChunkSize = 8192;

    explicit GmlXmlReader(QIODevice& device, qsizetype chunkSize = kChunkSize);
    ~GmlXmlReader();
    GmlXmlReader(const GmlXmlReader&) = delete;
    GmlXmlReader& operator=(const GmlXmlReader&) = delete;

    TokenType readNext();
    bool atEnd() const { return m_token == QXmlStreamReader::EndDocument || m_error != QXmlStreamReader::NoError; }
    bool isStartElement() const { return m_token == QXmlStreamReader::StartElement; }

    // Of a StartElement or EndElement.
    QStringView name() const { return m_name; }
    QStringView prefix() const { return m_prefix; }
    QStringView qualifiedName() const { return m_qualifiedName; }
    QStringView namespaceUri() const { return m_namespaceUri; }
    const std::vector<GmlXmlAttribute>& attributes() const { return m_attributes; }

    // Of Characters (entities and references resolved, CDATA as it stands) and of a Comment.
    QStringView text() const { return m_text; }
    // Characters of blanks, tabs and line ends alone, none of them from a reference.
    bool isWhitespace() const { return m_whitespace; }
    bool isCDATA() const { return m_cdata; }

    bool hasError() const { return m_error != QXmlStreamReader::NoError; }
    Error error() const { return m_error; }
    QString errorString() const { return m_errorString; }
    // Stops the reading with the caller's own reason (a CustomError).
    void raiseError(const QString& message);
    // The line the reading stands on, from 1: after the last token, or where it broke off.
    qint64 lineNumber() const;

private:
    // Unknown: a reference to an entity not declared, no error raised yet.
    enum class Step { Token, More, Failed, Unknown };
    struct Declaration
    {
        QString prefix;
        QString uri;
    };
    struct Open
    {
        std::size_t nameStart; // in m_openNames
        qsizetype size;
        qsizetype prefixSize; // -1 without a prefix
        std::size_t declarations; // how many of m_declarations stand outside the element
        QStringView namespaceUri;
    };
    struct RawAttribute
    {
        const char16_t* name;
        qsizetype size;
        qsizetype colon; // -1 without a prefix
        const char16_t* value;
        qsizetype valueSize;
        int scratch; // the value's text in m_values, -1 when it stands in the buffer
    };

    Step step();
    Step prolog(const char16_t* p);
    Step content(const char16_t* p);
    Step epilog(const char16_t* p);
    Step markup(const char16_t* p, bool inRoot);
    Step xmlDeclaration(const char16_t* p);
    Step startTag(const char16_t* p);
    Step endTag(const char16_t* p);
    Step characters(const char16_t* p);
    Step cdata(const char16_t* p);
    Step comment(const char16_t* p);
    Step processingInstruction(const char16_t* p);
    // Refuses the DOCTYPE that starts at p.
    Step doctype(const char16_t* p);
    Step attributeValue(const char16_t*& p, RawAttribute& attribute);
    // A reference after "&", appended to out; Failed, More or Unknown as the step would end.
    Step reference(const char16_t*& p, QString& out);
    bool bindNamespaces(const char16_t* at);
    // The names of the innermost open element as the EndElement's; it leaves at the next token.
    void endInnermost();
    void popElement();

    // More of the file in the buffer; false at its end or when it cannot be decoded.
    bool fill();
    bool chooseDecoder();
    bool agreesWithDetected(QStringView declared) const;
    // False, and nothing appended, when the bytes cannot be decoded.
    bool appendDecoded(QByteArrayView bytes);
    Step fail(const char16_t* at, const char* message);
    Step failPremature();
    // More of the file is needed, or it ended before the token did.
    Step more();
    const char16_t* end() const { return m_buffer.data() + m_end; }
    // The first character from p on that is no blank, end() when none is.
    const char16_t* afterBlanks(const char16_t* p) const;
    Step token(TokenType type, const char16_t* after);
    qsizetype offset(const char16_t* p) const { return p - m_buffer.data(); }

    QIODevice& m_device;
    const qsizetype m_chunkSize;
    QByteArray m_raw;
    QStringDecoder m_decoder;
    QByteArrayView m_undefinedBytes; // of the declared encoding, which no document holds
    // The encoding the first bytes told (a byte order mark, UTF-16 or UTF-32), if they did.
    std::optional<QStringConverter::Encoding> m_detected;
    bool m_decoderChosen = false;
    bool m_eof = false;
    bool m_undecodable = false; // the chunk after the buffer cannot be decoded
    bool m_lastWasCr = false;
    bool m_started = false;

    // Decoded text, line ends already as LF; [m_pos, m_end) not yet read.
    std::vector<char16_t> m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    // Lines ended in the text dropped from the buffer and up to m_lineMark.
    qint64 m_lines = 0;
    qsizetype m_lineMark = 0;
    qsizetype m_errorPos = -1;

    enum class Where { Prolog, Content, Epilog, Done };
    Where m_where = Where::Prolog;
    bool m_pendingEnd = false; // an empty element's EndElement comes next
    bool m_popPending = false; // the element just ended leaves its scope at the next token

    TokenType m_token = QXmlStreamReader::NoToken;
    Error m_error = QXmlStreamReader::NoError;
    QString m_errorString;

    QStringView m_name;
    QStringView m_prefix;
    QStringView m_qualifiedName;
    QStringView m_namespaceUri;
    QStringView m_text;
    bool m_whitespace = false;
    bool m_cdata = false;
    std::vector<GmlXmlAttribute> m_attributes;
    std::vector<RawAttribute> m_raws;
    std::vector<QString> m_values;
    int m_valuesUsed = 0;
    // Of a tag of many attributes: a table of their places by a hash of their names.
    std::vector<std::uint64_t> m_attributeSlots;
    // The prefixes a tag declares, sorted to find one declared twice.
    std::vector<QStringView> m_declared;
    QString m_textScratch;

    std::vector<char16_t> m_openNames;
    std::vector<Open> m_open;
    std::vector<Declaration> m_declarations;
};
