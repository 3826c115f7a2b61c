/*
 * Opens the frame window ready filled and puts the main window back afterwards. The template is
 * looked for first in the configuration's own folder, then in the common one, and otherwise
 * through a file dialog. What comes from the active drawing and the options is written into the
 * window after the template is read, so it takes the place of values the template may have set.
 * The frame window is modal and is gone again before the main window returns to its former state.
 */
#include "mainwindow/velmarfrm.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/symbology/activestate.h"
#include "common/dialogservice.h"
#include "common/files.h"
#include "common/ovgrid.h"
#include "common/paths.h"
#include "common/valedit.h"
#include "common/windowutils.h"
#include "mainwindow/configoptions.h"
#include "mainwindow/seltextfrm.h"
#include "tools/frames/tolvmainfrm.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include <cmath>

namespace {

const QString kBrowseTemplates = QStringLiteral("Przeglądaj...");

} // namespace

// "Generator ramek": the window opened on a template the person chooses, with the active
// drawing's folder, the configuration's seed file and the default scale.
void TVelmarFrm::Tolv1Click()
{
    // Both the topmost setting and the window state are saved before they are changed, as the last
    // lines restore them.
    const bool onTop = StayOnTop();
    SetTopMost(this, false);
    const Qt::WindowStates state = windowState();
    showMinimized();
    {
        TTolvMainFrm frames(m_program.ProgramFolder, this); // modal to the program's windows only
        frames.RadioButtonActiveFile->setChecked(true);
        QString folder = IncludeTrailingPathDelimiter(m_program.ConfigsFolder + m_options->EditResFolder->text()) +
                         QStringLiteral("Ramki/");
        QStringList names;
        ListFiles(folder + QStringLiteral("*.tvq"), names, 0);
        // The common folder is a fallback for an empty list; the two lists are never mixed, so
        // folder stays the right one for the chosen name.
        if (names.isEmpty()) {
            folder = m_program.ConfigsFolder + QStringLiteral("Ramki/");
            ListFiles(folder + QStringLiteral("*.tvq"), names, 0);
        }
        names.sort(Qt::CaseInsensitive);
        QString templatePath;
        bool browse = names.isEmpty();
        if (!names.isEmpty()) {
            TSelTextFrm choice; // the main window is minimised meanwhile
            choice.setWindowTitle(QStringLiteral("Tworzenie projektu ramki"));
            choice.Label1->setText(QStringLiteral("Wybierz szablon:"));
            choice.ListBox1->addItems(names);
            choice.ListBox1->addItem(kBrowseTemplates);
            choice.ListBox1->setCurrentRow(0);
            choice.exec();
            // An empty answer is neither a template nor a request to browse: the window then opens
            // without a template.
            const QString chosen = choice.result();
            browse = chosen == kBrowseTemplates;
            if (!browse && !chosen.isEmpty())
                templatePath = folder + chosen + QStringLiteral(".tvq");
        }
        // Reached without a list when neither folder holds a template, or through the last item of
        // the list.
        if (browse) {
            FileDialogRequest request;
            request.filter = QStringLiteral("Projekty ramek (*.tvq)|*.tvq");
            request.initialDir = m_program.ConfigsFolder + QStringLiteral("Ramki/");
            request.fileMustExist = true;
            const FileDialogResult result = DialogService::current().chooseFile(request);
            if (result.accepted && !result.files.isEmpty())
                templatePath = result.files.first();
        }
        if (!templatePath.isEmpty() && QFileInfo::exists(templatePath))
            frames.ReadTemplate(templatePath);

        const QString active = vkGetActiveFileName();
        frames.EditWorkDir->setText(ExtractFilePath(active));
        frames.EditSeedFile->setText(CreateDrawingFromSeed());
        // The scale is rounded to a whole number: 499.6 becomes 500.
        frames.SetScale(QString::number(std::lround(double(m_options->ValEditDefScale->value()))));
        // Both MicroStation kinds take the Dgn subfolder, other CADs the Dwg one; an empty
        // resource folder leaves TemplateFolder as it was.
        const bool microStation = vkCadKind == CadKind::Ustn7 || vkCadKind == CadKind::Ustn;
        if (!m_configurationFiles.CadResourceFolder.isEmpty())
            frames.TemplateFolder = m_configurationFiles.CadResourceFolder +
                                    (microStation ? QStringLiteral("Dgn\\") : QStringLiteral("Dwg\\"));
        if (frames.RadioButtonMultiFiles->isChecked()) {
            // The references of the active drawing go onto every sheet, clipped to it.
            const QStringList references = m_options->CheckBoxAllowMultiFiles->isChecked()
                                               ? ListReferenceFiles(active, false, true)
                                               : QStringList{active};
            TOvGridModel& grid = frames.OvGridDwgIns->gridModel();
            const QString activeFolder = QFileInfo(active).absolutePath();
            for (const QString& reference : references) {
                if (reference.isEmpty())
                    continue;
                const QFileInfo file(reference);
                // The cells below are written to grid.row(), so the move to an empty row has to
                // come first.
                grid.GoTo1stEmptyRow(true);
                // A reference beside the active drawing is written by its name: with /map/a.dgn
                // active, /map/b.dgn becomes b.dgn, while /ref/c.dgn keeps its path.
                grid.setCell(0, grid.row(), file.absolutePath() == activeFolder ? file.fileName() : reference);
                grid.setCell(4, grid.row(), QStringLiteral("T"));
            }
        }
        if (m_listColor.isValid()) {
            QPalette palette = frames.MLG->palette();
            palette.setColor(QPalette::Base, m_listColor);
            frames.MLG->setPalette(palette);
        }
        frames.exec();
    }
    setWindowState(state);
    SetTopMost(this, onTop);
    activateWindow();
}
