/*
 * Runs the calculation of parcel areas from the drawing to the files. RunAreas reads the drawing,
 * prepares the folder and the optional list of input points, and hands all of it to
 * AnalyseParcels, which assembles polygons from the boundary layer, gives them numbers from the
 * text layer and fills an AreaReport. AnalyseParcels writes no files and shows no warnings: it
 * returns lines, new points and an outcome, and RunAreas acts on them. The next free point number
 * travels through both and is returned to the caller, unchanged when a run stops early.
 */
#include "tools/areas/areasrun.h"

#include "cadbridge/commands/cadview.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "common/files.h"
#include "common/language.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/processes.h"
#include "coordsys/systemtable.h"
#include "model/cadmodel.h"
#include "model/readelements.h"
#include "platform/codepage.h"
#include "platform/specialfolders.h"
#include "tools/areas/cornernumbers.h"
#include "tools/areas/parcellocator.h"
#include "common/ovgrid.h"
#include "tools/pointtable/geotable.h"
#include "tools/shared/toolwarning.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

const QString kTitle = QStringLiteral("Obliczenia powierzchni");

// The model read without refreshing attributes, which the areas do not need.
class NoAttributeRefresh
{
public:
    // The flag is global, so the destructor turns it on again on every way out of the scope, an
    // exception included.
    NoAttributeRefresh() { RefreshAttributesOnRead = false; }
    ~NoAttributeRefresh() { RefreshAttributesOnRead = true; }
    NoAttributeRefresh(const NoAttributeRefresh&) = delete;
    NoAttributeRefresh& operator=(const NoAttributeRefresh&) = delete;
};

// The table of coordinate systems read once for the whole report.
class SystemLines
{
public:
    // A missing or unreadable table leaves the list empty, and lines that do not parse are passed
    // over. The report is then still made, without reduced areas where no system is found.
    explicit SystemLines(CoordinateSystemTable& table)
    {
        if (!table.FindProjFile())
            return;
        QFile file(LocalPath(IncludeTrailingPathDelimiter(table.ProjFolder()) + QStringLiteral("proj.txt")));
        if (!file.open(QIODevice::ReadOnly))
            return;
        for (const QString& line : platform::decodeText(file.readAll()).split(u'\n'))
            if (const std::optional<ProjLine> parsed = ParseProjLine(line))
                m_lines.push_back(*parsed);
    }
    // Where systems overlap, the first in the order of the file wins. The empty name returned for
    // no match is no PL-2000 zone, so the report leaves the reduction out.
    QString at(double X, double Y) const
    {
        for (const ProjLine& line : m_lines)
            if (line.contains(X, Y))
                return line.name;
        return {};
    }

private:
    std::vector<ProjLine> m_lines;
};

enum class Writing { Anew, Appended };

// The last line gets its line break too, so text appended later starts on a line of its own. An
// empty list would still write one line break; a caller who wants nothing written must not call.
bool saveLines(const QStringList& lines, const QString& fileName, Writing writing = Writing::Anew)
{
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    if (writing == Writing::Appended ? AppendTextToFile(text, fileName) : SaveTextToFile(text, fileName))
        return true;
    ToolWarning(LangMsg(QStringLiteral("AreasMsgSave"), QStringLiteral("Nie można zapisać pliku %1")).arg(fileName));
    return false;
}

} // namespace

