// Menu "Plik": a new design file from the configuration's prototype, opening one, exchanging it
// for the reference holding a clicked element and going back, and the files of the session, in
// the embedded AutoCAD and MicroStation; the prototype found or chosen.

#include "tests/mainwindow/mainwindowfixture.h"

#include "cadbridge/files/designfiles.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"
#include "mainwindow/cadlibrarycheck.h"
#include "mainwindow/configoptions.h"
#include "mainwindow/designfiles.h"
#include "mainwindow/filehistory.h"
#include "mainwindow/seltextfrm.h"
#include "tests/cadbridge/windowscript.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>

#include <functional>

using cadhost::Entity;

namespace {

// Runs the file commands of the main window against a CAD program embedded in the test process and
// compares, after each command, the CAD's active drawing, the menu's list of session files and the
// dialogs asked. A command runs to its end inside the trigger, so file answers, message answers
// and scripted clicks are queued before it, and leftovers are checked for afterwards. The long
// walk through the commands is shared by AutoCAD and MicroStation, which differ in the extension,
// the prototype and the way a reference is attached and clicked. The last two tests start no CAD
// and look only at how the prototype is found and remembered.
class DesignFilesTest : public MainWindowTest
{
protected:
    // Creates the folder on the first call and finds it there on later ones, as mkpath also
    // succeeds for an existing path. The name holds spaces and a Polish letter, so the paths given
    // to the CAD, V7 key-ins included, have to survive both.
    QString folder() const
    {
        const QString dir = sandbox.root() + QStringLiteral("/mapy z odstępem");
        QDir().mkpath(dir);
        return dir;
    }
    // Saves a one-element drawing as DXF whatever the extension in the name, so "stary.dgn" holds
    // DXF content as well. The save is checked with EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    QString writeDrawing(const QString& name, const Entity& entity) const
    {
        cadhost::Drawing d;
        d.add(entity);
        const QString file = folder() + u'/' + name;
        EXPECT_TRUE(cadhost::saveDxf(d, file).ok);
        return file;
    }
    // Resolves links and relative parts so that two spellings of one file compare equal. Qt
    // returns an empty string for a file that does not exist, so a deleted file matches another
    // missing one and not its own former path.
    static QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }
    // Asks AutoCAD when it was started and MicroStation otherwise, so one of the two must be
    // running before the call. Without an active drawing the result is empty.
    QString activeFile() const
    {
        const cadhost::Drawing* d = acad ? acad->activeDrawing() : ustn->activeDrawing();
        return d ? canonical(d->fullName()) : QString();
    }
    // The CAD is started and attached before the window is made, and the library check comes last
    // because it works on the window's own program state, options and configuration files.
    TVelmarFrm& besideMicroStation(const cadhost::UstnIdentity& identity, int kind)
    {
        startUstn(identity);
        attachAs(kind);
        TVelmarFrm& frm = windowWith(QStringLiteral("Mapa zasadnicza 500.cfg"));
        CadLibraryCheck(frm.program(), *frm.options(), frm.configurationFiles()).CheckCadLibraries();
        return frm;
    }
    // Finds the item by its object name. The ASSERTs leave only this helper, so after a missing or
    // disabled item the calling test runs on and its next checks fail too.
    void trigger(TVelmarFrm& frm, const char* name)
    {
        QAction* item = frm.findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(item->isEnabled()) << name;
        item->trigger();
    }
    // The session's files as the menu lists them, newest first.
    static QStringList history(TVelmarFrm& frm)
    {
        QStringList files;
        for (const QAction* item : frm.MenuFileHistory->actions())
            files << canonical(item->data().toString());
        return files;
    }
    // Triggers the first item whose canonical path equals the file's. For a file deleted meanwhile
    // both sides are empty strings, which still finds its item as long as it is the only missing
    // file in the list.
    static void chooseFromHistory(TVelmarFrm& frm, const QString& file)
    {
        for (QAction* item : frm.MenuFileHistory->actions())
            if (canonical(item->data().toString()) == canonical(file)) {
                item->trigger();
                return;
            }
        ADD_FAILURE() << "no history item for " << file.toStdString();
    }
    static QByteArray bytesOf(const QString& file) { return Sandbox::readFile(file); }

