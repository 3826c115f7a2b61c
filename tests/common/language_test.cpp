/*
 * Checks the two uses of a language file: single messages looked up by key, and whole forms
 * translated by the names of their components. LangMsg reads the [Messages] section through one
 * global component, so those tests point it at a file with a guard that clears it afterwards.
 * Translate works on a separate TLanguage, takes paths and texts from [Translations] and sets the
 * properties of the widgets it finds. A form must therefore exist, with its object names set,
 * before Translate is called.
 */
#include "common/language.h"

#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The global component reads the given file for one test.
class GlobalLanguageFile
{
public:
    // With createKeys on, LangMsg writes the keys it misses into the file; by default the file
    // stays as it was.
    explicit GlobalLanguageFile(const QString& fileName, bool createKeys = false)
    {
        GlobalLanguage().LanguageFile = fileName;
        GlobalLanguage().CreateEmptyMessagesKeys = createKeys;
    }
    // Sets fixed values rather than the earlier ones, so the end of a nested guard would also
    // switch off the outer one.
    ~GlobalLanguageFile()
    {
        GlobalLanguage().LanguageFile.clear();
        GlobalLanguage().CreateEmptyMessagesKeys = false;
    }
};

// A form as the designer builds it: components nested in a group box and a tab page.
struct TestForm
{
    TestForm()
    {
        // Object names are what the paths in the language files refer to; renaming one here breaks
        // its path.
        form.setObjectName("TestFrm");
        form.setWindowTitle("Okno");
        auto* layout = new QVBoxLayout(&form);
        group = new QGroupBox("Grupa", &form);
        group->setObjectName("GroupBox1");
        layout->addWidget(group);
        auto* inner = new QVBoxLayout(group);
        label = new QLabel("Etykieta", group);
        label->setObjectName("Label1");
        inner->addWidget(label);
        combo = new QComboBox(group);
        combo->setObjectName("ComboBox1");
        combo->addItems({"a", "b", "c"});
        inner->addWidget(combo);
        memo = new QPlainTextEdit(&form);
        memo->setObjectName("Memo1");
        layout->addWidget(memo);
        tabs = new QTabWidget(&form);
        tabs->setObjectName("PageControl1");
        auto* page = new QWidget;
        page->setObjectName("TabSheet1");
        tabs->addTab(page, "Strona");
        layout->addWidget(tabs);
        panel = new QWidget(&form); // placed by hand, outside the layout
        panel->setObjectName("Panel1");
        // A layout would set the size again, so a translated Width or Height can be checked only
        // on a widget outside it.
        panel->setGeometry(5, 5, 40, 30);
        menu = new QMenu("Plik", &form);
        menu->setObjectName("MenuFile");
        menu->addAction("Otwórz")->setObjectName("MenuOpen");
        form.resize(300, 200);
        form.show();
    }

    // Owns the widgets below as their Qt ancestor: the pointers hold as long as the form does and
    // must not be deleted.
    QWidget form;
    QGroupBox* group;
    QLabel* label;
    QComboBox* combo;
    QPlainTextEdit* memo;
    QTabWidget* tabs;
    QWidget* panel;
    QMenu* menu;
};

} // namespace

TEST(Language, MessagesWithoutALanguageFileAreTheirDefaults)
{
    EXPECT_EQ(LangMsg("WaitFrmMsg1", "Proszę czekać..."), "Proszę czekać...");
    EXPECT_EQ(LangMsg("WaitFrmMsg1", ""), "???");
    // The codes #13#10 become a real line break in a default text as well, not just in one read
    // from a file.
    EXPECT_EQ(LangMsg("K", "Pierwsza#13#10Druga"), "Pierwsza\r\nDruga");
}