// The tables, the input points and the progress callback may each be absent. The texts are kept as
// pointers into the model, which must outlive the call.
AreasAnalysis AnalyseParcels(const CmEntities& model, const AreasRequest& request,
                             const PointTables* tables, const SystemAt& systemAt, TGeoTable* input,
                             const std::function<void(const QString&)>& progress)
{
    const auto tell = [&](const QString& text) {
        if (progress)
            progress(text);
    };
    AreasAnalysis out;
    // Set before the early returns, so that they too hand back a usable number.
    out.nextNumber = request.nextNumber;
    const Qt::CaseSensitivity cs = request.layersIgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    BoundaryLines lines;
    std::vector<const CmTextEntity*> texts;
    // Type is tested before layer, so both kinds may share one layer, as the form's defaults do
    // ("granice" for both).
    for (const auto& entity : model.EntList()) {
        if (const auto* text = ExactlyAs<CmTextEntity>(entity.get())) {
            if (QString::compare(text->Layer, request.textsLayer, cs) == 0)
                texts.push_back(text);
        } else if ((PolylineOrPolyarc(entity.get()) || IsExactly<CmArcEntity>(entity.get()) ||
                    IsExactly<CmCircleEntity>(entity.get())) &&
                   QString::compare(entity->Layer, request.linesLayer, cs) == 0) {
            lines.Add(*entity);
        }
    }
    // Only the lack of both counts as no elements. Texts without boundaries go on to the search
    // for polygons.
    if (lines.Segments().empty() && texts.empty()) {
        out.outcome = AreasAnalysis::Outcome::NoElements;
        return out;
    }
    tell(LangMsg(QStringLiteral("AreasMsg2"), QStringLiteral("Wyszukiwanie działek...")));
    const std::vector<AssembledPolygon> polygons = BuildPolygonsFromSegments(lines.Segments());
    tell(LangMsg(QStringLiteral("AreasMsg3"), QStringLiteral("Analiza działek...")));
    if (polygons.empty()) {
        out.outcome = AreasAnalysis::Outcome::NoParcels;
        return out;
    }
    // Each parcel takes the first text of the number layer inside it and outside its holes.
    const ParcelLocator locator(polygons);
    std::vector<QString> numbers(polygons.size());
    // A null string marks a parcel still without a number, so the order of the texts in the model
    // decides between several in one parcel. A text lying in more than one polygon is offered to
    // each of them.
    for (const CmTextEntity* text : texts)
        for (const int i : locator.Containing({text->x, text->y}))
            if (numbers[std::size_t(i)].isNull())
                numbers[std::size_t(i)] = text->Text;
    // Filled in only after all texts are placed, since the null strings are what the loop above
    // tests. The "?" is also what the filter for parcels without numbers looks for below.
    for (QString& number : numbers)
        if (number.isNull())
            number = QStringLiteral("?");
    if (input && input->Count() > 0) {
        input->First();
        do {
            QString number, code;
            double h = 0, y = 0, x = 0;
            // In a do-while loop, continue jumps to the condition, so Next still moves on past a
            // point that cannot be read.
            if (input->GetPoint(input->CurrentIndex(), number, h, y, x, code) == 0)
                continue;
            const int parcel = locator.FirstContaining({y, x});
            out.points << number + u' ' + RoundFloatToStr(2, x) + u' ' + RoundFloatToStr(2, y) + u' ' +
                              (parcel < 0 ? QStringLiteral("???") : numbers[std::size_t(parcel)]);
        } while (input->Next());
    }
    // One numbering serves all parcels, so new numbers run on from one to the next. The report
    // keeps a reference to it and must not outlive it.
    CornerNumbers corners(tables, request.numberNew, request.nextNumber);
    AreaReport report(corners, systemAt, request.batchFile);
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        // Skipped before the report sees it, so the corners of such a parcel use up no new numbers
        // on its account.
        if (request.onlyWithNumber && numbers[i] == QStringLiteral("?"))
            continue;
        ReportedParcel parcel{numbers[i], lines.Measure(polygons[i].outline), {}};
        for (const auto& hole : polygons[i].holes)
            parcel.holes.push_back(lines.Measure(hole));
        report.Add(parcel);
    }
    out.report = report.Report();
    out.batch = report.Batch();
    out.newPoints = corners.NewPoints();
    out.nextNumber = corners.NextNumber();
    return out;
}

namespace {

// The report opened for the person; where no program shows it, the person is told where it is.
// The prompt line names the file either way: a viewer the desktop starts may still find nothing
// to show it with.
void OpenAreasReport(const QString& reportFile)
{
    const QString written = LangMsg(QStringLiteral("AreasMsgReportWritten"), QStringLiteral("Raport zapisano w pliku %1"))
                                .arg(QDir::toNativeSeparators(reportFile));
    vkShowPrompt(kTitle, written);
    // As with ShellExecute, a result of 32 or less is an error code, from which the message is
    // made.
    const int opened = RunProgram(reportFile, QString(), QString(), SW_SHOWNORMAL);
    if (opened <= 32)
        ToolWarning(OpenFailureMessage(reportFile, opened) + u'\n' + written + u'.');
}

} // namespace

QString AreasReportFolder()
{
    return platform::specialFolderPath(platform::SpecialFolder::CommonDocuments) + QStringLiteral("/Ovra/Velmar/Raporty");
}

