#include "model/packedtext.h"

#include <gtest/gtest.h>

#include <random>
#include <type_traits>

namespace {

// The view holds the text: its UTF-8 bytes, or its UTF-16 units.
bool viewHolds(QAnyStringView view, const QString& text)
{
    return view.visit([&](auto units) {
        if constexpr (std::is_same_v<decltype(units), QStringView>)
            return units == QStringView(text);
        else if constexpr (std::is_same_v<decltype(units), QUtf8StringView>)
            return QByteArrayView(reinterpret_cast<const char*>(units.data()), units.size()) == text.toUtf8();
        else
            return false;
    });
}

QString units(std::initializer_list<char16_t> list)
{
    QString s;
    for (const char16_t u : list)
        s.append(QChar(u));
    return s;
}

// The text as a QString would answer each question asked of an entity's handle or attributes.
void expectReadsAs(const PackedText& packed, const QString& text)
{
    EXPECT_EQ(packed.toString(), text);
    EXPECT_EQ(QString(packed), text);
    EXPECT_EQ(packed.size(), text.size());
    EXPECT_EQ(packed.isEmpty(), text.isEmpty());
    EXPECT_TRUE(packed == text);
    EXPECT_TRUE(viewHolds(packed.view(), text));
    EXPECT_EQ(packed.toStdString(), text.toStdString());
}

} // namespace

TEST(PackedText, EveryTextComesBackAsItWas)
{
    // Around the seven bytes kept in the word, in one byte to four a character, and the texts
    // no UTF-8 can hold.
    const QString cases[] = {
        QString(),
        QStringLiteral("A"),
        QStringLiteral("1A2B3C4"),                        // seven bytes
        QStringLiteral("1A2B3C4D"),                       // eight
        QStringLiteral("żółw"),                           // seven bytes in four characters
        QStringLiteral("żółwi"),                          // eight
        QStringLiteral("€€"),                             // six bytes of two three-byte ones
        QStringLiteral("€€€"),                            // nine
        QStringLiteral("😀"),                             // a pair of surrogates, four bytes
        QStringLiteral("ab😀cd"),                         // eight
        QStringLiteral("KOD=K12;kod=K12;stan=N;opis=element 12345"),
        units({u'a', 0, u'b'}),                           // a NUL within
        units({0xD800}),                                  // a high surrogate alone
        units({u'x', 0xDC00, u'y'}),                      // a low one alone
        units({0xD83D, 0xDE00, 0xD83D}),                  // a pair, then half of one
        units({0xFEFF, 0}),                               // a byte order mark is a character
        units({0xFEFF, 0xFEFF, u'a', u'b', u'c', u'd', u'e'}),
        QString(100000, u'ą'),
    };
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        const PackedText packed(text);
        expectReadsAs(packed, text);

        const PackedText copy(packed);
        expectReadsAs(copy, text);
        EXPECT_TRUE(copy == packed);
        PackedText assigned = QStringLiteral("other text, longer than a word");
        assigned = copy;
        expectReadsAs(assigned, text);
        PackedText moved(std::move(assigned));
        expectReadsAs(moved, text);
    }
}

TEST(PackedText, RandomTextsComeBackAsTheyWere)
{
    std::mt19937 random(11);
    // Code units of every kind, surrogates halves among them, so that unpaired ones occur.
    const char16_t pool[] = {u'a', u'Z', u'0', u'=', u';', 0, 0x7F, 0x80, u'ł', 0x7FF, 0x800, u'€', 0xFFFD, 0xFFFF,
                             0xD800, 0xDBFF, 0xDC00, 0xDFFF};
    std::uniform_int_distribution<int> pick(0, int(std::size(pool)) - 1);
    std::uniform_int_distribution<int> length(0, 24);
    for (int round = 0; round < 5000; ++round) {
        QString text;
        for (int n = length(random); n > 0; --n)
            text.append(QChar(pool[pick(random)]));
        const PackedText packed(text);
        ASSERT_EQ(packed.toString(), text) << round;
        ASSERT_EQ(packed.size(), text.size()) << round;
        ASSERT_TRUE(packed == text) << round;
        ASSERT_TRUE(viewHolds(packed.view(), text)) << round;
    }
}

