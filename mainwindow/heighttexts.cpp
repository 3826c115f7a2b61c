/*
 * Rewrites the numbers in selected texts, through automation for AutoCAD-like programs and
 * MicroStation CONNECT, and through two macros for older MicroStation. The menu command shows the
 * options window, links to the CAD and picks the path by CAD kind. In each path a text that is no
 * number is passed over, TransformHeightText decides on the new wording and height, and the CAD
 * then changes the text and, for 3D, moves it by the difference in height. The paths read
 * positions and report errors in their own ways, so a changed rule may have to be carried into all
 * three.
 */
#include "mainwindow/heighttexts.h"

#include "cadbridge/attach/cadversion.h"
#include "cadbridge/attach/indexbase.h"
#include "cadbridge/commands/answerlines.h"
#include "cadbridge/commands/cadview.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/commands/lisp.h"
#include "cadbridge/entities/automationpoints.h"
#include "cadbridge/entities/entityvertices.h"
#include "cadbridge/input/undomarks.h"
#include "cadbridge/selection/selectionsets.h"
#include "cadbridge/state/bridgealiases.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/windows/vkfrm.h"
#include "common/files.h"
#include "common/numbers.h"
#include "common/smallmessage.h"
#include "common/valedit.h"
#include "mainwindow/transhfrm.h"
#include "mainwindow/velmarfrm.h"
#include "model/editing/editedentities.h"
#include "platform/automationerror.h"
#include "tools/heights/heighttext.h"
#include "tools/heights/heighttextfiles.h"

#include <QAction>
#include <QFile>
#include <QScopeGuard>
#include <QCheckBox>
#include <QRadioButton>

#include <vector>

using platform::AutoValue;
using platform::AutomationError;

namespace {

const QString kHeightCommand = QStringLiteral("Aktualizacja rzędnych");
// The entity kind code of a text for vkGetEntityVertices.
constexpr int kTextKindCode = 33;

QString processedText(int count)
{
    return QStringLiteral("Przetworzono %1 tekstów.").arg(count);
}

bool isProgeCad()
{
    return vkCadSubVersion == CadSubVersion::ProgeCad2010 || vkCadSubVersion == CadSubVersion::ProgeCad2013 ||
           vkCadSubVersion == CadSubVersion::ProgeCad2017;
}

// A text placed by an alignment other than left on the baseline; attributes and texts of CADs
// that do not tell count as not aligned.
bool isAligned(const AutoValue& text)
{
    try {
        return text.get(QStringLiteral("VerticalAlignment")).toInt() != 0 ||
               text.get(QStringLiteral("HorizontalAlignment")).toInt() != 0;
    } catch (const AutomationError&) {
        return false;
    }
}

} // namespace

HeightTexts::HeightTexts(TVelmarFrm& frm)
    : QObject(&frm)
    , m_frm(frm)
{
    setObjectName(QStringLiteral("HeightTexts"));
    // The item is looked up by name when this object is made, so the menu has to exist by then; if
    // the item is missing, the command is simply not connected.
    if (QAction* item = m_frm.findChild<QAction*>(QStringLiteral("Translacjazaokrglanierzdnych1"))) {
        item->setEnabled(true);
        m_frm.connectCommandInTurn(item, this, [this] { Translacjazaokrglanierzdnych1Click(); });
    }
}

TTransHfrm& HeightTexts::TransHfrm()
{
    // The window is kept between runs, so the same object serves the next one.
    if (!m_transHfrm)
        m_transHfrm = new TTransHfrm(&m_frm);
    return *m_transHfrm;
}

void HeightTexts::Translacjazaokrglanierzdnych1Click()
{
    TTransHfrm& window = TransHfrm();
    const bool tables = m_frm.coordinateTables().AnyTableTicked();
    // Without a ticked table there is nothing to take heights from, so the choice falls back to
    // RadioButtonDH, and the table option is disabled below.
    if (!tables)
        window.RadioButtonDH->setChecked(true);
    window.RadioButtonUpd->setEnabled(tables);
    if (!window.Execute())
        return;
    const HeightTextOptions options = window.Options(double(m_frm.ValEditDBSearchRadius->value()));
    const bool in3D = window.CheckBox3D->isChecked();
    if (vkIsMicroStation()) {
        // The link has to be a named object: it lasts to the end of this branch and so covers the
        // whole run.
        const CadOperation link(CadOperation::Start::ConnectOnly);
        if (!vkConnected)
            return;
        transformUstnTexts(options, in3D);
    } else if (vkIsAcadAutomation()) {
        const CadOperation link(CadOperation::Start::ConnectOnly);
        if (!vkConnected)
            return;
        transformAcadTexts(options, in3D);
    }
}