    // The resources argument names the folder under MZ500 whose seed is expected to be used, which
    // ties the CAD kind to its own set of prototypes.
    void walkMicroStation(const cadhost::UstnIdentity& identity, int kind, const QString& resources)
    {
        TVelmarFrm& frm = besideMicroStation(identity, kind);
        const QString prototype = configsFolder() + QStringLiteral("MZ500/%1/seed/seed2d.dgn").arg(resources);
        walk(frm, QStringLiteral("dgn"), prototype, [this](const QString& reference) {
            QString message;
            ASSERT_TRUE(ustn->attachReference(reference, QStringLiteral("podkład"), &message)) << message.toStdString();
            // The reference's text starts at (50, 50) and is 2 units high, so a point half a unit
            // to the right and up falls within its height.
            user.point({50.5, 50.5, 0});
        });
        EXPECT_EQ(user.pending(), 0);
        // Queued only now because walk ends by checking that no answer is left over; an earlier
        // one would fail that check.
        dialogs.answerMessage(mrNo);
        EXPECT_TRUE(frm.FormClose());
    }

    // New, Open, exchange by a clicked reference, return and the history, one after the other.
    // `attachAndClick` attaches the reference to the active file and scripts the click on it.
    void walk(TVelmarFrm& frm, const QString& extension, const QString& prototype,
              const std::function<void(const QString&)>& attachAndClick)
    {
        // The filter depends on the CAD family: AutoCAD gets one pattern, MicroStation also offers
        // RDL files. The same text is expected from the New and the Open dialog.
        const QString filter = extension == u"dwg" ? QStringLiteral("DWG|*.dwg") : QStringLiteral("DGN|*.dgn|RDL|*.rdl");
        ASSERT_TRUE(QFileInfo(prototype).isFile()) << prototype.toStdString();

        // "Nowy...": the prototype copied and opened.
        const QString created = folder() + QStringLiteral("/nowy.") + extension;
        dialogs.answerFile({created});
        trigger(frm, "MenuNewFile");
        const FileDialogRequest* request = dialogs.last<FileDialogRequest>();
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->kind, FileDialogRequest::Kind::Save);
        EXPECT_EQ(request->title, "Nowy plik");
        EXPECT_EQ(request->filter, filter);
        EXPECT_EQ(request->defaultExt, extension);
        EXPECT_TRUE(request->overwritePrompt);
        ASSERT_TRUE(request->buttonEdit);
        EXPECT_EQ(request->buttonEdit->buttonCaption, "Wybór konfiguracji...");
        EXPECT_FALSE(request->buttonEdit->editVisible);
        // Compared after the CAD has opened the copy, so this also shows that opening it wrote
        // nothing into it.
        EXPECT_EQ(bytesOf(created), bytesOf(prototype));
        EXPECT_EQ(activeFile(), canonical(created));
        EXPECT_EQ(history(frm), QStringList{canonical(created)});

        // "Otwórz...".
        const QString old = writeDrawing(QStringLiteral("stary.") + extension, Entity::line({0, 0, 0}, {10, 0, 0}));
        dialogs.answerFile({old});
        trigger(frm, "MenuOpenFile");
        EXPECT_EQ(dialogs.last<FileDialogRequest>()->kind, FileDialogRequest::Kind::Open);
        EXPECT_EQ(dialogs.last<FileDialogRequest>()->filter, filter);
        EXPECT_EQ(activeFile(), canonical(old));
        EXPECT_EQ(history(frm), QStringList({canonical(old), canonical(created)}));

