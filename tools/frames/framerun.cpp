/*
 * Draws map sheet frames row by row through CAD bridge calls and attaches reference files to them.
 * DrawFrames settles the folders and the seed, opens the abort window and the CAD link, then hands
 * over to FrameRun. For a usable row the target drawing is settled first, then the active
 * symbology is saved, the frame parts, texts and lines are drawn, the symbology is put back and
 * the references follow. Empty symbology cells fall back on the saved values, so these must be
 * read before drawing. An early end travels as a FrameRunEnd exception, which lets the guard
 * objects clean up.
 */
#include "tools/frames/framerun.h"

#include "cadbridge/commands/cancelhelper.h"
#include "cadbridge/files/designfiles.h"
#include "cadbridge/primitives/lines.h"
#include "cadbridge/primitives/rectangles.h"
#include "cadbridge/primitives/texts.h"
#include "cadbridge/state/batchmode.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/activeangle.h"
#include "cadbridge/symbology/activestate.h"
#include "cadbridge/symbology/colorsetter.h"
#include "cadbridge/symbology/colortexts.h"
#include "cadbridge/symbology/levelsetter.h"
#include "cadbridge/symbology/linestyles.h"
#include "cadbridge/symbology/textsettings.h"
#include "cadbridge/symbology/weightsetter.h"
#include "common/dialogservice.h"
#include "common/files.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/textjustification.h"
#include "tools/frames/framecrosses.h"
#include "tools/frames/framereference.h"
#include "tools/frames/framereferencecad.h"
#include "tools/frames/framesheetfile.h"
#include "tools/frames/framesketch.h"
#include "tools/frames/frametexts.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {

// A row shorter than the asked column gives an empty string, because QStringList::value tolerates
// an index out of range. Callers can therefore treat a missing cell and a blank one alike.
QString frameCell(const QStringList& cells, int column)
{
    return cells.value(column).trimmed();
}

// A folder at the path does not count as a file, and an empty path is turned down before it is
// converted.
bool frameFileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(LocalPath(path)).isFile();
}

// The abort window's two files for the run's lifetime: gone again however the run ends.
class FrameAbortFiles
{
public:
    FrameAbortFiles()
        : m_control(GetTempDir() + kFrameRunControlFile)
        , m_stop(GetTempDir() + kFrameRunStopFile)
    {
        // A stop file left over from an earlier run would look like a press of the stop button, so
        // it goes before the window starts.
        QFile::remove(m_stop);
        SaveTextToFile(QStringLiteral(".\r\n"), m_control);
        vkStartCancelHelper(QStringLiteral("Trwa kreślenie ramek"), QStringLiteral("Przerwij"),
                            kFrameRunControlFile, kFrameRunStopFile, false);
    }
    ~FrameAbortFiles()
    {
        QFile::remove(m_control);
        QFile::remove(m_stop);
    }
    // A copy's destructor would delete both files while the run still depends on them.
    FrameAbortFiles(const FrameAbortFiles&) = delete;
    FrameAbortFiles& operator=(const FrameAbortFiles&) = delete;

    const QString& stopFile() const { return m_stop; }

private:
    QString m_control, m_stop;
};

// Batch mode on for the run and off at its end, whichever way it ends.
class FrameBatch
{
public:
    FrameBatch()
    {
        vkSetBatchMode(false);
        vkSetBatchMode(true);
    }
    ~FrameBatch() { vkSetBatchMode(false); }
    FrameBatch(const FrameBatch&) = delete;
    FrameBatch& operator=(const FrameBatch&) = delete;
};

// Ends the run early: the stop button, Abort, an offset that is no expression.
struct FrameRunEnd
{
    // Empty when the person ended the run, otherwise the message to show. DrawFrames tells a stop
    // from an error by this alone.
    QString error;
};

// The project and the folders are held by reference and must outlive the object, while the paths
// are its own copies. The item count, the last answer and the target carry over from sheet to
// sheet, so one object serves one run.
class FrameRun
{
public:
    FrameRun(const FrameProject& project, const FrameFolders& folders, QString workFolder,
             QString seedPath, QString stopFile)
        : m_project(project)
        , m_folders(folders)
        , m_workFolder(std::move(workFolder))
        , m_seedPath(std::move(seedPath))
        , m_stopFile(std::move(stopFile))
    {
    }

