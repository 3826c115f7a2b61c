/*
 * Downloads the cadastral parcels of a picked rectangle and draws them with boundary lines and
 * labels. Run builds one ParcelRun per use, which asks the user its questions, settles the
 * drawing's coordinate system and then takes one model through fixed stages: fetch and read, drop
 * what is already drawn, transform, find boundaries, label, draw. The stages share the result, the
 * system name and the set of parcel outlines, and rely on their order. Errors of these stages
 * travel as exceptions to one place, which undoes a drawing begun and records the reason;
 * declining before the download leaves the error empty.
 */
#include "exchange/geoportal/geoportalimport.h"

#include "cadbridge/attach/cadversion.h"
#include "cadbridge/commands/cadview.h"
#include "cadbridge/input/undomarks.h"
#include "cadbridge/selection/pickrectangle.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "common/distances.h"
#include "common/fileerrors.h"
#include "common/files.h"
#include "common/language.h"
#include "common/paramstring.h"
#include "common/polygons.h"
#include "common/tempfiles.h"
#include "coordsys/coordinatetransform.h"
#include "coordsys/systemtable.h"
#include "exchange/geoportal/parcelanswer.h"
#include "exchange/geoportal/parcelboundaries.h"
#include "exchange/geoportal/parceldownload.h"
#include "exchange/geoportal/parcelrequest.h"
#include "exchange/gml/gmlreader.h"
#include "exchange/gml/hiddendrawingtab.h"
#include "exchange/shared/exchangehost.h"
#include "model/cadmodel.h"
#include "model/drawmodel.h"
#include "model/drawmodelviadxf.h"
#include "model/modeltransform.h"
#include "model/readelements.h"

#include <QFile>
#include <QSet>

#include <memory>
#include <stdexcept>

namespace {

const QString kCommand = QStringLiteral("Import granic z Geoportalu");
const QString kParcelCode = QStringLiteral("GPDZI");
const QString kIdentifier = QStringLiteral("IDENTYFIKATOR");
// The system table's name for EPSG:2180, the code answers are checked against, so the two must
// change together.
const QString kRequestSystem = QStringLiteral("1992");
// Compared with the rectangle's diagonal, not its area, in drawing units: 6000 by 8000 gives
// exactly 10000 and passes without a question, 6000 by 9000 gives about 10817 and asks.
constexpr double kLargeArea = 10000.0;

QString message(const char* key, const char* text)
{
    return LangMsg(QString::fromLatin1(key), QString::fromUtf8(text));
}

void prompt(const QString& text)
{
    // The prompt line is one line.
    vkShowPrompt(kCommand, QString(text).replace(u'\r', u' '));
}

// An error that ends the run; its text is Polish and told to the user.
class ImportFailure : public std::runtime_error
{
public:
    explicit ImportFailure(const QString& text)
        : std::runtime_error(text.toStdString())
        , m_text(text)
    {
    }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// The answer's file, gone when the run ends however it ends.
class AnswerFile
{
public:
    AnswerFile()
        : m_name(GetTempFileNameEx() + QStringLiteral(".gml"))
    {
        RegisterTempFile(m_name, 0);
    }
    ~AnswerFile() { QFile::remove(m_name); }
    // A copy's destructor would delete the file while the other object still needs it.
    AnswerFile(const AnswerFile&) = delete;
    AnswerFile& operator=(const AnswerFile&) = delete;
    const QString& name() const { return m_name; }

private:
    QString m_name;
};

QString identifierOf(const CmEntity& e)
{
    return GetParam(e.XDataString, kIdentifier);
}

class ParcelRun
{
public:
    ParcelRun(ExchangeHost& frm, CoordinateSystemTable& systems, GeoportalImportResult& result)
        : m_frm(frm)
        , m_systems(systems)
        , m_result(result)
    {
    }