        // The file of the clicked reference; the return is offered.
        const QString reference = writeDrawing(QStringLiteral("podkład.") + extension, Entity::text("dz. 12", {50, 50, 0}, 2.0));
        attachAndClick(reference);
        // The handler is called as if the menu were being opened, and is called again before each
        // look at the return item, whose enabled state is checked only after such a refresh. The
        // toolbar button below is checked without it.
        frm.Plik1Click();
        EXPECT_FALSE(frm.MenuReturnToPrevDesign->isEnabled());
        // The click scripted by attachAndClick is taken up during this trigger; the callers check
        // afterwards that no click is pending.
        trigger(frm, "Zmieplikwgkliknitegoelementu1");
        EXPECT_EQ(activeFile(), canonical(reference));
        EXPECT_EQ(canonical(frm.designFiles().PreviousDesign()), canonical(old));
        EXPECT_TRUE(frm.designFiles().ToolbarButtonExchangeDesignReturn->isEnabled());
        frm.Plik1Click();
        EXPECT_TRUE(frm.MenuReturnToPrevDesign->isEnabled());
        EXPECT_EQ(history(frm), QStringList({canonical(reference), canonical(old), canonical(created)}));

        // "Wymień plik na poprzedni (powrót)".
        trigger(frm, "MenuReturnToPrevDesign");
        EXPECT_EQ(activeFile(), canonical(old));
        // The return goes back one step and then forgets the file: it does not offer the reference
        // as the next one to go back to.
        EXPECT_TRUE(frm.designFiles().PreviousDesign().isEmpty());
        EXPECT_FALSE(frm.designFiles().ToolbarButtonExchangeDesignReturn->isEnabled());
        frm.Plik1Click();
        EXPECT_FALSE(frm.MenuReturnToPrevDesign->isEnabled());

        // The history reopens its files; a file used again moves to the top, once.
        chooseFromHistory(frm, created);
        EXPECT_EQ(activeFile(), canonical(created));
        dialogs.answerFile({old});
        trigger(frm, "MenuOpenFile");
        // "created" was reopened through the history just before and still stands last, so
        // choosing from the history does not move a file. Opening "old" by the dialog does: from
        // reference, old, created the list becomes old, reference, created. Had the history choice
        // counted too, "created" would be second.
        EXPECT_EQ(history(frm), QStringList({canonical(old), canonical(reference), canonical(created)}));
        // A file gone since does nothing.
        ASSERT_TRUE(QFile::remove(created));
        // The item is still listed although its file is gone. "old" has to stay active, and no
        // message answer is queued for this step.
        chooseFromHistory(frm, created);
        EXPECT_EQ(activeFile(), canonical(old));
        EXPECT_EQ(dialogs.unusedAnswers(), 0);
        EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
    }
};

