#pragma once

#include "model/textreadings.h"

#include <QAnyStringView>
#include <QString>

#include <cstdint>
#include <string>
#include <utility>

// A text that an entity holds as its own (its handle, its attribute string), in one word: as
// UTF-8, up to seven bytes in the word itself and a longer text in a block of just its size.
// A QString would take three words, a 16-byte header and two bytes a character, and a drawing
// holds a million of these.
//
// It reads as a QString: it converts to one, compares with one and answers the few questions
// asked of these members directly. A text that is no valid UTF-16 (an unpaired surrogate) is
// kept as UTF-16 so that it comes back unchanged. An empty text and a null one are alike.
class PackedText : public TextReadings<PackedText>
{
public:
    PackedText() = default;
    PackedText(QStringView text); // NOLINT: it stands for a QString member
    PackedText(const QString& text)
        : PackedText(QStringView(text))
    {
    }
    PackedText(QLatin1StringView text)
        : PackedText(QString(text))
    {
    }
    PackedText(const char* utf8)
        : PackedText(QString::fromUtf8(utf8))
    {
    }
    PackedText(const PackedText& other);
    PackedText(PackedText&& other) noexcept
        : m_word(std::exchange(other.m_word, 0))
    {
    }
    PackedText& operator=(const PackedText& other);
    PackedText& operator=(PackedText&& other) noexcept
    {
        std::swap(m_word, other.m_word);
        return *this;
    }
    ~PackedText();

    QString toString() const;
    operator QString() const { return toString(); }
    std::string toStdString() const;
    // The text where it lies, UTF-8 or UTF-16, valid while the text is not changed. Compare a
    // text by == here rather than by QAnyStringView: Qt 6.4 compares UTF-8 with UTF-16 wrongly
    // on longer texts beyond ASCII.
    QAnyStringView view() const;

    bool isEmpty() const { return m_word == 0; }
    // In UTF-16 units, as QString counts.
    qsizetype size() const;
    void clear() { *this = PackedText(); }

    PackedText& operator+=(QStringView tail);

    using TextReadings::contains;
    // ASCII texts are sought in the UTF-8 bytes, without making a QString.
    bool contains(QLatin1StringView ascii) const;

    friend bool operator==(const PackedText& a, const PackedText& b) { return a.equals(b); }
    friend bool operator==(const PackedText& a, QStringView b) { return a.equals(b); }
    friend bool operator==(const PackedText& a, const QString& b) { return a == QStringView(b); }
    friend bool operator==(const PackedText& a, QLatin1StringView b) { return a.toString() == b; }
    friend bool operator==(const PackedText& a, const char16_t* b) { return a == QStringView(b); }
    friend bool operator==(const PackedText& a, const char* b) { return a.toString() == QString::fromUtf8(b); }

private:
    bool equals(const PackedText& other) const;
    bool equals(QStringView other) const;
    // The UTF-8 bytes (or UTF-16 units) of a text held in a block.
    std::pair<const char*, std::uint32_t> bytes() const;
    bool inWord() const { return (m_word & 1u) != 0; }
    bool isUtf16() const;

    // 0: empty; low bit set: up to seven bytes of UTF-8 in the word, their count in bits 1-3 of
    // the lowest byte; else the address of a block (a 32-bit header and the bytes).
    std::uintptr_t m_word = 0;
};

// A packed text edited as a QString: unpacked when the editor is made, packed again when it
// ends, if it was changed.
class PackedTextEditor
{
public:
    explicit PackedTextEditor(PackedText& text)
        : m_packed(text)
        , m_text(text.toString())
        , m_unchanged(m_text)
    {
    }
    PackedTextEditor(const PackedTextEditor&) = delete;
    PackedTextEditor& operator=(const PackedTextEditor&) = delete;
    ~PackedTextEditor()
    {
        if (!m_text.isSharedWith(m_unchanged) && m_text != m_unchanged)
            m_packed = m_text;
    }

    QString& operator*() { return m_text; }
    QString* operator->() { return &m_text; }

private:
    PackedText& m_packed;
    QString m_text;
    const QString m_unchanged; // shares the text until it is changed
};