TEST(Language, MessagesFromTheLanguageFile)
{
    const Sandbox sandbox;
    const QString file = sandbox.writeFile("lang/en.ini", "[Messages]\r\n"
                                                          "Hello=Hello\r\n"
                                                          "TwoLines=First#13#10Second\r\n"
                                                          "Empty=\r\n");
    // Declared after the sandbox and so destroyed before it: the global component lets go of the
    // file first.
    const GlobalLanguageFile use(file);
    const struct
    {
        const char* key;
        const char* defaultText;
        const char* text;
    } cases[] = {
        {"Hello", "Dzień dobry", "Hello"},
        {"hello", "Dzień dobry", "Hello"},
        {"TwoLines", "x", "First\r\nSecond"},
        {"Empty", "Pusty", "Pusty"},
        {"Empty", "", "???"},
        {"Missing", "Brak", "Brak"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LangMsg(c.key, c.defaultText), c.text) << c.key;
    EXPECT_EQ(Sandbox::readFile(file).count("Missing"), 0) << "keys are only added when asked";
}

TEST(Language, MissingKeysAreAddedToAnExistingFileOnly)
{
    const Sandbox sandbox;
    const QString file = sandbox.writeFile("en.ini", "[Messages]\r\nHello=Hello\r\n");
    {
        // The block ends this guard, and clears its settings, before the next one is made.
        const GlobalLanguageFile use(file, true);
        // The key is missing, so the default is written to the file and returned. The next call
        // passes another default to show that the stored text wins.
        EXPECT_EQ(LangMsg("NewKey", "Wiersz 1\r\nWiersz 2"), "Wiersz 1\r\nWiersz 2");
        EXPECT_EQ(LangMsg("NewKey", "inny"), "Wiersz 1\r\nWiersz 2") << "read back from the file";
    }
    // An entry has to stay on one line, so the line break is stored as #13#10.
    EXPECT_EQ(Sandbox::readFile(file),
              "[Messages]\r\nHello=Hello\r\nNewKey=Wiersz 1#13#10Wiersz 2\r\n");

    const QString absent = sandbox.root() + "/absent.ini";
    const GlobalLanguageFile use(absent, true);
    EXPECT_EQ(LangMsg("NewKey", "tekst"), "tekst");
    EXPECT_FALSE(QFileInfo::exists(absent));
}

TEST(Language, TranslateSetsFormPropertiesByTheirDesignerNames)
{
    const Sandbox sandbox;
    // A path is form, component and property, or form and property for the form itself. Case and
    // the spaces around its parts do not matter. Paths that lead to no open form, component or
    // property are passed over without stopping the rest.
    const QString file = sandbox.writeFile("en.ini", "[Translations]\r\n"
                                                     "TestFrm.Caption=Window\r\n"
                                                     "testfrm.groupbox1.CAPTION=Group\r\n"
                                                     "TestFrm.Label1.Caption=one;two\r\n"
                                                     "TestFrm.Label1.Hint=Tip#13second line\r\n"
                                                     " TestFrm . ComboBox1 . Items = Yes ; No ;\r\n"
                                                     "TestFrm.Memo1.Lines=single#13line\r\n"
                                                     "TestFrm.TabSheet1.Caption=Page\r\n"
                                                     "TestFrm.MenuFile.Caption=File\r\n"
                                                     "TestFrm.MenuOpen.Caption=Open\r\n"
                                                     "TestFrm.Panel1.Width=77\r\n"
                                                     "TestFrm.Panel1.Height=3.5\r\n"
                                                     "TestFrm.Label1.NoSuchProperty=x\r\n"
                                                     "TestFrm.NoSuchComponent.Caption=x\r\n"
                                                     "ClosedFrm.Label1.Caption=x\r\n"
                                                     "TestFrm.Memo1.Hint=\r\n");
    TestForm f;
    // Set beforehand, so that the empty Memo1.Hint has something it could wipe out.
    f.memo->setToolTip("kept");

    TLanguage language;
    language.LanguageFile = file;
    // The separator splits only lists: "Yes ; No ;" gives two trimmed items with nothing after the
    // last semicolon, while the caption "one;two" stays whole.
    language.setSeparator(";");
    QStringList events;
    language.OnBeforeTranslation = [&](TLanguage*) { events << "before"; };
    language.OnAfterTranslation = [&](TLanguage*) { events << "after"; };
    language.Translate();

    EXPECT_EQ(events, QStringList({"before", "after"}));
    EXPECT_EQ(f.form.windowTitle(), "Window");
    EXPECT_EQ(f.group->title(), "Group");
    EXPECT_EQ(f.label->text(), "one;two") << "a caption takes the whole text";
    // In a property a lone #13 is already a line break, and it is set as \n.
    EXPECT_EQ(f.label->toolTip(), "Tip\nsecond line");
    // The translated items replace a, b and c instead of joining them.
    EXPECT_EQ(f.combo->count(), 2);
    EXPECT_EQ(f.combo->itemText(0), "Yes");
    EXPECT_EQ(f.combo->itemText(1), "No");
    EXPECT_EQ(f.memo->toPlainText(), "single\nline") << "one item is set as text";
    // The file names the page, but its caption is kept by the tab widget, so it is read from
    // there.
    EXPECT_EQ(f.tabs->tabText(0), "Page");
    EXPECT_EQ(f.menu->title(), "File");
    // A menu item is a QAction, not a widget, and is still found by its object name.
    EXPECT_EQ(f.menu->actions().value(0)->text(), "Open");
    EXPECT_EQ(f.panel->geometry(), QRect(5, 5, 77, 30)) << "a text that is no integer is skipped";
    EXPECT_EQ(f.memo->toolTip(), "kept") << "an empty text changes nothing";
    // All 15 lines count, including those without a target and the one with an empty text.
    EXPECT_EQ(language.Properties.size(), 15) << "the paths come from the file";
}

TEST(Language, OnlyTheListedPropertiesAndTheHandlersChoice)
{
    const Sandbox sandbox;
    const QString file = sandbox.writeFile("en.ini", "[Translations]\r\n"
                                                     "TestFrm.Caption=Window\r\n"
                                                     "TestFrm.Label1.Caption=Label\r\n");
    TestForm f;
    TLanguage language;
    language.LanguageFile = file;
    // Now the list decides what is translated, not the file: the form's caption is in the file but
    // stays as it was. The blank entry in the list is ignored.
    language.UseProperties = true;
    language.Properties = QStringList{"TestFrm.Label1.Caption", "  "};
    QString seenOld;
    // The handler runs before the property is set and may change newValue: "Label" from the file
    // becomes "Label!". It gets the bare property name, without the path.
    language.OnTranslate = [&](TLanguage*, QObject* component, const QString& property,
                               const QString& oldValue, QString& newValue) {
        EXPECT_EQ(component, f.label);
        EXPECT_EQ(property, "Caption");
        seenOld = oldValue;
        newValue = newValue + "!";
    };
    language.Translate();
    EXPECT_EQ(seenOld, "Etykieta");
    EXPECT_EQ(f.label->text(), "Label!");
    EXPECT_EQ(f.form.windowTitle(), "Okno") << "not listed";
}

TEST(Language, WithoutALanguageFileTranslateChangesNothing)
{
    TestForm f;
    TLanguage language;
    language.Properties = QStringList{"TestFrm.Caption"};
    language.Translate();
    EXPECT_EQ(f.form.windowTitle(), "Okno");
    // Without UseProperties the list is filled from the file, so with no file the path put in by
    // hand is gone.
    EXPECT_TRUE(language.Properties.isEmpty());

    language.setSeparator("  ");
    // A blank separator is not accepted; the comma takes its place.
    EXPECT_EQ(language.separator(), ",");
}