TEST_F(DesignFilesTest, TheActiveDrawingFollowsNewOpenExchangeAndReturnInAutoCad)
{
    TVelmarFrm& frm = startedBesideAcad();
    const QString prototype = configsFolder() + QStringLiteral("MZ500/AutoCAD/template/mz500.dwt");
    walk(frm, QStringLiteral("dwg"), prototype, [this](const QString& reference) {
        // Attached through the bridge's own call, unlike the MicroStation walk, which attaches in
        // the embedded CAD directly.
        ASSERT_EQ(vkAttachReference(reference), vkDone);
        // The attached reference appears in the model space as an insert. The active file was
        // written with a single line, so the loop finds one insert and scripts one pick; a second
        // pick would stay pending and fail the check after the walk.
        const cadhost::Block& space = acad->activeDrawing()->modelSpace();
        for (int i = 0; i < space.count(); ++i)
            if (space.at(i).kind() == cadhost::EntityKind::Insert)
                user.pick(space.at(i).handle, {50, 50, 0});
    });
    EXPECT_EQ(user.pending(), 0);
    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

TEST_F(DesignFilesTest, TheActiveDesignFileFollowsNewOpenExchangeAndReturnInMicroStationConnect)
{
    // CONNECT takes its prototype from the MicroStation8 folder; there is no separate folder for
    // it in this expectation.
    walkMicroStation(cadhost::UstnIdentity::connect(), CadKind::Ustn, QStringLiteral("MicroStation8"));
}

// V7 has no automation: key-ins and BASIC macros.
TEST_F(DesignFilesTest, TheActiveDesignFileFollowsNewOpenExchangeAndReturnInMicroStationV7)
{
    walkMicroStation(cadhost::UstnIdentity::v7(), CadKind::Ustn7, QStringLiteral("MicroStation7"));
}

// The prototype is never copied over itself nor over the drawing the CAD holds, and a copy that
// fails leaves every file as it was and nothing in the history.
TEST_F(DesignFilesTest, ANewFileThatCannotBeMadeLosesNothing)
{
    TVelmarFrm& frm = besideMicroStation(cadhost::UstnIdentity::connect(), CadKind::Ustn);
    const QString prototype = configsFolder() + QStringLiteral("MZ500/MicroStation8/seed/seed2d.dgn");
    // A drawing is opened through the menu first, so that the CAD holds a file that could be
    // overwritten and the history has an entry that could be lost.
    const QString open = writeDrawing(QStringLiteral("otwarty.dgn"), Entity::line({0, 0, 0}, {10, 0, 0}));
    dialogs.answerFile({open});
    trigger(frm, "MenuOpenFile");
    ASSERT_EQ(activeFile(), canonical(open));
    // The bytes and the history are taken after the opening and before the first refused attempt;
    // each case below is compared with this one state.
    const QByteArray prototypeBytes = bytesOf(prototype);
    const QByteArray openBytes = bytesOf(open);
    const QStringList files = history(frm);
    // The open drawing's folder reached through a link is still its folder.
    const QString link = sandbox.root() + QStringLiteral("/skrót");
    // The path through the link differs as text from the path the drawing was opened by, so
    // comparing the two strings would miss that they are one file.
    ASSERT_TRUE(QFile::link(folder(), link));

    struct Case
    {
        // The path answered in the save dialog. In the expected message it replaces %1, written
        // with the platform's separators.
        QString target;
        QString message;
        MsgDlgType type;
    };
    // The first three targets are existing files that would be overwritten: the prototype, the
    // open drawing and the open drawing through the link. The fourth lies in a folder that does
    // not exist, so there the copying itself fails.
    const Case cases[] = {
        {prototype, "Plik %1 jest plikiem prototypowym (seed); podaj inną nazwę nowego pliku.", MsgDlgType::Warning},
        {open, "Plik %1 jest otwarty w programie CAD; podaj inną nazwę nowego pliku.", MsgDlgType::Warning},
        {link + QStringLiteral("/otwarty.dgn"), "Plik %1 jest otwarty w programie CAD; podaj inną nazwę nowego pliku.",
         MsgDlgType::Warning},
        {folder() + QStringLiteral("/brak/nowy.dgn"),
         "Nie udało się skopiować pliku prototypowego " + QDir::toNativeSeparators(prototype) + " do pliku %1.",
         MsgDlgType::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        dialogs.answerFile({c.target});
        dialogs.answerMessage(mrOk);
        trigger(frm, "MenuNewFile");
        const MessageRequest* message = dialogs.last<MessageRequest>();
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->text, QString(c.message).arg(QDir::toNativeSeparators(c.target)) +
                                     QStringLiteral("\nNowy plik nie został utworzony."));
        // A target refused for what it is gives a warning; a copy that was tried and failed gives
        // an error.
        EXPECT_EQ(message->type, c.type);
        EXPECT_EQ(bytesOf(prototype), prototypeBytes);
        EXPECT_EQ(bytesOf(open), openBytes);
        EXPECT_EQ(activeFile(), canonical(open));
        EXPECT_EQ(history(frm), files);
    }
    // The missing folder must not be created to make the copy succeed.
    EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("/brak")));
    // Hidden files are listed too, so a temporary file left under a dotted name would also show up
    // here.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"otwarty.dgn"}) << "no half-made file";
    EXPECT_EQ(dialogs.unusedAnswers(), 0);
    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

