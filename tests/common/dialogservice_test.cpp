/*
 * Checks the dialogs at three levels: the scripted service that stands in for a user, the file
 * dialog classes that turn their settings into a request, and the Qt service that shows real
 * windows. ScopedDialogService makes one service current for the length of a test, and the helper
 * functions then go through it. Scripted answers must be queued before the call that asks for
 * them. In the same way WhenModal has to be set up before a real dialog opens, because that call
 * does not return until the window is closed.
 */
#include "common/filedialogs.h"
#include "common/files.h"
#include "common/inputquery.h"
#include "common/inputqueryfrm.h"
#include "common/qtdialogservice.h"
#include "common/scripteddialogservice.h"
#include "modalhelper.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

TEST(ScriptedDialogService, AnswersInOrderAndRecordsWhatWasAsked)
{
    ScriptedDialogService script;
    ScopedDialogService scoped(script);
    // Three answers serve four dialogs: the info box at the end takes none and still causes no
    // problem report.
    script.answerMessage(mrYes);
    script.answerInput("2,5");
    script.cancelInput();

    EXPECT_EQ(DialogService::current().showMessage(
                  MessageRequest("Czy chcesz kontynuować?", MsgDlgType::Warning, mbYesNo)),
              mrYes);
    QString spacing = "1,0";
    EXPECT_TRUE(OvInputQuery("Szrafura skarpy", "Rozstaw kresek:", spacing));
    EXPECT_EQ(spacing, "2,5");
    EXPECT_EQ(OvInputBox("Wstawianie kolumny", "Podaj nazwę:", "Kod"), "")
        << "cancelled, even with a default";
    ShowInfoBox("Informacja", "Zmiany w konfiguracji...");

    ASSERT_EQ(script.asked().size(), 4u);
    const auto& message = std::get<MessageRequest>(script.asked()[0]);
    EXPECT_EQ(message.type, MsgDlgType::Warning);
    EXPECT_EQ(message.buttons, mbYesNo);
    // The request keeps the value from before the answer, "1,0", although the caller's variable
    // now holds "2,5".
    EXPECT_EQ(std::get<InputQueryRequest>(script.asked()[1]).value, "1,0");
    EXPECT_EQ(script.last<InputQueryRequest>()->value, "Kod");
    EXPECT_EQ(script.last<InfoBoxRequest>()->text, "Zmiany w konfiguracji...");
    EXPECT_TRUE(script.problems().isEmpty());
    EXPECT_EQ(script.unusedAnswers(), 0);
}

TEST(ScriptedDialogService, UnscriptedOrMismatchedDialogIsCancelledAndReported)
{
    ScriptedDialogService script;
    ScopedDialogService scoped(script);
    // Only a folder answer is queued, so the input query and the message below find nothing that
    // fits. Both are cancelled, and the answer stays in place for the first folder dialog.
    script.answerFolder("/data");

    QString value = "x";
    EXPECT_FALSE(OvInputQuery("Kreślenie symboli", "Nazwa:", value));
    EXPECT_EQ(value, "x");
    EXPECT_EQ(DialogService::current().showMessage(MessageRequest("?")), mrCancel);
    ASSERT_EQ(script.problems().size(), 2);
    EXPECT_EQ(script.unusedAnswers(), 1) << "a mismatched answer waits for its own dialog";

    QString folder;
    BrowseForFolder("Folder konfiguracji", "C:\\Cfg", false, folder);
    EXPECT_EQ(folder, "/data");
    EXPECT_FALSE(script.last<FolderRequest>()->allowNewFolder);

    // The queue is empty by now, which makes the third problem. Unlike a cancelled OvInputQuery,
    // which leaves its value alone, a cancelled folder dialog empties the variable.
    BrowseForFolder("Folder konfiguracji", "", true, folder);
    EXPECT_EQ(folder, "") << "cancelled";
    EXPECT_EQ(script.problems().size(), 3);
}