int HeightTexts::transformAcadTexts(const HeightTextOptions& options, bool in3D)
{
    vkDetectModelSpaceIndexBase();
    const AutoValue selected = vkGetSelectedEntities();
    if (!selected.isArray()) {
        vkShowPrompt(kHeightCommand, QStringLiteral("Brak zaznaczonych elementów."));
        return 0;
    }
    // The mark is set after the check for a selection, so a run with nothing selected leaves no
    // undo step of its own.
    vkUndoMark();
    int count = 0;
    for (const AutoValue& entity : selected.toArray()) {
        // A block's attributes are separate objects with their own text, so they are handled as
        // texts beside the entity itself. When the attributes cannot be read, the entity alone is
        // tried.
        std::vector<AutoValue> texts{entity};
        try {
            if (entity.get(QStringLiteral("HasAttributes")).toBool())
                for (const AutoValue& attribute : AutomationMembers(entity.call(QStringLiteral("GetAttributes"))))
                    texts.push_back(attribute);
        } catch (const AutomationError&) {
        }
        for (const AutoValue& text : texts)
            if (transformAcadText(text, options, in3D))
                ++count;
    }
    vkUndoEnd();
    vkShowPrompt(kHeightCommand, processedText(count));
    return count;
}

// Changes one text and answers whether it did. An error of the object model answers false, so one
// failing entity does not stop the loop in transformAcadTexts.
bool HeightTexts::transformAcadText(const AutoValue& text, const HeightTextOptions& options, bool in3D)
{
    try {
        const QString old = text.get(QStringLiteral("TextString")).toText();
        if (!IsNumber(old))
            return false;
        double x = 0.0, y = 0.0, z = 0.0;
        // The position matters just for the table search (x, y) and for the move (z); otherwise
        // the CAD is not asked and the zeros stay.
        if (options.mode == HeightTextOptions::Mode::UpdateFromTables || in3D) {
            std::vector<double> xs(2), ys(2), zs(2);
            int typeCode = kTextKindCode, read = 0;
            vkGetEntityVertices(text, xs, ys, zs, typeCode, read);
            if (read > 0) {
                x = xs[0];
                y = ys[0];
                z = zs[0];
            }
        }
        // TransformHeightText changes wording in place and fills height; on false nothing has been
        // written to the drawing yet.
        QString wording = old;
        double height = 0.0;
        if (!TransformHeightText(options, &m_frm.coordinateTables(), wording, height, x, y))
            return false;
        // The alignment point is read before Update and put back after it, so the text keeps the
        // point it was placed by.
        if (!isProgeCad() && isAligned(text)) {
            // An aligned text recomputes its insertion point from the alignment point.
            const AutoValue alignment = text.get(QStringLiteral("TextAlignmentPoint"));
            text.call(QStringLiteral("Update"));
            text.put(QStringLiteral("TextAlignmentPoint"), alignment);
        }
        // When the property cannot be set, the same change goes through Lisp: the entity is found
        // by its handle, and group 1 of its data, the text, is replaced.
        try {
            text.put(QStringLiteral("TextString"), wording);
        } catch (const AutomationError&) {
            const QString handle = text.get(QStringLiteral("Handle")).toText();
            vkEvalLisp(QStringLiteral("(setq ent (entget (handent %1)))\r(setq old_prop (assoc 1 ent))\r"
                                      "(entmod (subst (cons 1 %2) old_prop ent))\r")
                           .arg(vkLispString(handle), vkLispString(wording)));
        }
        // The move is relative: a text at z 100 with the new height 101.25 goes up by 1.25.
        if (in3D)
            text.call(QStringLiteral("Move"), {vkMakePoint(0, 0, 0), vkMakePoint(0, 0, height - z)});
        text.call(QStringLiteral("Update"));
        return true;
    } catch (const AutomationError&) {
        return false;
    }
}