    // Every row of the sheet list framed in turn, with batch mode on meanwhile.
    void KreslRamki(FrameRunReport& report);

private:
    void stopTest();
    // False: the sheet is skipped.
    bool openSheetFile(const FrameSheet& sheet, const QStringList& cells, int row);
    void takeSavedSymbology();
    void applyGroup(const FrameGroup& group);
    void applyLevelWeightColorStyle(const QString& level, const QString& weight,
                                    const QString& color, const QString& style);
    void drawSheet(const FrameSheet& sheet, const QStringList& cells);
    void drawTexts(const FrameSheet& sheet, const QStringList& cells);
    void drawLines(const FrameSheet& sheet);
    void restoreSavedSymbology();
    void attachReferences(const FrameSheet& sheet, FrameRunReport& report);
    QString referenceFile(const QString& cell) const;
    void warn(const QString& text) const;

    const FrameProject& m_project;
    const FrameFolders& m_folders;
    const QString m_workFolder, m_seedPath, m_stopFile;
    // The latest reply to the overwrite question. Once it is mrAll the question is not asked again
    // for the rest of the run.
    int m_lastAnswer = mrYes;
    int m_items = 0;
    bool m_symbologyTaken = false;
    // What empty cells fall back on, and what the drawing gets back after a sheet.
    ActiveSymbology m_saved;
    QString m_target; // the drawing the references go to
};

void FrameRun::warn(const QString& text) const
{
    DialogService::current().showMessage({text, MsgDlgType::Warning, mbOK});
}

void FrameRun::stopTest()
{
    // The count runs on across sheets, texts, lines, cross nodes and references, and the disk is
    // looked at on every 30th item: at 30, 60, 90 and so on. A press of the stop button is
    // therefore noticed with a delay of up to 30 items. The exception carries no error text, which
    // marks it as the person's stop.
    if (++m_items % 30 == 0 && QFileInfo::exists(m_stopFile))
        throw FrameRunEnd{};
}

void FrameRun::KreslRamki(FrameRunReport& report)
{
    QFile::remove(m_stopFile);
    // Its destructor runs while FrameRunEnd unwinds this method, so batch mode is already off when
    // DrawFrames shows an error.
    const FrameBatch batch;
    for (int i = 0; i < m_project.sheets.size(); ++i) {
        const int row = i + 1;
        const QStringList& cells = m_project.sheets[i];
        stopTest();
        const FrameSheetRow sheetRow = FrameSheetFromRow(cells, m_project.defaults);
        // A row without a sheet but with a problem is reported, and one with neither is passed
        // over silently. Both let the run go on with the next row.
        if (!sheetRow.sheet) {
            if (!sheetRow.problem.isEmpty())
                warn(sheetRow.problem);
            continue;
        }
        const FrameSheet& sheet = *sheetRow.sheet;
        // With one file per sheet the target changes at each sheet. Otherwise the drawing that is
        // active at the first usable row stays the target to the end.
        if (m_project.multiFiles) {
            if (!openSheetFile(sheet, cells, row))
                continue;
        } else if (m_target.isEmpty()) {
            m_target = vkGetActiveFileName();
        }
        // Another file can have other active settings, so they are read again after each opening.
        // In a single drawing one reading is enough, and a later one would depend on the earlier
        // sheets having been restored.
        if (m_project.multiFiles || !m_symbologyTaken)
            takeSavedSymbology();
        if (m_project.draw)
            drawSheet(sheet, cells);
        if (m_project.attachReferences)
            attachReferences(sheet, report);
        // Reached also when drawing is switched off, so the number tells sheets gone through to
        // the end. A sheet during which the run is ended is not counted.
        ++report.sheets;
    }
}