TEST(FileDialogs, ExecuteAsksTheServiceAndTakesTheAnswer)
{
    ScriptedDialogService script;
    ScopedDialogService scoped(script);

    TSaveDialogEx save;
    save.setFilter("Pliki tekstowe CSV (*.csv)|*.csv|Wszystkie pliki (*.*)|*.*");
    save.setDefaultExt("csv");
    save.setOptions(TFileDialog::ofOverwritePrompt);
    save.setShowPlacesBar(true);
    save.setFileName("stary.csv");
    script.cancelFile();
    EXPECT_FALSE(save.Execute());
    EXPECT_EQ(save.fileName(), "stary.csv") << "a cancelled dialog keeps the name";
    // The second argument is the chosen filter, counted from 1, so 2 stands for "Wszystkie pliki".
    script.answerFile({"/tmp/nowy.csv"}, 2);
    EXPECT_TRUE(save.Execute());
    EXPECT_EQ(save.fileName(), "/tmp/nowy.csv");
    EXPECT_EQ(save.filterIndex(), 2);
    const FileDialogRequest* asked = script.last<FileDialogRequest>();
    EXPECT_EQ(asked->kind, FileDialogRequest::Kind::Save);
    EXPECT_TRUE(asked->overwritePrompt && asked->showPlacesBar);
    EXPECT_EQ(asked->defaultExt, "csv");
    // A plain save dialog sends no button-and-edit part.
    EXPECT_FALSE(asked->buttonEdit.has_value());

    // The button-and-edit dialog: the button runs the form's handler while the dialog is open.
    TButtonEditOpenDialog open;
    open.setButtonCaption("Wybór konfiguracji...");
    open.setButtonWidth(160);
    open.setEditText("K1");
    int clicks = 0;
    QObject::connect(&open, &TButtonEditDialog::OnButtonClick, [&] { ++clicks; });
    // The third argument presses the extra button and the fourth is the text left in the edit.
    // With several files chosen, fileName() gives the first.
    script.answerFile({"/tmp/a.dgn", "/tmp/b.dgn"}, 1, true, "K2");
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(open.files(), (QStringList{"/tmp/a.dgn", "/tmp/b.dgn"}));
    EXPECT_EQ(open.fileName(), "/tmp/a.dgn");
    EXPECT_EQ(open.editText(), "K2");
    EXPECT_EQ(script.last<FileDialogRequest>()->buttonEdit->buttonWidth, 160);

    // The old-style dialog has no room for the button and edit, so they are left out of the
    // request. The scripted press then finds no button: clicks stays at 1 and a problem is
    // recorded.
    open.setOptions(TFileDialog::ofOldStyleDialog);
    script.answerFile({"/tmp/c.dgn"}, 1, true);
    EXPECT_TRUE(open.Execute());
    EXPECT_FALSE(script.last<FileDialogRequest>()->buttonEdit.has_value());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(script.problems().size(), 1) << "no extra button to press";

    // Another filter chosen in the dialog: the form's handler sets the default extension.
    TSaveDialogEx design;
    design.setFilter("DGN|*.dgn|RDL|*.rdl");
    design.setDefaultExt("dgn");
    // The handler reads filterIndex(), so the new index has to be in place before the signal is
    // sent. With filter 2 it then sets "rdl".
    QObject::connect(&design, &TFileDialog::OnTypeChange,
                     [&] { design.setDefaultExt(design.filterIndex() == 2 ? "rdl" : "dgn"); });
    script.answerFile({"/tmp/plan.rdl"}, 2);
    EXPECT_TRUE(design.Execute());
    EXPECT_EQ(design.defaultExt(), "rdl");
}

TEST(FileDialogs, NameFiltersFromTheProgramsFilterText)
{
    struct Case
    {
        const char* filter;
        QStringList expected;
    };
    // Labels and masks alternate, separated by bars. Masks missing from the label are added in
    // parentheses, and semicolons between masks become blanks, as Qt expects. An empty mask or a
    // label without one yields no filter.
    const Case cases[] = {
        {"Pliki tekstowe CSV (*.csv)|*.csv|Wszystkie pliki (*.*)|*.*",
         {"Pliki tekstowe CSV (*.csv)", "Wszystkie pliki (*.*)"}},
        {"SBM|*.sbm|DDD|*.ddd", {"SBM (*.sbm)", "DDD (*.ddd)"}},
        {"Pliki HTML (*.htm;*.html)|*.htm;*.html", {"Pliki HTML (*.htm *.html)"}},
        // Parentheses that are not the masks must not stand in for them.
        {"Tabela (stara)|*.db", {"Tabela (stara) (*.db)"}},
        {"Bez maski||Zła", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileDialogNameFilters(c.filter), c.expected) << c.filter;
}

TEST(QtDialogService, InputBoxCancelledReturnsEmptyAndOkReturnsTheEdit)
{
    QtDialogService real;
    const ScopedDialogService scoped(real);
    // The lambda runs while the dialog is open. An ASSERT in it leaves only the lambda, not the
    // test.
    WhenModal([](QWidget* modal) {
        auto* form = qobject_cast<TOvInputQueryFrm*>(modal);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Edit1->text(), "Kod");
        EXPECT_EQ(form->Label1->text(), "Podaj nazwę:");
        EXPECT_EQ(form->windowTitle(), "Zmiana nazwy kolumny");
        // The text is changed before cancelling, which shows that neither the edit nor the default
        // is returned.
        form->Edit1->setText("Inny");
        form->BitBtn2->click(); // "Anuluj"
    });
    EXPECT_EQ(OvInputBox("Zmiana nazwy kolumny", "Podaj nazwę:", "Kod"), "");

    WhenModal([](QWidget* modal) {
        auto* form = qobject_cast<TOvInputQueryFrm*>(modal);
        ASSERT_NE(form, nullptr);
        form->Edit1->setText("Nowa");
        form->BitBtn1->click();
    });
    EXPECT_EQ(OvInputBox("Zmiana nazwy kolumny", "Podaj nazwę:", "Kod"), "Nowa");

    WhenModal([](QWidget* modal) {
        auto* form = qobject_cast<TOvInputQueryFrm*>(modal);
        ASSERT_NE(form, nullptr);
        // The info box uses the same form as the input box, with the edit and the other two
        // buttons hidden.
        EXPECT_TRUE(form->BitBtn3->isVisibleTo(form));
        EXPECT_FALSE(form->BitBtn1->isVisibleTo(form) || form->BitBtn2->isVisibleTo(form) ||
                     form->Edit1->isVisibleTo(form));
        form->BitBtn3->click();
    });
    ShowInfoBox("Informacja", "Zmiany w konfiguracji będą uwzględnione.");
}