int HeightTexts::transformUstnTexts(const HeightTextOptions& options, bool in3D)
{
    if (vkCadVersion < kUstnConnectVersion)
        return transformUstnTextsByMacros(options, in3D);
    if (!vkUseOle) {
        vkShowPrompt(kHeightCommand, QStringLiteral("MicroStation CONNECT zmienia rzędne tylko przez automatyzację."));
        return -1;
    }
    std::vector<AutoValue> selected;
    // An error in this block means that nothing was changed and gives -1; an error in the later
    // loop still gives the count.
    try {
        const AutoValue model = vkUstnApplication.get(QStringLiteral("ActiveModelReference"));
        // A 2D model has no z to move along, so the move is switched off whatever the window says.
        if (!model.get(QStringLiteral("Is3D")).toBool())
            in3D = false;
        vkShowPrompt(kHeightCommand, QStringLiteral("Odczyt danych z rysunku..."));
        selected = UstnSelectedElements();
    } catch (const AutomationError&) {
        vkShowPrompt(kHeightCommand, QStringLiteral("Nie wykonano z powodu błędu."));
        return -1;
    }
    if (selected.empty()) {
        vkShowPrompt(kHeightCommand, QStringLiteral("Brak zaznaczonych elementów."));
        return 0;
    }
    vkShowPrompt(kHeightCommand, QStringLiteral("Przetwarzanie..."));
    vkUndoMark();
    // The texts changed so far stay changed, as one step to undo, whatever ends the loop.
    const auto closeMark = qScopeGuard([] { vkUndoEnd(); });
    int count = 0;
    try {
        for (const AutoValue& element : selected) {
            if (element.get(QStringLiteral("Type")).toInt() != kUstnText)
                continue;
            QString wording = element.get(QStringLiteral("Text")).toText();
            if (!IsNumber(wording))
                continue;
            double x = 0.0, y = 0.0, z = 0.0;
            if (options.mode == HeightTextOptions::Mode::UpdateFromTables || in3D) {
                const platform::Point3 origin = element.get(QStringLiteral("Origin")).toPoint();
                x = origin[0];
                y = origin[1];
                z = origin[2];
            }
            // With an origin of (5000, 7000) the search gets 7000 first and 5000 second.
            double height = 0.0;
            // Survey X is the CAD's y.
            if (!TransformHeightText(options, &m_frm.coordinateTables(), wording, height, y, x))
                continue;
            element.put(QStringLiteral("Text"), wording);
            if (in3D)
                element.call(QStringLiteral("Move"), {AutoValue::point(0, 0, height - z)});
            // The new text and place reach the design file with Rewrite, so it comes last, and the
            // count goes up after it.
            element.call(QStringLiteral("Rewrite"));
            ++count;
        }
    } catch (const AutomationError&) {
        // An error of the object model ends the loop; what was done is reported as done.
    }
    vkShowPrompt(kHeightCommand, processedText(count));
    return count;
}

// Before CONNECT: a macro reads the texts into a file, the program decides, and a second macro
// rewrites them from the update file under one undo mark and answers how many it changed.
int HeightTexts::transformUstnTextsByMacros(const HeightTextOptions& options, bool in3D)
{
    const QString base = GetTempFileNameEx();
    const QString readFile = base + QStringLiteral("_rz.txt");
    const QString updateFile = base + QStringLiteral("_ak.txt");
    const QString answerFile = base + QStringLiteral("_wy.txt");
    // Runs on each way out, the early returns too, so the temporary files are removed and the
    // message is taken down.
    const auto removeFiles = qScopeGuard([&] {
        for (const QString& file : {readFile, updateFile, answerFile})
            QFile::remove(file);
        HideSmallMessage();
    });
    ShowSmallMessage(QStringLiteral("Odczytywanie rzędnych do zaktualizowania..."));
    // A file left from before would be taken for the macro's answer, even if the macro wrote none.
    QFile::remove(readFile);
    vkFrm->SetMacroLines(HeightTextReadMacro(readFile));
    vkFrm->RunMacro();
    const std::optional<QStringList> read = vkReadAnswerLines(readFile);
    if (!read)
        return -1; // nothing selected, or the macro failed
    ShowSmallMessage(QStringLiteral("Analiza rzędnych..."));
    std::vector<HeightTextChange> changes;
    // A change carries the element's file position, which ties it to its text, and the shift
    // rather than the height: 101.25 at z 100 gives 1.25.
    for (const HeightTextElement& element : ParseHeightTextReadFile(*read)) {
        QString wording = element.text;
        if (!IsNumber(wording))
            continue;
        double height = 0.0;
        // Survey X is the CAD's y.
        if (TransformHeightText(options, &m_frm.coordinateTables(), wording, height, element.y, element.x))
            changes.push_back({element.filePosition, wording, height - element.z});
    }
    QFile::remove(readFile);
    // With nothing to change the second macro is not run; the read itself went well, so the answer
    // is 0 and not -1.
    if (changes.empty()) {
        vkShowPrompt(kHeightCommand, processedText(0));
        return 0;
    }
    ShowSmallMessage(QStringLiteral("Aktualizuję rzędne..."));
    if (!SaveTextToFile(HeightTextUpdateFile(changes, in3D), updateFile)) {
        vkShowPrompt(kHeightCommand, QStringLiteral("Nie można zapisać pliku %1.").arg(updateFile));
        return -1;
    }
    vkFrm->SetMacroLines(HeightTextUpdateMacro(updateFile, answerFile, in3D));
    vkFrm->RunMacro();
    const std::optional<QStringList> answer = vkReadAnswerLines(answerFile);
    // The answer needs two lines, the changed and the failed count; with fewer the outcome is
    // unknown and counts as an error.
    if (!answer || answer->size() < 2) {
        vkShowPrompt(kHeightCommand, QStringLiteral("Nie wykonano z powodu błędu."));
        return -1;
    }
    const int done = StrToIntTolerant(answer->at(0)), failed = StrToIntTolerant(answer->at(1));
    if (failed > 0) {
        vkShowPrompt(kHeightCommand, QStringLiteral("Przetworzono %1 tekstów, %2 nie zmieniono z powodu błędu.")
                                         .arg(done)
                                         .arg(failed));
        return done;
    }
    vkShowPrompt(kHeightCommand, processedText(done));
    return done;
}