bool FrameRun::openSheetFile(const FrameSheet& sheet, const QStringList& cells, int row)
{
    // The file name is built from the designation, or from the plain name when the row gives
    // coordinates, together with cell 11 and the row number, which starts at 1.
    const FrameSheetFileName name =
        FrameSheetFile(m_workFolder, frameCell(cells, 11),
                       sheet.designationRow ? sheet.designation : sheet.name, row,
                       QString(m_project.seedFile).remove(u'"'), vkCadKind);
    if (!name.path) {
        warn(name.refusal);
        return false;
    }
    const QString path = *name.path;
    const QString local = LocalPath(path);
    if (m_project.createNewFiles) {
        const bool exists = QFileInfo::exists(local);
        // A file that does not exist yet is made without asking. For one that does, Yes holds for
        // this file, All for the following ones too, and No keeps the old file, which is then
        // opened and drawn into.
        if (exists && m_lastAnswer != mrAll) {
            m_lastAnswer = DialogService::current().showMessage(
                {QStringLiteral("Czy na pewno chcesz zastąpić plik ") + path + u'?',
                 MsgDlgType::Information, mbYes | mbNo | mbAbort | mbAll});
            if (m_lastAnswer == mrAbort || m_lastAnswer == mrCancel)
                throw FrameRunEnd{};
        }
        if (!exists || m_lastAnswer == mrYes || m_lastAnswer == mrAll) {
            // The copy takes the old file's place only when complete: a failed one keeps it.
            while (true) {
                const QString problem = ReplaceSheetFileFromSeed(m_seedPath, path);
                if (problem.isEmpty())
                    break;
                const int answer = DialogService::current().showMessage(
                    {QStringLiteral("Nie mogę zastąpić pliku ") + path + QStringLiteral("\n") + problem,
                     MsgDlgType::Information, mbAbort | mbRetry});
                // An answer other than Retry leaves this loop but not the run: the sheet goes on
                // with the old file if there is one, and otherwise reaches the question about a
                // missing file below.
                if (answer != mrRetry)
                    break;
            }
        }
    }
    // Covers both a file that was expected to exist and one whose copy failed. OK skips this
    // sheet, Abort ends the run.
    if (!QFileInfo::exists(local)) {
        const int answer = DialogService::current().showMessage(
            {QStringLiteral("Nie znalazłem pliku ") + path, MsgDlgType::Information, mbOK | mbAbort});
        if (answer == mrAbort)
            throw FrameRunEnd{};
        return false;
    }
    // The file is opened before the batch mode pair is sent, so that pair applies to the new
    // drawing, and the target is set once the file has been opened.
    vkReopenFile(local);
    vkSetBatchMode(false);
    vkSetBatchMode(true);
    m_target = local;
    return true;
}

void FrameRun::takeSavedSymbology()
{
    // Set even when the reading fails, so a single drawing is asked once and the fallback below
    // then serves the whole run.
    m_symbologyTaken = true;
    ActiveSymbology read;
    // Zero means that nothing could be read. The struct is then reset, so no half-read value
    // survives, and gets a usable text size of 1.8, weight 0, colour 0 and justification 8.
    if (vkGetActiveSymbology(read) == 0) {
        read = ActiveSymbology{};
        read.Weight = 0;
        read.TextHeight = read.TextWidth = 1.8;
        read.Color = 0;
        read.Justification = 8;
    }
    m_saved = read;
}

void FrameRun::applyLevelWeightColorStyle(const QString& level, const QString& weight,
                                          const QString& color, const QString& style)
{
    // An empty argument takes the saved value, for the level as for the weight, colour and style.
    // If the saved level or style is empty as well, no call is made and the active one stays.
    QString levelText = level.isEmpty() ? m_saved.Level : level;
    // A V7 level is a number, made active as such ("lv="), never created by name.
    if (vkCadKind == CadKind::Ustn7 && IsNumber(levelText))
        levelText.prepend(u'*');
    if (!levelText.isEmpty())
        vkSetActiveLevel(levelText);
    // Weights are whole numbers in the CAD, so a cell of "2.6" becomes 3.
    vkSetActiveWeight(int(std::lround(weight.isEmpty() ? m_saved.Weight : StrToFloatTolerant(weight))));
    // A cell holds colour text that must be turned into an index first, while the saved colour is
    // an index already and goes through the other setter.
    if (!color.isEmpty())
        vkSetActiveColor(vkColorIndexFromText(color));
    else
        vkSetActiveColorUstn(m_saved.Color);
    const QString styleText = style.isEmpty() ? m_saved.LineStyle : style;
    if (!styleText.isEmpty())
        vkSetActiveLineStyle(styleText);
}

