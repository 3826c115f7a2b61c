/*
 * Checks the conversion between QString and code page 1250 bytes, the guess of a byte string's
 * encoding, and the choice of an encoding that can hold a text. They meet in one round trip:
 * encodingToHold picks the encoding, encodeText writes it, and decodeText, which is not told the
 * choice, must give the same text back.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(CodePage, PolishLettersRoundTripThroughCp1250)
{
    const QString polish = QString::fromUtf8("ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ „€”");
    const QByteArray bytes = toCp1250(polish);
    // One byte for each QChar: in UTF-8 the Polish letters would take two bytes and the sizes
    // would differ.
    EXPECT_EQ(bytes.size(), polish.size());
    EXPECT_EQ(bytes.left(2), QByteArray("\xb9\xe6"));
    EXPECT_EQ(fromCp1250(bytes), polish);
    EXPECT_EQ(toCp1250(QString::fromUtf8("日")), QByteArray("?")) << "no such letter in 1250";
}

TEST(CodePage, DetectsUtf8AndFallsBackToCp1250)
{
    // Starts as the other encoding, so the Utf8 found below must have been set by decodeText.
    TextEncoding detected = TextEncoding::Cp1250;
    EXPECT_EQ(decodeText(QString::fromUtf8("łąka").toUtf8(), &detected), QString::fromUtf8("łąka"));
    EXPECT_EQ(detected, TextEncoding::Utf8);
    EXPECT_EQ(decodeText("\xEF\xBB\xBFplain", &detected), "plain");
    EXPECT_EQ(detected, TextEncoding::Utf8);
    // B3 can only continue a UTF-8 sequence, never begin one, so these bytes are not UTF-8 and are
    // read as ł and ą.
    EXPECT_EQ(decodeText("\xb3\xb9ka", &detected), QString::fromUtf8("łąka"));
    EXPECT_EQ(detected, TextEncoding::Cp1250);
    // ASCII has the same bytes in both encodings; the answer expected for it is Cp1250.
    EXPECT_EQ(decodeText("ascii", &detected), "ascii");
    EXPECT_EQ(detected, TextEncoding::Cp1250);
}

TEST(CodePage, TextsComeBackInTheEncodingChosenToHoldThem)
{
    // One mark is the file's; a second one is text.
    EXPECT_EQ(decodeText("\xEF\xBB\xBF\xEF\xBB\xBFx"), QString(QChar(0xFEFF)) + u'x');
    // "ď»ż" in code page 1250 is the bytes of a UTF-8 mark: written so, it would read back as
    // another text.
    const QString looksLikeUtf8 = QString::fromUtf8("ď»ż");
    EXPECT_EQ(encodingToHold(looksLikeUtf8, TextEncoding::Cp1250), TextEncoding::Utf8);
    EXPECT_EQ(encodingToHold(QString::fromUtf8("łąka"), TextEncoding::Cp1250), TextEncoding::Cp1250);
    EXPECT_EQ(encodingToHold(QString::fromUtf8("日"), TextEncoding::Cp1250), TextEncoding::Utf8);
    for (const QString& text : {looksLikeUtf8, QString::fromUtf8("łąka"), QString::fromUtf8("a日")})
        EXPECT_EQ(decodeText(encodeText(text, encodingToHold(text, TextEncoding::Cp1250))), text);
}
