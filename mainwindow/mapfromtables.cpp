/*
 * Draws a first map from the points of the ticked coordinate tables. One walk over the definitions
 * collects the entries of a CodeDefinitionMap; then, in batch mode, the ticked points are walked
 * once for each entry's code, and again for its K-1 page where the code has one. A definition is
 * activated when a pass meets its first point to draw, so definitions without points are not
 * activated at all. Line vertices gather in the Pass from point to point until flushLine draws
 * them. The abort request is asked for in the definition walk, between entries and during the
 * point walks.
 */
#include "mainwindow/mapfromtables.h"

#include "cadbridge/commands/batchabort.h"
#include "cadbridge/primitives/blocks.h"
#include "cadbridge/primitives/polylines.h"
#include "cadbridge/primitives/texts.h"
#include "cadbridge/state/batchmode.h"
#include "cadbridge/state/operationframe.h"
#include "common/dialogservice.h"
#include "common/language.h"
#include "common/numbers.h"
#include "common/smallmessage.h"
#include "definitions/catalogue.h"
#include "definitions/k1codelist.h"
#include "mainwindow/codedefinitionmap.h"
#include "mainwindow/velmarfrm.h"

#include <QSet>

namespace {

// Codes of the parts of one structure (the edges of a water course, of a building's outline):
// while one of them is drawn, a point of another of the first six does not break its lines.
const QSet<QString> kJoinedCodes = {QStringLiteral("WSQ"), QStringLiteral("WSG"), QStringLiteral("WSD"),
                                    QStringLiteral("823"), QStringLiteral("822"), QStringLiteral("824"),
                                    QStringLiteral("BUBZ03_01"), QStringLiteral("BUBZ02"),
                                    QStringLiteral("BUBZ01")};
// The BUBZ codes are only in the set above. A line of BUBZ02 goes on past a point of 823, but a
// BUBZ02 point between two points of 823 ends the line of 823.
const QSet<QString> kJoiningCodes = {QStringLiteral("WSQ"), QStringLiteral("WSG"), QStringLiteral("WSD"),
                                     QStringLiteral("823"), QStringLiteral("822"), QStringLiteral("824")};

// Height labels of these codes have one decimal.
bool oneDecimal(const QString& code)
{
    const QString upper = code.toUpper();
    return upper == u"801" || upper == u"WSP" || code == u"RTPW01";
}

// The stop file is looked for at every this many points of a table.
constexpr int kMapStopTestPoints = 20;

} // namespace

MapFromTables::MapFromTables(TVelmarFrm& frm)
    : m_frm(frm)
{
}

void MapFromTables::DrawMapFromTables()
{
    if (!m_frm.coordinateTables().Exists())
        return;
    if (m_frm.ShowMessageDlg(
            LangMsg(QStringLiteral("CoordMsgDrawMap"),
                    QStringLiteral("Operacja ta spowoduje automatyczne utworzenie mapy na podstawie "
                                   "zaznaczonych tabel współrzędnych. Czy chcesz kontynuować?")),
            MsgDlgType::Confirmation, mbOKCancel) != mrOk)
        return;
    const BatchAbort batch(QStringLiteral("Import współrzędnych"));
    const CadOperation link(CadOperation::Start::ConnectOnly);
    ShowSmallMessage(LangMsg(QStringLiteral("CoordMsgCodeList"), QStringLiteral("Tworzenie listy kodów, proszę czekać...")));
    CodeDefinitionMap map(m_frm.k1Codes());
    DefinitionTable& table = m_frm.definitionTable();
    // The cells are read from the active row, so the callback relies on the walk having made each
    // definition the active one.
    ForEachDefinition(m_frm.catalogue(), true, [&](bool& continueWalk) {
        continueWalk = !batch.StopRequested();
        if (continueWalk)
            map.BuildCodeDefinitionMap(table.ActiveCell(QStringLiteral("kod")),
                                       table.ActiveCell(QStringLiteral("typ")), table.state());
    });
    vkSetBatchMode(true);
    for (const TImpElm& entry : map.Entries()) {
        // The loop is left by break, not by return, so that batch mode is switched off and the
        // message hidden after a stop too.
        if (batch.StopRequested())
            break;
        drawEntry(entry, batch);
    }
    vkSetBatchMode(false);
    HideSmallMessage();
    // A run that drew nothing would otherwise look like one that did not start.
    if (!m_drewAny && !batch.StopRequested())
        m_frm.ShowMessageDlg(LangMsg(QStringLiteral("CoordMsgNoCodeMatched"),
                                     QStringLiteral("Nic nie narysowano: żaden kod punktów zaznaczonych tabel "
                                                    "współrzędnych nie odpowiada kodom definicji aktualnej "
                                                    "konfiguracji (kolumna \"kod\").")),
                             MsgDlgType::Information, mbOK);
}