void FrameRun::applyGroup(const FrameGroup& group)
{
    applyLevelWeightColorStyle(group.layer.trimmed(), group.weight.trimmed(), group.color.trimmed(),
                               group.style.trimmed());
}

void FrameRun::drawSheet(const FrameSheet& sheet, const QStringList& cells)
{
    // X grows along the sheet's height and Y along its width, so H belongs to X and W to Y.
    // Swapping them would turn the frame on its side.
    const double X0 = sheet.X0, Y0 = sheet.Y0, H = sheet.H, W = sheet.W;
    if (m_project.mapArea.drawn) {
        applyGroup(m_project.mapArea);
        vkDrawRectangle(X0, Y0, X0 + H, Y0 + W);
    }
    if (m_project.sheetFrame.drawn) {
        applyGroup(m_project.sheetFrame);
        // The margins widen the map area outward. With X0 1000, Y0 2000, H 500, W 800, bottom and
        // top 10, left and right 20, the frame runs from (990, 1980) to (1510, 2820).
        vkDrawRectangle(X0 - sheet.bottom, Y0 - sheet.left, X0 + H + sheet.top, Y0 + W + sheet.right);
    }
    if (m_project.crosses.drawn) {
        applyGroup(m_project.crosses);
        const std::vector<FrameStroke> strokes = FrameCrossStrokes(X0, Y0, sheet.S);
        // One stop test per node: two strokes each.
        for (size_t i = 0; i < strokes.size(); ++i) {
            if (i % 2 == 0)
                stopTest();
            vkDrawLine(strokes[i].X1, strokes[i].Y1, 0, strokes[i].X2, strokes[i].Y2, 0);
        }
    }
    if (m_project.sketch.drawn) {
        applyGroup(m_project.sketch);
        const FrameSketch sketch = FrameSheetSketch(sheet, m_project.sketchXMm, m_project.sketchYMm);
        vkDrawRectangle(sketch.X1, sketch.Y1, sketch.X2, sketch.Y2);
        if (sheet.designationRow) {
            vkSetActiveAngle(0);
            // The height is 3.5 mm on paper at the sheet's scale: at 1:1000 it is 3.5 drawing
            // units. Weight 3 set after the group replaces the group's weight for these labels.
            vkSetTextSize(0.0035 * sheet.S, 0.0035 * sheet.S, -1);
            vkSetActiveWeight(3);
            for (const FrameSketchLabel& label : sketch.neighbours) {
                vkSetTextJustification(label.justification);
                vkDrawText(label.text, label.X, label.Y, 0);
            }
        }
    }
    drawTexts(sheet, cells);
    drawLines(sheet);
    // Comes last because the texts and lines above change the active settings and still need the
    // saved ones as their fallback.
    restoreSavedSymbology();
}