    void run()
    {
        const QString consent =
            message("GeoportalMsgConsent", "Do korzystania z danych katastralnych Geoportalu potrzebna jest zgoda "
                                           "Głównego Geodety Kraju.\rCzy chcesz kontynuować?");
        if (m_frm.ShowMessageDlg(consent, MsgDlgType::Warning, mbYesNo) != mrYes)
            return;
        const CadOperation link(CadOperation::Start::ConnectOnly);
        PickedRectangle area;
        // A return here, as at the other questions, leaves the result at its defaults, so the
        // caller sees drawn false with an empty error.
        if (vkPickRectangle(message("GeoportalMsgPick", "Wskaż obszar do pobrania:"), area) <= 0)
            return;
        m_systemName = m_systems.SystemNameAtPoint(area.X1, area.Y1);
        if (m_systemName.isEmpty()) {
            m_frm.ShowMessageDlg(message("GeoportalMsgNoSystem", "Nie rozpoznano układu współrzędnych."),
                                 MsgDlgType::Warning, mbOK);
            return;
        }
        if (Distance2D({area.X1, area.Y1}, {area.X2, area.Y2}) > kLargeArea &&
            m_frm.ShowMessageDlg(message("GeoportalMsgLarge", "Wskazany obszar jest bardzo duży. Pobieranie może "
                                                              "trwać bardzo długo.\rCzy chcesz kontynuować?"),
                                 MsgDlgType::Warning, mbYesNo) != mrYes)
            return;
        m_transformed = m_systems.SystemCodeFromName(m_systemName) != u"2180";
        const HiddenDrawingTab hidden(m_frm);
        try {
            importArea(area);
        } catch (const ImportFailure& failure) {
            failed(failure.text());
        } catch (const std::exception& error) {
            failed(ExceptionText(error));
        }
    }

private:
    // Never returns, so code after a call may take the tested condition as met.
    void fail(const QString& text) { throw ImportFailure(text); }

    // What was drawn of the run is taken back.
    void failed(const QString& why)
    {
        // Set only between the undo mark and its end in draw(); a failure earlier than that has
        // drawn nothing to take back.
        if (m_undoMarked)
            vkUndoBack();
        m_result.drawn = false;
        m_result.error = why;
        prompt(message("GeoportalMsgFailed", "Nie wykonano z powodu błędu.") + u' ' + why);
    }

    void fail(TransformStatus status) { fail(TransformStatusMessage(status)); }

    void importArea(const PickedRectangle& area)
    {
        ParcelBox box;
        CoordinateTransform toRequest;
        if (m_transformed) {
            toRequest.SetSourceSystem(m_systemName, true);
            toRequest.SetTargetSystem(kRequestSystem, false);
        }
        if (const TransformStatus status = ParcelRequestBox(area, m_transformed ? &toRequest : nullptr, box);
            status != TransformStatus::Done)
            fail(status);
        m_result.url = ParcelRequestUrl(GeoportalEndpoint(), box);
        prompt(message("GeoportalMsgFetching", "Pobieram dane..."));

        const AnswerFile answer;
        CmEntities parcels;
        GmlReadResult read;
        if (!download(answer.name(), parcels, read))
            return;

        int count = 0;
        if (parcels.Count() > 0) {
            // Dropping compares identifiers only, so it can run before the transformation and
            // spare it the dropped entities. The boundary search compares positions with the
            // drawing's own parcels, so it has to wait until the new ones are in the same system.
            std::unique_ptr<CmEntities> existing = earlierParcels();
            dropEarlierParcels(parcels, read, existing.get());
            if (m_transformed) {
                CoordinateTransform toDrawing;
                toDrawing.SetSourceSystem(kRequestSystem, false);
                toDrawing.SetTargetSystem(m_systemName, true);
                if (const TransformStatus status = TransformModel(parcels, toDrawing); status != TransformStatus::Done)
                    fail(status);
            }
            prompt(message("GeoportalMsgBounds", "Wykrywam granice jednostek, obrębów, AM..."));
            CmEntities bounds;
            // The search gives up when it would look at too many candidate vertices: 256 per
            // vertex of the outlines in both models, at least 100000. With 1000 vertices that is
            // 256000; with 300 the 76800 is raised to 100000. Ending here leaves the drawing
            // untouched, as draw() has not been reached.
            if (!FindParcelBoundaries(parcels, existing.get(), bounds)) {
                const QString text = message("GeoportalMsgTooManyVertices",
                                             "Odpowiedź serwisu ma zbyt wiele pokrywających się wierzchołków "
                                             "działek, by wykryć granice; nie została wczytana.");
                m_frm.ShowMessageDlg(text, MsgDlgType::Error, mbOK);
                fail(text);
            }
            existing.reset();
            count = addLabels(parcels);
            m_result.boundaries = bounds.Count();
            for (int i = bounds.Count() - 1; i >= 0; --i)
                parcels.AddEntity(bounds.TakeEntity(i));
        }
        // After dropping, nothing may be left; the run then still counts as drawn, with zero
        // parcels and no undo mark set.
        if (parcels.Count() > 0)
            draw(parcels);
        m_result.parcels = count;
        m_result.drawn = true;
        prompt(message("GeoportalMsgDone", "Zakończono. Wczytano %1 działek.").arg(count));
    }

