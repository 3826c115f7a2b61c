/*
 * Answers requests to draw by sending a sentence with the tool's Polish name to a status callback,
 * with nothing drawn. The tools share one helper, unavailable, whose 0 becomes the result of those
 * that return a number. AdoptCommandElement stands apart: it reports nothing and turns to the CAD
 * bridge.
 */
#include "mainwindow/unavailabletools.h"

#include "cadbridge/placement/lastelement.h"

// The callback must hold a function: it is called without a test, and an empty std::function would
// throw at the first tool started.
UnavailableDraftingTools::UnavailableDraftingTools(std::function<void(const QString&)> status)
    : m_status(std::move(status))
{
}

// Returns 0 so that a tool can report and give its result in one expression; the void tools drop
// it. DrawStairs, for example, passes "Schody", which takes the place of %1 in the sentence.
int UnavailableDraftingTools::unavailable(const QString& tool) const
{
    m_status(QStringLiteral("Narzędzie „%1” nie jest dostępne w tej wersji programu.").arg(tool));
    return 0;
}

// The call is made for what it does in the bridge; no result is used here.
void UnavailableDraftingTools::AdoptCommandElement()
{
    vkGetLastElementHandle(QString());
}

// The parameters are unnamed because the report depends on the tool alone: any mode or spacing
// gives the same sentence and the same 0.
int UnavailableDraftingTools::DrawSlope(int, double) { return unavailable(QStringLiteral("Skarpa")); }
int UnavailableDraftingTools::DrawLeader(int) { return unavailable(QStringLiteral("Odnośnik")); }
void UnavailableDraftingTools::OpenGridGenerator() { unavailable(QStringLiteral("Generator siatki")); }
// Both switch tools report under one name, so the status bar does not tell which was asked for;
// the two retaining wall hatches below share a name likewise.
int UnavailableDraftingTools::DrawRailwaySwitchRkn(double) { return unavailable(QStringLiteral("Rozjazd")); }
int UnavailableDraftingTools::DrawRailwaySwitchUkr(double) { return unavailable(QStringLiteral("Rozjazd")); }
int UnavailableDraftingTools::DrawStairs(int, double) { return unavailable(QStringLiteral("Schody")); }
int UnavailableDraftingTools::DrawRetainingWallHatch(int, double) { return unavailable(QStringLiteral("Mur oporowy")); }
int UnavailableDraftingTools::DrawRetainingWallHatch2(int, double) { return unavailable(QStringLiteral("Mur oporowy")); }
int UnavailableDraftingTools::OffsetElement(double, const QString&, bool, bool) { return unavailable(QStringLiteral("Odsunięcie")); }
void UnavailableDraftingTools::DrawMultiStoreyDescription(const QString&, const QString&, const QString&) { unavailable(QStringLiteral("Opis piętrowy")); }
void UnavailableDraftingTools::DescribeConduitElevation(const QStringList&) { unavailable(QStringLiteral("Opis przewodu")); }
int UnavailableDraftingTools::FillBetweenLines(double, const QString&, const QString&) { return unavailable(QStringLiteral("Wypełnienie między liniami")); }
int UnavailableDraftingTools::DrawFrontMeasures(const QString&, const QString&, int) { return unavailable(QStringLiteral("Miary czołowe")); }
int UnavailableDraftingTools::DrawOrthogonalMeasures(const QString&, const QString&, int, int, int, int, int) { return unavailable(QStringLiteral("Miary ortogonalne")); }
int UnavailableDraftingTools::SymbolsAlongLine(const QStringList&) { return unavailable(QStringLiteral("Symbole wzdłuż linii")); }
int UnavailableDraftingTools::OutlineFillWithSymbols(const QString&, const QString&, double, double) { return unavailable(QStringLiteral("Wypełnienie obrysu symbolami")); }
void UnavailableDraftingTools::DescribeConduitsFromAttributes(QChar) { unavailable(QStringLiteral("Opis przewodów")); }
void UnavailableDraftingTools::PlaceConduitDescription(QChar) { unavailable(QStringLiteral("Opis przewodu")); }
int UnavailableDraftingTools::DrawSymbolsAtPickedBreaks(const QString&, double, double) { return unavailable(QStringLiteral("Symbole na załamaniach")); }
int UnavailableDraftingTools::DrawSymbolsAtLineVertices(const QString&, double, double, const QString&) { return unavailable(QStringLiteral("Symbole na wierzchołkach")); }
void UnavailableDraftingTools::PlaceFromPointTables(int, int, int, bool, int) { unavailable(QStringLiteral("Kreślenie z tabeli współrzędnych")); }
void UnavailableDraftingTools::PlaceElementDescription(const QString&, const QString&, int, int) { unavailable(QStringLiteral("Opis elementu")); }
void UnavailableDraftingTools::PlaceTwoSymbols(const QString&, const QString&) { unavailable(QStringLiteral("Dwa symbole")); }