void FrameRun::drawTexts(const FrameSheet& sheet, const QStringList& cells)
{
    const FrameSheetText values{sheet.S,          sheet.X0,        sheet.Y0,
                                sheet.H,          sheet.W,         sheet.designation,
                                sheet.name,       sheet.systemName, QDate::currentDate()};
    // Cell 12 of the sheet's row supplies the constants for this sheet, so they are worked out
    // once here and not per text.
    const auto constants = FrameTextConstants(m_project.constants, frameCell(cells, 12));
    // Drawing units per millimetre of paper: 0.5 at 1:500.
    const double perMm = sheet.S / 1000.0;
    for (const QStringList& row : m_project.texts) {
        stopTest();
        const QString text = FillFramePlaceholders(row.value(0), values, constants);
        // The test works on the filled text, since placeholders can decide whether anything is
        // left to draw.
        if (!FrameTextIsDrawn(text) || row.value(0).isEmpty())
            continue;
        const QString height = frameCell(row, 4), width = frameCell(row, 5);
        if (!height.isEmpty()) {
            const double h = StrToFloatTolerant(height);
            // Sizes in the row are paper millimetres and are scaled, and an empty width copies the
            // height. The saved size in the other branch is in drawing units already, so it must
            // not be scaled.
            vkSetTextSize(h * perMm, (width.isEmpty() ? h : StrToFloatTolerant(width)) * perMm, -1);
        } else {
            vkSetTextSize(m_saved.TextHeight, m_saved.TextWidth, -1);
        }
        const QString justification = frameCell(row, 6);
        // An empty cell and an unreadable one end the same way, with the saved justification.
        const int code = justification.isEmpty() ? UnknownJustification : JustificationFromText(justification);
        vkSetTextJustification(code != UnknownJustification ? code : m_saved.Justification);
        // Text rows have no style column, so the empty string brings in the saved line style.
        applyLevelWeightColorStyle(frameCell(row, 8), frameCell(row, 9), frameCell(row, 10), QString());
        const QString font = frameCell(row, 11).isEmpty() ? m_saved.Font : frameCell(row, 11);
        if (!font.isEmpty())
            vkSetTextFont(font);
        vkSetActiveAngle(StrToFloatTolerant(frameCell(row, 7)));
        const QString corner = frameCell(row, 3);
        // The starting corner is the sheet's origin. LG moves it up by the height, PD across by
        // the width, PG both ways, and any other code leaves it at the origin.
        double X = sheet.X0, Y = sheet.Y0;
        if (corner == QLatin1String("LG")) {
            X += sheet.H;
        } else if (corner == QLatin1String("PD")) {
            Y += sheet.W;
        } else if (corner == QLatin1String("PG")) {
            X += sheet.H;
            Y += sheet.W;
        }
        // The offsets are paper millimetres and may be negative: -5 and 10 at 1:500 shift the text
        // by -2.5 in X and 5 in Y from the chosen corner.
        vkDrawText(text, X + StrToFloatTolerant(frameCell(row, 1)) * perMm,
                   Y + StrToFloatTolerant(frameCell(row, 2)) * perMm, 0);
    }
}

void FrameRun::drawLines(const FrameSheet& sheet)
{
    const double perMm = sheet.S / 1000.0;
    for (const QStringList& row : m_project.lines) {
        // All four coordinates must be filled in. A "0" counts as filled, so a line may start at
        // the sheet's origin.
        if (frameCell(row, 0).isEmpty() || frameCell(row, 1).isEmpty() ||
            frameCell(row, 2).isEmpty() || frameCell(row, 3).isEmpty())
            continue;
        stopTest();
        applyLevelWeightColorStyle(frameCell(row, 4), frameCell(row, 5), frameCell(row, 6),
                                   frameCell(row, 7));
        // Both ends are measured from the sheet's origin, not the second from the first. At 1:1000
        // a cell of "25" gives 25 units.
        const auto at = [&](int column) { return StrToFloatTolerant(frameCell(row, column)) * perMm; };
        vkDrawLine(sheet.X0 + at(0), sheet.Y0 + at(1), 0, sheet.X0 + at(2), sheet.Y0 + at(3), 0);
    }
}

void FrameRun::restoreSavedSymbology()
{
    // Without a saved level nothing at all is restored, the weight, colour and text settings
    // included.
    if (m_saved.Level.isEmpty())
        return;
    vkSetActiveLevel(u'*' + m_saved.Level);
    vkSetActiveWeight(int(std::lround(m_saved.Weight)));
    vkSetActiveColorUstn(m_saved.Color);
    if (!m_saved.LineStyle.isEmpty())
        vkSetActiveLineStyle(m_saved.LineStyle);
    vkSetTextSize(m_saved.TextHeight, m_saved.TextWidth, -1);
    vkSetTextJustification(m_saved.Justification);
    if (!m_saved.Font.isEmpty())
        vkSetTextFont(m_saved.Font);
}

QString FrameRun::referenceFile(const QString& cell) const
{
    // A cell with a separator is tried as written first. If no file is there, it still goes
    // through the folders below.
    if (cell.contains(u'\\') || cell.contains(u'/')) {
        if (frameFileExists(cell))
            return LocalPath(cell);
    }
    // The first match wins, so a file in the work folder hides one of the same name in the second
    // folder.
    for (const QString& folder : {m_workFolder, m_folders.ramki}) {
        if (folder.isEmpty())
            continue;
        const QString path = RemoveDoubleBackslashes(folder + u'\\' + cell);
        if (frameFileExists(path))
            return LocalPath(path);
    }
    if (!m_folders.templateFolder.isEmpty()) {
        // Here the cell's own folders are dropped and its bare file name alone is looked up.
        const QString path = IncludeTrailingPathDelimiter(m_folders.templateFolder) + ExtractFileName(cell);
        if (frameFileExists(path))
            return LocalPath(path);
    }
    return {};
}