// Returns the number for the next new point. Warnings are shown here, so the caller needs only the
// result.
QString RunAreas(const AreasRequest& request, const AreasTables& tables)
{
    vkShowPrompt(kTitle, LangMsg(QStringLiteral("AreasMsg1"), QStringLiteral("Analiza rysunku...")));
    std::unique_ptr<CmEntities> model;
    {
        // The block ends right after the reading, so the refreshing of attributes is back on
        // before anything else runs.
        const NoAttributeRefresh noRefresh;
        model = ReadDrawing();
    }
    if (!model)
        return request.nextNumber;
    const QString folder = AreasReportFolder();
    // Made before the analysis, so that a folder that cannot be created stops the run before the
    // long work and before any point reaches a table.
    if (!QDir().mkpath(folder)) {
        ToolWarning(LangMsg(QStringLiteral("AreasMsgFolder"), QStringLiteral("Nie można utworzyć folderu %1")).arg(folder));
        return request.nextNumber;
    }
    std::unique_ptr<TGeoTable> input;
    const QString inputFile = folder + QStringLiteral("/_input.txt");
    // The list of input points is optional: without the file the pointer stays null and the
    // analysis skips that part.
    if (QFileInfo(inputFile).isFile()) {
        input = std::make_unique<TGeoTable>();
        input->GeoTableType = TGeoTableType::gttMemory;
        input->SetActive(true);
        input->LoadFromPointBase(inputFile);
    }
    // Read when the first parcel asks, so that a drawing without parcels needs no table.
    std::optional<SystemLines> systems;
    AreasRequest asked = request;
    // The AutoCAD family does not tell layers apart by case.
    asked.layersIgnoreCase = vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad;
    // The callback holds references to locals here, which is sound because the report that copies
    // it lives only inside this call.
    const AreasAnalysis analysis = AnalyseParcels(
        *model, asked, tables.tables, [&systems, &tables](double X, double Y) {
            if (!systems)
                systems.emplace(tables.systems ? *tables.systems : CoordinateSystemTable::shared());
            return systems->at(X, Y);
        }, input.get(),
        [](const QString& text) { vkShowPrompt(kTitle, text); });
    input.reset();
    if (analysis.outcome == AreasAnalysis::Outcome::NoElements) {
        ToolWarning(LangMsg(QStringLiteral("AreasMsg4"), QStringLiteral("Brak zgodnych elementów")));
        return request.nextNumber;
    }
    if (analysis.outcome == AreasAnalysis::Outcome::NoParcels) {
        ToolWarning(LangMsg(QStringLiteral("AreasMsg5"), QStringLiteral("Nie znaleziono żadnych powierzchni.")));
        return request.nextNumber;
    }
    if (!analysis.points.isEmpty())
        saveLines(analysis.points, folder + QStringLiteral("/_output.txt"));
    // Points go to the table only after an analysis that found parcels; the early returns above
    // add none.
    if (tables.addToLastTable)
        for (const CornerPoint& p : analysis.newPoints)
            tables.addToLastTable(p.number, p.X, p.Y);
    vkShowPrompt(kTitle, LangMsg(QStringLiteral("AreasMsg6"), QStringLiteral("Zakończono.")));
    // The batch file grows with every run: batches made before are kept, the new one after them.
    // A run that reports no parcel adds nothing, not even a line break, which its readers would
    // take for a record.
    const QString batchFile = folder + QStringLiteral("/DZIALKI.txt");
    // True when there is a batch file to show: one just appended to, or, when this run reported no
    // parcel, one left by earlier runs. A failed save or a run without the option gives false.
    const bool batchSaved =
        request.batchFile && (analysis.batch.isEmpty() ? QFileInfo(batchFile).isFile()
                                                       : saveLines(analysis.batch, batchFile, Writing::Appended));
    const QString reportFile = folder + QStringLiteral("/Obliczenia powierzchni.txt");
    // Unlike the batch file, the report is written anew each time, and it is opened only if the
    // save succeeded, so an older report is not shown as this run's.
    if (saveLines(analysis.report, reportFile))
        OpenAreasReport(reportFile);
    if (batchSaved)
        ShowInExplorer(batchFile);
    return analysis.nextNumber;
}