void MapFromTables::drawEntry(const TImpElm& entry, const BatchAbort& batch)
{
    // Shared by both passes, so the page's pass does not activate again a definition that the
    // code's pass has already activated.
    bool activated = false;
    Pass pass;
    pass.current = entry.Code;
    drawPass(entry, pass, activated, batch);
    // The K-1 instruction also knows a numbered code by its page.
    double number = 0.0;
    const K1CodeList* k1 = m_frm.k1Codes();
    if (k1 && ReadsAsNumber(entry.Code, number) && number > 0) {
        const QString page = k1->K1CodeToPage(RoundedCode(number));
        if (!page.isEmpty()) {
            // A fresh Pass has no vertices and no previous code, so a line of the page never
            // continues a line of the code.
            Pass paged;
            paged.current = page;
            drawPass(entry, paged, activated, batch);
        }
    }
}

void MapFromTables::drawPass(const TImpElm& entry, Pass& pass, bool& activated, const BatchAbort& batch)
{
    const bool joined = kJoinedCodes.contains(pass.current.toUpper());
    m_frm.coordinateTables().ForEachTickedPoint(
        kMapStopTestPoints, [&] { return batch.StopRequested(); },
        [&](const TGeoPnt& point) {
            // For current WSQ, the points WSQ, WSG, WSQ leave previous at WSQ and the line goes
            // on; with WSQ, 801, WSQ previous becomes 801 and the last point starts a new line.
            if (point.Code != pass.current) {
                if (!(joined && kJoiningCodes.contains(point.Code.toUpper())))
                    pass.previous = point.Code;
                return;
            }
            // Tested before the activation, so a height definition whose points all lack a height
            // is neither activated nor counted as drawn.
            if (entry.Kind == TImpElm::HeightText && point.H == MissingValue)
                return;
            if (!activated) {
                DefinitionState& state = m_frm.definitionTable().state();
                // The path and depth must be in place before ActivateDefinition, which gets the
                // row at that depth. Mode 3 sets the symbology without drawing and holds for this
                // one call.
                state.SelectionPath = entry.Path;
                state.SelectionDepth = entry.Depth;
                state.ActivationMode = 3;
                m_frm.ActivateDefinition(entry.Path[std::size_t(entry.Depth)]);
                state.ActivationMode = 0;
                activated = true;
                m_drewAny = true;
                m_frm.raise();
                ShowSmallMessage(QStringLiteral("Kreślenie: ") +
                                 m_frm.definitionTable().ActiveCell(QStringLiteral("opis")));
            }
            drawPoint(entry, point, pass);
            pass.previous = point.Code;
        });
    // No later point would trigger the drawing of the last line, so it is flushed here, also when
    // the walk was stopped.
    flushLine(pass);
}

void MapFromTables::drawPoint(const TImpElm& entry, const TGeoPnt& point, Pass& pass)
{
    const DefinitionState& state = m_frm.definitionTable().state();
    const double z = point.H == MissingValue ? 0.0 : point.H;
    switch (entry.Kind) {
    case TImpElm::HeightText:
        vkDrawText(RoundFloatToStr(oneDecimal(pass.current) ? 1 : 2, point.H), point.X,
                   point.Y + state.ActiveTextHeight / 2, point.H);
        break;
    case TImpElm::Symbol:
        vkInsertBlock(m_frm.definitionTable().ActiveCell(QStringLiteral("nazwa symbolu")), point.X,
                      point.Y, z, state.GlobalRescale * state.SymbRescale * state.CellScale);
        break;
    case TImpElm::Line:
    case TImpElm::Spline:
        // On the first point previous is still empty, and flushing the empty buffer does nothing.
        if (pass.previous != pass.current)
            flushLine(pass);
        // At the 500th point the first 499 are drawn, then the buffer restarts with the 499th and
        // takes the 500th, so the two polylines share a vertex and leave no gap. The last vertex
        // is copied first because flushLine clears both vectors.
        if (int(pass.x.size()) >= LineBufferSize) {
            // The buffer is full: this much is drawn, and the line goes on from its last vertex.
            const double lastX = pass.x.back(), lastY = pass.y.back();
            flushLine(pass);
            pass.x.push_back(lastX);
            pass.y.push_back(lastY);
        }
        pass.x.push_back(point.X);
        pass.y.push_back(point.Y);
        break;
    case TImpElm::NumberText:
        vkDrawText(point.Number, point.X, point.Y + state.ActiveTextHeight, z);
        break;
    }
}

void MapFromTables::flushLine(Pass& pass)
{
    // One vertex makes no line, so a lone point between two breaks is dropped.
    if (pass.x.size() >= 2)
        vkDrawPolyline(pass.x, pass.y, int(pass.x.size()));
    pass.x.clear();
    pass.y.clear();
}