void FrameRun::attachReferences(const FrameSheet& sheet, FrameRunReport& report)
{
    for (int i = 0; i < m_project.references.size(); ++i) {
        const QStringList& row = m_project.references[i];
        stopTest();
        const QString cell = frameCell(row, 0).remove(u'"');
        if (cell.isEmpty())
            continue;
        const QString file = referenceFile(cell);
        // A drawing is not attached to itself. The names are compared without folders or letter
        // case, so a file of the same name from another folder is passed over too. A file that was
        // not found is skipped without a message.
        if (file.isEmpty() ||
            ExtractFileName(file).toUpper() == ExtractFileName(m_target).toUpper())
            continue;
        const FrameReferenceResult placed =
            PlaceFrameReference({frameCell(row, 1), frameCell(row, 2), frameCell(row, 3)}, i + 1, sheet);
        // An offset that cannot be worked out ends the whole run with its message, unlike the
        // problems from the CAD below, which are shown and let the next row follow.
        if (!placed.placement)
            throw FrameRunEnd{placed.error};
        FrameReferenceJob job;
        job.file = file;
        job.fromX = placed.placement->fromX;
        job.fromY = placed.placement->fromY;
        job.placement = *placed.placement;
        // A capital "T" turns the step on. Other contents, a small "t" included, leave it off.
        job.clip = frameCell(row, 4) == QLatin1String("T");
        job.merge = frameCell(row, 5) == QLatin1String("T");
        const FrameReferenceOutcome outcome = PlaceFrameReferenceInCad(job);
        // A reference can be attached and still report a problem with a later step, so the count
        // and the warning are tested separately.
        if (outcome.attached)
            ++report.references;
        if (!outcome.problem.isEmpty())
            warn(outcome.problem);
    }
}

} // namespace

FrameRunReport DrawFrames(const FrameProject& project, const FrameFolders& folders)
{
    FrameRunReport report;
    const QString seedText = QString(project.seedFile).remove(u'"').trimmed();
    const QString workDir = project.workDir.trimmed();
    // A work folder that is empty or does not exist gives way to the folder in the seed's path.
    const QString workFolder = !workDir.isEmpty() && QFileInfo(LocalPath(workDir)).isDir()
                                   ? workDir
                                   : ExtractFilePath(seedText);
    // The seed as written, or relative to the work folder.
    QString seedPath;
    if (frameFileExists(seedText) && QFileInfo(seedText).isAbsolute())
        seedPath = seedText;
    else if (!seedText.isEmpty() && frameFileExists(RemoveDoubleBackslashes(workFolder + u'\\' + seedText)))
        seedPath = RemoveDoubleBackslashes(workFolder + u'\\' + seedText);
    // The seed matters when new files are to be made from it. Drawing into one file, or into
    // existing ones, goes on without it.
    if (project.multiFiles && project.createNewFiles && seedPath.isEmpty()) {
        DialogService::current().showMessage(
            {QStringLiteral("Nie określono pliku prototypowego lub nie znaleziono ścieżki"),
             MsgDlgType::Warning, mbOK});
        return report;
    }
    report.started = true;
    // Locals are destroyed in reverse order, so the link is closed before the two files of the
    // abort window are deleted. The run also needs the stop file's path from here.
    const FrameAbortFiles files;
    const CadOperation link;
    FrameRun run(project, folders, workFolder, seedPath, files.stopFile());
    try {
        run.KreslRamki(report);
    } catch (const FrameRunEnd& end) {
        // The counts in the report were filled in as the run went, so they stay valid for the part
        // done before the end.
        report.stopped = end.error.isEmpty();
        report.error = end.error;
        if (!end.error.isEmpty())
            DialogService::current().showMessage({end.error, MsgDlgType::Error, mbOK});
    }
    return report;
}