    // The answer fetched and read, offering to try again while it fails. False when the user
    // gave up.
    bool download(const QString& fileName, CmEntities& parcels, GmlReadResult& read)
    {
        // False comes only from cancelling the transfer and leaves the error empty; declining a
        // retry throws and is reported as a failure. Each pass writes to the same file name.
        for (;;) {
            const DownloadResult fetched =
                DownloadToFile(m_result.url, fileName, GeoportalTimeoutSeconds(), m_frm.dialogOwner());
            if (fetched.status == DownloadResult::Status::Cancelled) {
                prompt(message("GeoportalMsgCancelled", "Przerwano pobieranie."));
                return false;
            }
            QString why = fetched.message;
            if (fetched.status == DownloadResult::Status::Done) {
                prompt(message("GeoportalMsgAnalysing", "Analizuję otrzymane dane..."));
                // The same model serves each attempt, so without this a retry would add its
                // parcels to the earlier ones.
                while (parcels.Count() > 0)
                    parcels.TakeEntity(parcels.Count() - 1); // what an answer broken off gave
                // A refusal or a foreign system ends the run without offering a retry, and is
                // tested before completeness so that the user sees the real reason instead of the
                // message about an incomplete file.
                const ParcelAnswer answer = ReadParcelAnswer(fileName, m_systems, parcels);
                // The service's refusal is its own message, not an empty area.
                if (answer.refusal) {
                    const QString text = message("GeoportalMsgRefused", "Serwis Geoportalu odrzucił zapytanie.") +
                                         (answer.refusal->isEmpty() ? QString() : u'\r' + *answer.refusal);
                    m_frm.ShowMessageDlg(text, MsgDlgType::Error, mbOK);
                    fail(text);
                }
                // Coordinates of another system would be drawn as the request's.
                if (answer.foreignSystem) {
                    const QString text = ForeignSystemMessage(*answer.foreignSystem);
                    m_frm.ShowMessageDlg(text, MsgDlgType::Error, mbOK);
                    fail(text);
                }
                read = answer.read;
                if (read.complete)
                    return true;
                why = message("GeoportalMsgBadAnswer", "Odpowiedź serwisu jest niepełna albo nie jest plikiem GML: %1")
                          .arg(read.error);
            }
            const QString text = message("GeoportalMsgDownloadFailed", "Pobieranie nie powiodło się.") + u'\r' + why;
            if (m_frm.ShowMessageDlg(text, MsgDlgType::Error, mbRetry | mbCancel) != mrRetry)
                fail(why);
        }
    }

    // The parcels an earlier download drew; null when the drawing holds none or cannot be read.
    std::unique_ptr<CmEntities> earlierParcels()
    {
        prompt(message("GeoportalMsgEarlier", "Sprawdzam działki wcześniej pobrane..."));
        std::unique_ptr<CmEntities> existing;
        if (vkCadKind == CadKind::Ustn) {
            // Attributes are switched off for the read and fetched afterwards just for closed
            // polylines of three or more vertices. They have to be there before the KOD filter
            // below, which reads the attribute string. The flag outlives this call, so its former
            // value is put back rather than true.
            const bool refresh = RefreshAttributesOnRead;
            RefreshAttributesOnRead = false;
            existing = ReadDrawing();
            if (existing) {
                for (int i = existing->Count() - 1; i >= 0; --i) {
                    const auto* line = ExactlyAs<CmPolylineEntity>(existing->GetEntity(i));
                    if (!line || line->Vertices.Count() < 3 || !line->Closed)
                        existing->TakeEntity(i);
                }
                RefreshEntityAttributes(*existing);
            }
            RefreshAttributesOnRead = refresh;
        } else {
            existing = ReadDrawing();
        }
        prompt(message("GeoportalMsgEarlier", "Sprawdzam działki wcześniej pobrane..."));
        if (existing) {
            // Keeps parcel outlines with their holes and further parts, which ReadParcelAnswer
            // marks with the same code. The labels from addLabels are given no code, so they fall
            // out here.
            for (int i = existing->Count() - 1; i >= 0; --i) {
                if (GetParam(existing->GetEntity(i)->XDataString, QStringLiteral("KOD")) != kParcelCode)
                    existing->TakeEntity(i);
            }
        }
        return existing;
    }

