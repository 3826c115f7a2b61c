// The placeholders of a frame's texts filled in for a sheet: the built-in values, the
// constants of the project and of the sheet, and the texts that are not drawn.

#include "tools/frames/frametexts.h"

#include <gtest/gtest.h>

namespace {

// Checks how text templates become the words drawn for a sheet. FrameTextConstants merges the
// project's list with the sheet's semicolon string, FillFramePlaceholders puts those constants and
// the sheet's own values into a text, and FrameTextIsDrawn judges the filled result. The order
// matters, since a constant's value can itself decide that a text is left out.
FrameSheetText sheet7125()
{
    FrameSheetText sheet;
    sheet.scale = 500;
    // The odd fractions test rounding to two decimals with trailing zeros dropped: 5547250.004
    // prints as 5547250, and 7530800 + 400.126 as 7531200.13.
    sheet.X0 = 5'547'250.004;
    sheet.Y0 = 7'530'800;
    sheet.H = 250;
    sheet.W = 400.126;
    sheet.designation = QStringLiteral("7.125.24.15.3.2");
    sheet.systemName = QStringLiteral("2000");
    sheet.today = QDate(2026, 3, 9);
    return sheet;
}

TEST(FrameTexts, FillsEveryPlaceholderInOnePass)
{
    const auto constants = FrameTextConstants(
        {"firma=Geo", "firma1=\"Biuro | Pomiarów\"", "SKALA2=druga", "bez znaku równości",
         "=pusta nazwa", "kierownik=", "wstaw=$SKALA"},
        "firma=inna;obiekt=Droga nr 7;usun=$del");
    const struct
    {
        const char* text;
        const char* filled;
    } cases[] = {
        {"Skala 1:$SKALA", "Skala 1:500"},
        {"$LDX $PDX $LGX $PGX", "5547250 5547250 5547500 5547500"},
        {"$LDY $LGY $PDY $PGY", "7530800 7530800 7531200.13 7531200.13"},
        {"Godło: $NRSEKCJI ($UKŁAD)", "Godło: 7.125.24.15.3.2 (2000)"},
        {"$DATA, $MCS $ROK ($MC)", "09.03.2026, marzec 2026 (03)"},
        // The longest name wins, and what was put in is not read again.
        {"$firma1 / $firma / $SKALA2 / $SKALA", "Biuro | Pomiarów / Geo / druga / 500"},
        {"$wstaw", "$SKALA"},
        {"[$kierownik] $obiekt", "[] Droga nr 7"},
        {"$nieznana $ 100$", "$nieznana $ 100$"},
        {"$NAZWA.", "."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FillFramePlaceholders(QString::fromUtf8(c.text), sheet7125(), constants),
                  QString::fromUtf8(c.filled));
    }
}

TEST(FrameTexts, ConstantsComeFromTheProjectBeforeTheSheet)
{
    // Only the first "=" splits an entry, so the value keeps its second one. Quotes go but the
    // spaces around name and value stay, and the empty piece between ";;" adds nothing.
    const auto constants = FrameTextConstants({"firma=Geo", " opis = \"a = b\" "}, "firma=inna;;nr=5");
    const QList<std::pair<QString, QString>> expected{
        {"firma", "Geo"}, {" opis ", " a = b "}, {"nr", "5"}};
    EXPECT_EQ(constants, expected);
}

TEST(FrameTexts, ATextThatStillSaysDelIsNotDrawn)
{
    // $usun becomes "$del", which suppresses the text, while a plain "del" without the dollar sign
    // is drawn.
    const auto constants = FrameTextConstants({}, "usun=$del;zostaw=del");
    EXPECT_FALSE(FrameTextIsDrawn(FillFramePlaceholders("Opis $usun", sheet7125(), constants)));
    EXPECT_FALSE(FrameTextIsDrawn(FillFramePlaceholders("$del", sheet7125(), constants)));
    EXPECT_TRUE(FrameTextIsDrawn(FillFramePlaceholders("$zostaw", sheet7125(), constants)));
}

} // namespace