TEST(QtDialogService, MessageReturnsTheButtonChosen)
{
    QtDialogService real;
    const ScopedDialogService scoped(real);
    struct Case
    {
        MsgDlgButtons buttons;
        // The caption has to match the button's text exactly, including the ampersand of its
        // shortcut key.
        const char* press;
        int expected;
    };
    const Case cases[] = {
        {mbYesNo, "&Nie", mrNo},
        {mbYes | mbCancel, "&Tak", mrYes},
        {mbRetry | mbCancel, "P&onów", mrRetry},
        {mbOK, "OK", mrOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        WhenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), "Ostrzeżenie");
            // The button is found by its caption, so a wrong translation would leave the box open
            // with nothing pressed.
            for (QAbstractButton* button : box->buttons())
                if (button->text() == c.press)
                    button->click();
        });
        EXPECT_EQ(DialogService::current().showMessage(
                      MessageRequest("Czy chcesz kontynuować?", MsgDlgType::Warning, c.buttons)),
                  c.expected);
    }
    // No button is pressed here; the window is closed as by its frame.
    WhenModal([](QWidget* modal) { modal->close(); });
    EXPECT_EQ(DialogService::current().showMessage(MessageRequest("?", MsgDlgType::Error, mbYesNo)),
              mrNo)
        << "closing a Yes/No question answers No";
}

TEST(QtDialogService, FileDialogShowsTheExtraButtonAndEdit)
{
    QTemporaryDir dir;
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.title = "Nowy plik";
    request.filter = "Pliki DGN (*.dgn)|*.dgn";
    request.defaultExt = "dgn";
    request.initialDir = dir.path();
    int clicks = 0;
    // The handler is called while the dialog is still open, and the edit's last text comes back in
    // the result.
    request.buttonEdit = FileDialogRequest::ButtonEdit{
        "Wybór konfiguracji...", true, 160, true, "K1", [&] { ++clicks; }};
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        auto* button = dialog->findChild<QPushButton*>("ButtonEditButton");
        auto* edit = dialog->findChild<QLineEdit*>("ButtonEditEdit");
        ASSERT_TRUE(button && edit);
        EXPECT_EQ(button->text(), "Wybór konfiguracji...");
        EXPECT_EQ(button->width(), 160);
        EXPECT_EQ(edit->text(), "K1");
        button->click();
        edit->setText("K2");
        // The name is given without an extension, so ".dgn" in the result can only come from
        // defaultExt.
        dialog->selectFile(dir.filePath("plan"));
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const FileDialogResult result = QtDialogService().chooseFile(request);
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(result.editText, "K2");
    ASSERT_EQ(result.files.size(), 1);
    EXPECT_EQ(result.files.front(), dir.filePath("plan.dgn")) << "the default extension is added";

    // The extension follows the filter the user chooses.
    request.filter = "DGN|*.dgn|RDL|*.rdl";
    request.buttonEdit.reset();
    // defaultExt in the request is still "dgn". The ".rdl" in the result therefore has to come
    // from this function, called with filter 2.
    request.onTypeChange = [](int filterIndex) { return filterIndex == 2 ? QString("rdl") : QString("dgn"); };
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->selectNameFilter("RDL (*.rdl)");
        // The signal stands for the user's own choice in the filter list, so it is sent by hand
        // after the filter is set from code.
        emit dialog->filterSelected("RDL (*.rdl)");
        dialog->selectFile(dir.filePath("plan"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const FileDialogResult rdl = QtDialogService().chooseFile(request);
    ASSERT_EQ(rdl.files.size(), 1);
    EXPECT_EQ(rdl.files.front(), dir.filePath("plan.rdl"));
    EXPECT_EQ(rdl.filterIndex, 2);
}