TEST(PackedText, ComparesAsItsText)
{
    const PackedText handle(QStringLiteral("1A2F"));
    EXPECT_TRUE(handle == u"1A2F");
    EXPECT_TRUE(handle == QLatin1String("1A2F"));
    EXPECT_TRUE(handle == "1A2F");
    EXPECT_FALSE(handle == u"1A2");
    EXPECT_FALSE(handle == u"1A2F0");
    EXPECT_TRUE(handle != QStringLiteral("1a2f"));
    EXPECT_TRUE(QStringLiteral("1A2F") == handle);

    // Texts of different lengths and forms are told apart, however they are kept.
    const QString lone = units({u'a', 0xD800});
    EXPECT_FALSE(PackedText(lone) == PackedText(QStringLiteral("a")));
    EXPECT_FALSE(PackedText(lone) == PackedText(QStringLiteral("a\uFFFD")));
    EXPECT_FALSE(PackedText(QStringLiteral("ab")) == PackedText(QStringLiteral("abcdefghij")));
    EXPECT_TRUE(PackedText(QStringLiteral("abcdefghij")) == PackedText(QStringLiteral("abcdefghij")));
    EXPECT_TRUE(PackedText() == PackedText(QString()));

    // Beyond ASCII and longer than sixteen bytes, where Qt's own comparison of UTF-8 with UTF-16
    // goes wrong.
    const QString longer = QStringLiteral("Ã") + QString(16, u'a');
    EXPECT_TRUE(PackedText(longer) == longer);
    EXPECT_FALSE(PackedText(longer) == longer + u'a');
    EXPECT_FALSE(PackedText(longer + u'a') == longer);
    EXPECT_TRUE(PackedText() == QString(""));
}

TEST(PackedText, AnswersQuestionsAsAQStringWould)
{
    const QString text = QStringLiteral("KOD=BUBD01;opis=Żółty dom;$geom");
    const PackedText packed(text);
    for (const char* needle : {"$geom", "KOD=BUBD", "opis", "BUBD01;o", "", "brak", "KOD=BUBD01;opis=Żółty dom;$geomX"})
        EXPECT_EQ(packed.contains(QLatin1String(needle)), text.contains(QLatin1String(needle))) << needle;
    EXPECT_TRUE(packed.contains(QStringLiteral("Żółty")));
    EXPECT_TRUE(packed.contains(u'Ż'));
    EXPECT_TRUE(packed.contains(QLatin1String("kod=bubd"), Qt::CaseInsensitive));
    EXPECT_TRUE(packed.startsWith(QLatin1String("KOD=")));
    EXPECT_TRUE(packed.endsWith(u"$geom"));
    EXPECT_EQ(PackedText(QStringLiteral("  AT  ")).trimmed(), QStringLiteral("AT"));
    bool ok = false;
    EXPECT_EQ(PackedText(QStringLiteral("1F")).toLongLong(&ok, 16), 31);
    EXPECT_TRUE(ok);
    EXPECT_EQ(PackedText(QStringLiteral("12345678901")).toULongLong(&ok), 12345678901ull);
}

TEST(PackedText, AppendsAndClears)
{
    PackedText attrs(QStringLiteral("KOD=A"));
    attrs += QStringLiteral(";LINK=1F");
    expectReadsAs(attrs, QStringLiteral("KOD=A;LINK=1F"));
    attrs += QString();
    expectReadsAs(attrs, QStringLiteral("KOD=A;LINK=1F"));
    attrs.clear();
    expectReadsAs(attrs, QString());
    attrs += QStringLiteral("ż");
    expectReadsAs(attrs, QStringLiteral("ż"));
}

TEST(PackedText, AnEditorPacksWhatWasChanged)
{
    PackedText attrs(QStringLiteral("KOD=A;stan=N"));
    {
        PackedTextEditor editor(attrs);
        EXPECT_EQ(*editor, QStringLiteral("KOD=A;stan=N"));
        editor->replace(QLatin1String("stan=N"), QStringLiteral("stan=Ż"));
        EXPECT_EQ(attrs, QStringLiteral("KOD=A;stan=N")); // until the editor ends
    }
    expectReadsAs(attrs, QStringLiteral("KOD=A;stan=Ż"));

    { // a change undone leaves the text as it was
        PackedTextEditor editor(attrs);
        editor->append(u'x');
        editor->chop(1);
    }
    expectReadsAs(attrs, QStringLiteral("KOD=A;stan=Ż"));

    // For one call in an expression.
    (*PackedTextEditor(attrs)).prepend(QLatin1String("LINK=2;"));
    expectReadsAs(attrs, QStringLiteral("LINK=2;KOD=A;stan=Ż"));
}
