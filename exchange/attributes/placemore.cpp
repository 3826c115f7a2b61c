// "Kreśl kolejne": the selected element once more, at the vertices of a picked line, or at the
// points of a list taken from the clipboard, each with the window's attributes.

#include "exchange/attributes/atrybutyfrm.h"

#include "cadbridge/commands/batchabort.h"
#include "cadbridge/readback/picklinevertices.h"
#include "common/files.h"
#include "common/language.h"
#include "definitions/definitionstate.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPlainTextEdit>
#include <QSaveFile>

#include <vector>

namespace {

// Vertices of a picked line, and points of one clipboard list, placed at most.
constexpr int kMaxVertices = 1000;
constexpr int kMaxClipboardPoints = 10000;

// A missing height of a point list.
constexpr double kNoHeight = 1e20;

} // namespace

// Runs one placing session: eachPoint receives a function and calls it once for each point. Each
// call puts the point and its number into the shared definition state and then activates the
// selected definition, which reads its place from there.
template <class EachPoint>
void TAtrybutyFrm::placeAtPoints(EachPoint&& eachPoint)
{
    DefinitionState& state = m_host.definitionState();
    struct Restore
    {
        TAtrybutyFrm& frm;
        DefinitionState& state;
        bool wasVisible;
        ~Restore()
        {
            // Done in a destructor so that the mode and number are reset and the window comes back
            // even if eachPoint throws.
            state.ActivationMode = 0;
            state.PlacementPointNumber.clear();
            if (wasVisible)
                frm.show();
        }
    } restore{*this, state, isVisible()};
    // Hidden only after the guard has noted the visibility, so a window that was already hidden is
    // not shown at the end.
    hide();
    state.ActivationMode = 6;
    state.PlacementPointNumber.clear();
    eachPoint([&](double x, double y, double z, const QString& number) {
        state.PlacementPoint = {x, y, z};
        state.PlacementPointNumber = number;
        m_host.ActivateSelectedDefinition();
    });
}

void TAtrybutyFrm::ButtonPlaceMoreClick()
{
    if (MenuItemCloseAfterAttrUpdate->isChecked())
        hide();
    m_host.PlaceMore();
}

void TAtrybutyFrm::Krelkolejnenawerteksachpolilinii1Click()
{
    std::vector<double> x(kMaxVertices);
    std::vector<double> y(kMaxVertices);
    std::vector<double> z(kMaxVertices);
    int count = 0;
    // A failed pick or a line without vertices returns before the window is hidden or the state is
    // touched.
    if (vkPickLineVertices(QStringLiteral("Wskaż linię:"), x, y, z, count) != 1 || count < 1)
        return;
    placeAtPoints([&](const auto& place) {
        // Only the first count entries are filled; the vectors keep their full size. Vertices
        // carry no number, hence the empty string.
        for (int i = 0; i < count; ++i)
            place(x[std::size_t(i)], y[std::size_t(i)], z[std::size_t(i)], QString());
    });
}

void TAtrybutyFrm::N11Click()
{
    if (!m_host.CheckPointBaseProgram())
        return;
    // Going through the memo turns Windows line ends into single "\n", so the split below is
    // enough.
    Memo1->setPlainText(QApplication::clipboard()->text());
    QStringList lines;
    for (const QString& line : Memo1->toPlainText().split(u'\n')) {
        // Blank lines are dropped before the limit is checked, so they do not count towards it:
        // 10000 points with blank lines between them still pass.
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    }
    if (lines.isEmpty())
        return;
    if (lines.size() > kMaxClipboardPoints) {
        m_host.ShowMessageDlg(LangMsg(QStringLiteral("AtrMsgTooManyPoints"),
                                      QStringLiteral("Schowek zawiera zbyt wiele wierszy (%1). Można kreślić "
                                                     "najwyżej %2 elementów naraz."))
                                  .arg(lines.size())
                                  .arg(kMaxClipboardPoints),
                              MsgDlgType::Warning, mbOK, 0);
        return;
    }
    // The list goes to the point reader as a file, removed again however the run ends.
    struct TemporaryList
    {
        QString name = GetTempFileNameEx() + QStringLiteral(".txt");
        ~TemporaryList() { QFile::remove(name); }
    } list;
    // QSaveFile puts the text under the final name only on commit(), so the commit has to succeed
    // before LoadPointBase opens the file.
    QSaveFile file(list.name);
    if (!file.open(QIODevice::WriteOnly) || file.write(lines.join(QStringLiteral("\r\n")).toLocal8Bit()) < 0 ||
        !file.commit()) {
        m_host.ShowMessageDlg(LangMsg(QStringLiteral("AtrMsgTempFile"), QStringLiteral("Nie mogę zapisać pliku %1."))
                                  .arg(list.name),
                              MsgDlgType::Warning, mbOK, 0);
        return;
    }
    placeAtPoints([&](const auto& place) {
        const BatchAbort abort(QStringLiteral("Kreślenie elementów wg współrzędnych"));
        m_host.LoadPointBase(list.name, [&](const QString& number, double x, double y, double h) {
            // The callback cannot end the reading; after a stop request it lets the remaining
            // points go by unplaced, and those already placed stay.
            if (abort.StopRequested())
                return;
            // A height of 1e20 or more stands for none and is placed at 0; 152.3 is passed on
            // unchanged.
            place(x, y, h >= kNoHeight ? 0.0 : h, number);
        });
    });
}