    // Parcels an earlier download drew are not drawn again, nor their holes and further parts.
    void dropEarlierParcels(CmEntities& parcels, GmlReadResult& read, const CmEntities* existing)
    {
        // Entities without an identifier are left out of the set; otherwise one of them would make
        // each new parcel lacking an identifier look already drawn.
        QSet<QString> drawn;
        if (existing) {
            for (const auto& e : existing->EntList()) {
                if (const QString id = identifierOf(*e); !id.isEmpty())
                    drawn.insert(id);
            }
        }
        // An entity listed as a part is a hole or further polygon. A parcel with two holes gives
        // three outlines with one identifier: all three are dropped or kept together, but only the
        // main one enters m_parcelEntities, so it is counted and labelled once.
        QSet<const CmEntity*> parts;
        for (const GmlFeaturePart& part : read.parts)
            parts.insert(part.part);
        m_parcelEntities.clear();
        for (int i = parcels.Count() - 1; i >= 0; --i) {
            const CmEntity* e = parcels.GetEntity(i);
            if (drawn.contains(identifierOf(*e))) {
                parcels.TakeEntity(i);
                continue;
            }
            if (!parts.contains(e))
                m_parcelEntities.insert(e);
        }
        read.parts.clear(); // they point into the model no longer kept whole
    }

    // Two labels at each parcel's label point, after the parcels; the number of parcels.
    int addLabels(CmEntities& parcels)
    {
        // Taken before the loop because the labels are appended to the same model.
        const int members = parcels.Count();
        int count = 0;
        for (int i = 0; i < members; ++i) {
            const auto* parcel = ExactlyAs<CmPolylineEntity>(parcels.GetEntity(i));
            if (!parcel || !m_parcelEntities.contains(parcel))
                continue;
            ++count;
            const PointXY at = PolygonLabelPoint(PolylineView(parcel->Vertices.points()));
            const auto label = [&](const QString& layer, const QString& text, double height) {
                auto& t = parcels.Add<CmTextEntity>();
                t.Layer = layer;
                t.Text = text;
                t.x = at.x;
                t.y = at.y;
                t.alignment = 30;
                t.FontHeight = height;
                t.FontWidith = height;
            };
            label(QStringLiteral("Geoportal_dzialki-ID"), identifierOf(*parcel), 0.5);
            label(QStringLiteral("Geoportal_dzialki-numery"), GetParam(parcel->XDataString, QStringLiteral("NUMER")), 2.5);
        }
        return count;
    }

    void draw(CmEntities& parcels)
    {
        // The flag follows the mark and stays set when drawing throws, which is how failed() knows
        // to undo; it is cleared once the undo group is closed.
        vkUndoMark();
        m_undoMarked = true;
        // Either way one failure fails the whole run: with DrawModel, a single entity out of 500
        // not drawn takes back the other 499.
        if (vkCadKind == CadKind::Ustn && vkGetCadVersion() < 8.05f) {
            if (const int failed = DrawModel(parcels); failed > 0)
                fail(message("GeoportalMsgNotDrawn", "Nie narysowano %1 elementów.").arg(failed));
        } else {
            const ModelTransferResult transfer = DrawModelViaDxf(parcels);
            if (!transfer.ok)
                fail(transfer.message);
        }
        vkUndoEnd();
        m_undoMarked = false;
    }

    ExchangeHost& m_frm;
    CoordinateSystemTable& m_systems;
    GeoportalImportResult& m_result;
    QString m_systemName;
    bool m_transformed = false;
    bool m_undoMarked = false;
    // Filled by dropEarlierParcels and read by addLabels; it holds bare pointers, so these
    // entities must stay alive in the model between the two.
    QSet<const CmEntity*> m_parcelEntities; // the parcels themselves, not their parts
};

} // namespace

GeoportalImport::GeoportalImport(ExchangeHost& frm)
    : m_frm(frm)
{
}

GeoportalImportResult GeoportalImport::Run()
{
    GeoportalImportResult result;
    // A fresh object per run keeps flags and pointers of one run out of the next; the result is
    // filled in place, so an early return still gives a valid one.
    ParcelRun(m_frm, m_systems ? *m_systems : CoordinateSystemTable::shared(), result).run();
    return result;
}
