// RTF pages of the technical instruction as the rich-text view shows them.

#include "mainwindow/rtftext.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

namespace {

// The character format of the first occurrence of the text.
QTextCharFormat formatOf(QTextDocument& document, const QString& text)
{
    const QTextCursor found = document.find(text);
    EXPECT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor at(&document);
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat();
}

TEST(RtfText, TheTextIsShownWithItsCharactersAndWithoutWhatIsNotText)
{
    struct Case
    {
        const char* rtf;
        const char* text;
    };
    const Case cases[] = {
        {"{\\rtf1 Ala ma kota}", "Ala ma kota"},
        // Code page 1250 by the document or by the font's character set; Unicode with its
        // stand-in skipped.
        {"{\\rtf1\\ansi\\ansicpg1250 Zaj\\'eac\\'b9ce}", "Zajęcące"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset238 Arial;}}\\f0 \\'9cwiat\\'b3o}", "światło"},
        {"{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80}", "café €"},
        {"{\\rtf1\\uc1 \\u379?\\u243?\\u322?w}", "Żółw"},
        {"{\\rtf1\\uc2 \\u8211\\'96\\'96x}", "–x"},
        // Paragraphs, lines, tabs and table cells.
        {"{\\rtf1 a\\par b\\line c\\tab d\\cell e\\row f}", "a\nb\u2028c\td\te\nf"},
        // Escaped braces and backslash, typographic symbols.
        {"{\\rtf1 \\{x\\}\\\\ \\emdash\\~\\ldblquote y\\rdblquote}", "{x}\\ \u2014\u00a0\u201cy\u201d"},
        // Tables of the header, destinations, pictures, binary data and hidden text are no text;
        // the result of a field is.
        {"{\\rtf1{\\fonttbl{\\f0 Times;}}{\\colortbl;\\red255\\green0\\blue0;}{\\stylesheet{\\s0 Normal;}}"
         "{\\info{\\title Tytu\\'b3}}{\\*\\generator Pisarz;}tekst}",
         "tekst"},
        {"{\\rtf1 a{\\pict\\pngblip 89504e47}b{\\*\\unknown c}d\\bin3 }}}e{\\v ukryte}f}", "abdef"},
        {"{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt strona}}}", "strona"},
        // Damaged files end where they end.
        {"{\\rtf1 koniec\\'4", "koniec"},
        {"{\\rtf1 a}}}}b", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        QTextDocument document;
        ASSERT_TRUE(ReadRtf(QByteArray(c.rtf), document));
        EXPECT_EQ(document.toRawText().replace(QChar::ParagraphSeparator, u'\n'), QString::fromUtf8(c.text));
    }
}

TEST(RtfText, TheFormatsOfTheTextAreKept)
{
    QTextDocument document;
    ASSERT_TRUE(ReadRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
                        "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                        "\\pard\\qc\\fs36 Tytu\\'b3\\par\\pard\\li720 "
                        "zwyk\\'b3y {\\b gruby} {\\i pochy\\'b3y} {\\ul podkre\\'9clony} {\\cf1 czerwony} "
                        "{\\f1 kod} {\\strike skre\\'9clony} x{\\super 2} \\b0 koniec\\par}",
                        document));
    EXPECT_EQ(document.firstBlock().blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_DOUBLE_EQ(formatOf(document, "Tytu").fontPointSize(), 18);
    EXPECT_DOUBLE_EQ(document.firstBlock().next().blockFormat().leftMargin(), 36);
    EXPECT_EQ(formatOf(document, "gruby").fontWeight(), QFont::Bold);
    EXPECT_NE(formatOf(document, "zwyk").fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatOf(document, "pochy").fontItalic());
    EXPECT_FALSE(formatOf(document, "gruby").fontItalic()) << "a group's format ends with it";
    EXPECT_TRUE(formatOf(document, "podkre").fontUnderline());
    EXPECT_EQ(formatOf(document, "czerwony").foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatOf(document, "kod").fontFamilies().toStringList(), QStringList{"Courier New"});
    EXPECT_TRUE(formatOf(document, "skre").fontStrikeOut());
    EXPECT_EQ(formatOf(document, "2").verticalAlignment(), QTextCharFormat::AlignSuperScript);
}

TEST(RtfText, BytesThatAreNoRtfAreRefused)
{
    QTextDocument document;
    document.setPlainText("stare");
    EXPECT_FALSE(ReadRtf("zwykły tekst", document));
    EXPECT_TRUE(document.isEmpty());
    EXPECT_FALSE(ReadRtf("", document));
}

} // namespace