// A file the CAD does not open is said so and kept out of the session's files.
TEST_F(DesignFilesTest, AFileTheCadDoesNotOpenIsNotRemembered)
{
    TVelmarFrm& frm = startedBesideAcad();
    // A readable file is opened first, so that the failed opening has an active drawing and a
    // history to leave unchanged.
    const QString good = writeDrawing(QStringLiteral("dobry.dwg"), Entity::line({0, 0, 0}, {10, 0, 0}));
    dialogs.answerFile({good});
    trigger(frm, "MenuOpenFile");
    ASSERT_EQ(activeFile(), canonical(good));
    const QString broken = folder() + QStringLiteral("/zepsuty.dwg");
    // The extension is right but the content is plain text, so the file passes the dialog and
    // fails only in the CAD. It is closed before the command so that the bytes are on disk.
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("to nie jest rysunek");
    file.close();

    dialogs.answerFile({broken});
    dialogs.answerMessage(mrOk);
    trigger(frm, "MenuOpenFile");
    const MessageRequest* message = dialogs.last<MessageRequest>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text, "Program CAD nie otworzył pliku " + QDir::toNativeSeparators(broken) + ".");
    EXPECT_EQ(message->type, MsgDlgType::Error);
    EXPECT_EQ(activeFile(), canonical(good));
    EXPECT_EQ(history(frm), QStringList{canonical(good)});
    EXPECT_EQ(dialogs.unusedAnswers(), 0);
    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

// A configuration picked by the dialog's button is loaded only after the changes of the one in
// use were offered for saving; when no file is made, the one in use comes back.
TEST_F(DesignFilesTest, AConfigurationChosenInTheDialogLoadsAfterItsChangesAreOffered)
{
    TVelmarFrm& frm = startedBesideAcad();
    // The copy has the same content as the sample under another name. The two configurations can
    // therefore be told apart by ConfigName, and the options from the file by the one check box
    // changed below.
    ASSERT_TRUE(QFile::copy(samplePath(), configsFolder() + QStringLiteral("Inna.cfg")));
    // Stands in for the person's choice of a configuration and is replaced before each step that
    // needs another one.
    frm.setChooser([](ProgramState&, const QString&) { return QStringLiteral("Inna.cfg"); });
    ConfigOptions& o = *frm.options();
    const bool setColor = o.CheckBoxSetColor->isChecked();
    o.CheckBoxSetColor->setChecked(!setColor); // a change of the sample not saved yet
    const QString changed = QStringLiteral("Konfiguracja Mapa zasadnicza 500.cfg została zmieniona. Czy mam zapisać zmiany?");

    // Cancelled: nothing is loaded, nothing made.
    const QString first = folder() + QStringLiteral("/pierwszy.dwg");
    dialogs.answerFile({first}, 1, true);
    dialogs.answerMessage(mrCancel);
    trigger(frm, "MenuNewFile");
    EXPECT_EQ(dialogs.last<MessageRequest>()->text, changed);
    EXPECT_EQ(frm.program().ConfigName, "Mapa zasadnicza 500.cfg");
    // The unsaved change is still in the window after Cancel, so the options were not reloaded
    // behind the question.
    EXPECT_EQ(o.CheckBoxSetColor->isChecked(), !setColor);
    EXPECT_FALSE(QFileInfo::exists(first));

    // Not saved: the chosen configuration is loaded and the file made.
    dialogs.answerFile({first}, 1, true);
    dialogs.answerMessage(mrNo);
    trigger(frm, "MenuNewFile");
    EXPECT_EQ(frm.program().ConfigName, "Inna.cfg");
    // The box is back at the value the sample has, as "Inna.cfg" is its copy. This shows that the
    // options were read from the chosen file and that the declined change was not carried over.
    EXPECT_EQ(o.CheckBoxSetColor->isChecked(), setColor);
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_EQ(activeFile(), canonical(first));

    // A configuration without a prototype: no file, and the configuration before comes back.
    QFile source(samplePath());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray text = source.readAll();
    // Only the resource folder is emptied and the rest stays as in the sample, so the missing
    // folder is the one reason for having no prototype.
    text.replace("EditResFolder=MZ500", "EditResFolder=");
    sandbox.writeFile(QStringLiteral("program/Cfg/Bez zasobów.cfg"), text);
    frm.setChooser([](ProgramState&, const QString&) { return QStringLiteral("Bez zasobów.cfg"); });
    const QString second = folder() + QStringLiteral("/drugi.dwg");
    dialogs.answerFile({second}, 1, true);
    // One answer is enough: "Inna.cfg" was loaded just before and not changed, so no question
    // about saving comes ahead of the message about the folder.
    dialogs.answerMessage(mrOk);
    trigger(frm, "MenuNewFile");
    EXPECT_EQ(dialogs.last<MessageRequest>()->text,
              "Folder zasobów w konfiguracji Bez zasobów.cfg jest nieokreślony, więc nie mogłem znaleźć pliku "
              "prototypowego (seed).\nNowy plik nie został utworzony.");
    // The chosen configuration has to be loaded before its lack of a resource folder can be found,
    // so the one in use before must be put back after the failure.
    EXPECT_EQ(frm.program().ConfigName, "Inna.cfg");
    EXPECT_FALSE(QFileInfo::exists(second));

    // "Otwórz..." loads the chosen one after the file is open, asking first as well.
    o.CheckBoxSetColor->setChecked(!o.CheckBoxSetColor->isChecked());
    frm.setChooser([](ProgramState&, const QString&) { return QStringLiteral("Mapa zasadnicza 500.cfg"); });
    dialogs.answerFile({first}, 1, true);
    // The question names "Inna.cfg", the configuration being left, and not the one chosen.
    // Declining it still lets the new one load.
    dialogs.answerMessage(mrNo);
    trigger(frm, "MenuOpenFile");
    EXPECT_EQ(dialogs.last<MessageRequest>()->text,
              "Konfiguracja Inna.cfg została zmieniona. Czy mam zapisać zmiany?");
    EXPECT_EQ(frm.program().ConfigName, "Mapa zasadnicza 500.cfg");
    EXPECT_EQ(dialogs.unusedAnswers(), 0);
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

TEST_F(DesignFilesTest, ThePrototypeIsTheNamedOneTheOnlyOneOrTheOneChosen)
{
    // No CAD is started here. The kind alone is set, before the window is made, and it decides
    // that the prototypes are looked for under MicroStation8.
    vkCadKind = CadKind::Ustn;
    TVelmarFrm& frm = windowWith(QStringLiteral("Mapa zasadnicza 500.cfg"));
    ConfigOptions& o = *frm.options();
    const QString seeds = configsFolder() + QStringLiteral("MZ500/MicroStation8/seed/");
    const QString shown = QDir::toNativeSeparators(seeds);
    // Reads the latest message, or gives an empty string when none was shown, so that a missing
    // message fails a comparison instead of dereferencing null.
    const auto informed = [this]() { return dialogs.last<MessageRequest>() ? dialogs.last<MessageRequest>()->text : QString(); };

    // The only file, also when the named one is missing (after saying so).
    EXPECT_EQ(frm.CreateDrawingFromSeed(true), seeds + "seed2d.dgn");
    // A name that fits no file is reported and then passed over: the folder still holds just one
    // file, and that one is used.
    o.EditSeed->setText("brak.dgn");
    dialogs.answerMessage(mrOk);
    EXPECT_EQ(frm.CreateDrawingFromSeed(true), seeds + "seed2d.dgn");
    EXPECT_EQ(informed(), "Nie znaleziono pliku prototypowego (seed) o nazwie brak.dgn w folderze " + shown);

    // The named one among several, in any case; else the one chosen, the last preselected.
    QFile::copy(seeds + "seed2d.dgn", seeds + "mapa.dgn");
    // With this copy the folder holds three files. The name contains " (", where the list's
    // reading of an item stops, so a result taken from the list text would be cut to "wzór".
    QFile::copy(seeds + "seed2d.dgn", seeds + "wzór (3d).dgn");
    o.EditSeed->setText("MAPA.DGN");
    // The result carries the name as it is on disk although the option was typed in capitals. It
    // is also remembered, which the preselection in the first window below depends on.
    EXPECT_EQ(QFileInfo(frm.CreateDrawingFromSeed(true)).fileName(), "mapa.dgn");
    o.EditSeed->clear();
    // The two windows are expected in this order, one for each of the next two calls; both are
    // described before the first call because each call waits for its window to be answered.
    WindowScript script;
    script.expect("SelTextFrm", [](QDialog& window) {
        auto& choice = static_cast<TSelTextFrm&>(window);
        EXPECT_EQ(choice.windowTitle(), "Tworzenie nowego pliku");
        EXPECT_EQ(choice.Label1->text(), "Wybierz plik prototypowy:");
        ASSERT_EQ(choice.ListBox1->count(), 3);
        EXPECT_EQ(choice.ListBox1->item(0)->text(), "mapa.dgn");
        EXPECT_EQ(choice.ListBox1->item(2)->text(), "wzór (3d).dgn");
        // Row 0 is "mapa.dgn", which the call before found by its name without any window, so a
        // prototype found counts as the last one just as a chosen one does.
        EXPECT_EQ(choice.ListBox1->currentRow(), 0) << "the prototype found last";
        savePicture(choice, "nowy_plik_wybor_prototypu");
        choice.ListBox1->setCurrentRow(2);
        clickButton(choice, "BitBtn1");
    });
    // The second window opens on the choice made in the first and is left by the other button, so
    // the call returns an empty path.
    script.expect("SelTextFrm", [](QDialog& window) {
        auto& choice = static_cast<TSelTextFrm&>(window);
        EXPECT_EQ(choice.ListBox1->currentRow(), 2) << "the prototype chosen last";
        clickButton(choice, "BitBtn2");
    });
    // The name is the whole file's, though the list reads an item up to " (".
    EXPECT_EQ(frm.CreateDrawingFromSeed(true), seeds + "wzór (3d).dgn");
    // Queued between the two calls, because only the second one, left without a choice, ends in a
    // message.
    dialogs.answerMessage(mrOk);
    EXPECT_EQ(frm.CreateDrawingFromSeed(true), QString());
    EXPECT_EQ(informed(), "Nie wybrano pliku prototypowego (seed) więc nowy plik nie został utworzony");
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();

    // No prototype at all, or no resource folder: said only when messages are asked for.
    for (const QString& name : QDir(seeds).entryList(QDir::Files))
        QFile::remove(seeds + name);
    dialogs.answerMessage(mrOk);
    EXPECT_EQ(frm.CreateDrawingFromSeed(true), QString());
    EXPECT_EQ(informed(), "Nie znaleziono pliku prototypowego (seed) w folderze " + shown + "\nNowy plik nie został utworzony.");
    // The seed folder is empty by now as well, yet the message expected is the one about the
    // undefined resource folder, so that is checked before any search for files.
    o.EditResFolder->clear();
    dialogs.answerMessage(mrOk);
    EXPECT_EQ(frm.CreateDrawingFromSeed(true), QString());
    EXPECT_EQ(informed(), "Folder zasobów w konfiguracji Mapa zasadnicza 500.cfg jest nieokreślony, więc nie mogłem "
                          "znaleźć pliku prototypowego (seed).\nNowy plik nie został utworzony.");
    // Counting the dialogs before and after shows that the call with false asks nothing, though it
    // fails for the same reason as the one above.
    const size_t asked = dialogs.asked().size();
    EXPECT_EQ(frm.CreateDrawingFromSeed(false), QString());
    EXPECT_EQ(dialogs.asked().size(), asked);
    EXPECT_EQ(dialogs.unusedAnswers(), 0);
}

// The prototype chosen last is forgotten when a configuration with a definitions file loads.
TEST_F(DesignFilesTest, TheLastPrototypeIsForgottenWithTheDefinitions)
{
    vkCadKind = CadKind::Ustn;
    TVelmarFrm& frm = windowWith(QStringLiteral("Mapa zasadnicza 500.cfg"));
    // With one prototype in the folder the call finds it without asking, and even without messages
    // the file is remembered.
    ASSERT_FALSE(frm.CreateDrawingFromSeed(false).isEmpty());
    EXPECT_FALSE(frm.LastSeedFile().isEmpty());
    // The configuration already in use is loaded again, so its name stays the same and it is the
    // loading itself that clears the remembered file.
    EXPECT_TRUE(frm.ChangeConfiguration(QStringLiteral("Mapa zasadnicza 500.cfg"), false));
    EXPECT_TRUE(frm.LastSeedFile().isEmpty());
}

} // namespace
