// "Przetwarzanie mapy" / "Style linii" against the embedded MicroStation V8: the scale boxes
// (Cancel ends, 0 or less asks again), the key-ins and the macro they send, and the line-style
// libraries embedded into the design file by one quoted key-in each.

#include "tests/mainwindow/mainwindowfixture.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/drawing/drawing.h"
#include "mainwindow/configoptions.h"
#include "mainwindow/configurationfiles.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>

#include <functional>

namespace {

// Each test queues the answers in dialogs first, calls a handler of the window, and then compares
// what reached the CAD. The command log grows through a whole test, so its size is noted before a
// step and just the commands behind that mark are examined. The embedded CAD's own state, its
// active scale and the line types of its drawing, confirms that a key-in took effect as well as
// being sent. The fixture starts CAD and window afresh for each test, and the tests share the
// window through frm.
const char* const kStyleResource = ";; Style linii konfiguracji\r\n"
                            "*GRANICA,Granica ----\r\n"
                            "A,2.0,-1.0\r\n"
                            "*OGRODZENIE,Ogrodzenie -- --\r\n"
                            "A,1.0,-0.5\r\n";

} // namespace

class LineStyleCommandsTest : public BatchCommandTest
{
protected:
    void SetUp() override
    {
        BatchCommandTest::SetUp();
        frm = &besideMicroStation(cadhost::UstnIdentity::v8(), CadKind::Ustn);
    }
    // Totals the input boxes since the test began, leaving out other kinds of request in the same
    // list, so a caller subtracts an earlier count to get those of one step.
    int inputsAsked() const
    {
        int count = 0;
        for (const auto& request : dialogs.asked())
            count += std::holds_alternative<InputQueryRequest>(request) ? 1 : 0;
        return count;
    }
    bool sent(const QString& command) const { return commands().contains(command, Qt::CaseInsensitive); }

    TVelmarFrm* frm = nullptr;
};

TEST_F(LineStyleCommandsTest, TheScaleBoxesSendTheirKeyinAndCancelAppliesOne)
{
    struct Case
    {
        const char* name;
        void (*command)(TVelmarFrm&);
        const char* caption;
        QStringList answers; // "" cancels
        int asked;
        const char* keyin;   // nullptr: nothing reaches the CAD
    };
    // Plain functions: UBSan misreads a pointer to member kept in an aggregate.
    const auto elementScale = [](TVelmarFrm& f) { f.Ustawienieskali1Click(); };
    const auto globalScale = [](TVelmarFrm& f) { f.Ustawienieskaliglobalnej1Click(); };
    // The plus sign turns each captureless lambda into the plain function pointer the struct
    // holds. Order matters at the end: the global scale of 0.25 has to come last, because the
    // cancelled case before it sends 1 and the check after the loop reads what the CAD kept.
    const Case cases[] = {
        {"element scale", +elementScale, "Ustawienie skali stylów linii", {"2,5"}, 1,
         "change linestyle scale 2.50000000"},
        {"element scale after 0 and -1", +elementScale, "Ustawienie skali stylów linii",
         {"0", "-1", "3"}, 3, "change linestyle scale 3.00000000"},
        // The standard input box answers its default "1" to Cancel.
        {"element scale cancelled", +elementScale, "Ustawienie skali stylów linii", {""}, 1,
         "change linestyle scale 1.00000000"},
        {"element scale 1", +elementScale, "Ustawienie skali stylów linii", {"1"}, 1,
         "change linestyle scale 1.00000000"},
        {"global scale cancelled after 0", +globalScale,
         "Ustawienie globalnej skali stylów linii", {"0", ""}, 2, "active linestylescale 1.00000000"},
        {"global scale", +globalScale, "Ustawienie globalnej skali stylów linii",
         {"0.25"}, 1, "active linestylescale 0.25000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = inputsAsked();
        const QStringList sentBefore = commands();
        // Answers are queued before the command runs because its boxes open inside the call. For
        // "0", "-1", "3" the first two are refused, so three boxes open and 3 is sent.
        for (const QString& answer : c.answers)
            answer.isEmpty() ? dialogs.cancelInput() : dialogs.answerInput(answer);
        c.command(*frm);
        EXPECT_EQ(inputsAsked() - before, c.asked);
        const auto* box = dialogs.last<InputQueryRequest>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(box->prompt, "Wprowadź wartość skali");
        // The last box is the one examined: after a refused 0 or -1 it offers 1 again, not the
        // refused number.
        EXPECT_EQ(box->value, "1");
        // Two cases in the table expect the same key-in with scale 1, so searching the whole log
        // would let the earlier one satisfy the later.
        const QStringList now = commands().mid(sentBefore.size());
        if (c.keyin)
            EXPECT_TRUE(now.contains(QString::fromUtf8(c.keyin), Qt::CaseInsensitive)) << now.join(" | ").toStdString();
        else
            EXPECT_TRUE(now.filter("linestyle", Qt::CaseInsensitive).isEmpty()) << now.join(" | ").toStdString();
        ustn->keyin("null");
    }
    // The global scale is the CAD's active one now.
    EXPECT_DOUBLE_EQ(ustn->settings().lineStyleScale, 0.25);
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
}

TEST_F(LineStyleCommandsTest, ScalingSelectedElementsRunsTheBridgesMacroUnlessTheScaleIsOne)
{
    vkVbaProject = writeSupportFile("Vekto_1_2.mvba");
    vkUseVbaMacro = true;
    expectCadError("VBA"); // the embedded CAD has no VBA projects: the key-ins are refused there
    const struct
    {
        QString answer;
        bool runs;
    } cases[] = {{"1", false}, {"", false}, {"0", false}, {"2", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        const qsizetype before = commands().size();
        // A 0 opens the box again, so a Cancel is queued behind it to end the asking; the other
        // cases need one answer.
        if (c.answer == "0") {
            dialogs.answerInput("0");
            dialogs.cancelInput();
        } else {
            c.answer.isEmpty() ? dialogs.cancelInput() : dialogs.answerInput(c.answer);
        }
        frm->Skalowanie1Click();
        const QStringList now = commands().mid(before);
        EXPECT_EQ(now.contains("VBA RUN LineStyles.ScaleSelectedElements 2.00000000"), c.runs)
            << now.join(" | ").toStdString();
        // The exact comparison above would also miss a macro run with a wrong factor, so here no
        // command may mention VBA at all.
        if (!c.runs)
            EXPECT_TRUE(now.filter("VBA").isEmpty());
    }
}

TEST_F(LineStyleCommandsTest, TheLineStyleLibrariesAreImportedIntoTheDesignFile)
{
    ConfigOptions& o = *frm->options();
    // A resource folder whose path holds a blank: the quoted key-in keeps it whole.
    const QString resources = sandbox.root() + "/Zasoby CAD/";
    QDir().mkpath(resources + "symb");
    sandbox.writeFile("Zasoby CAD/symb/mz500.rsc", kStyleResource);
    frm->configurationFiles().CadResourceFolder = resources;
    // Four entries separated by semicolons give two imports: the one starting with $ and the empty
    // one are skipped, while brak.rsc is sent although no such file exists.
    o.EditLineLib->setText("mz500.rsc;$wspolne.rsc;;brak.rsc");
    expectCadError("brak.rsc"); // a library that is not there is the CAD's to report

    // The unticked run comes first, while the log holds no import yet; the count of two below
    // covers the whole log and relies on this.
    o.CheckBoxUstnEmbedLineStyles->setChecked(false);
    frm->EmbedLineStyles();
    EXPECT_TRUE(commands().filter("linestyle import", Qt::CaseInsensitive).isEmpty());

    o.CheckBoxUstnEmbedLineStyles->setChecked(true);
    frm->EmbedLineStyles();
    const QStringList imports = commands().filter("linestyle import", Qt::CaseInsensitive);
    ASSERT_EQ(imports.size(), 2) << imports.join(" | ").toStdString();
    EXPECT_EQ(imports[0], "linestyle import todgn \"" + resources + "symb/mz500.rsc\"");
    EXPECT_TRUE(imports[1].endsWith("symb/brak.rsc\""));
    const cadhost::Drawing& design = *ustn->activeDrawing();
    // The names come from the resource's lines that start with an asterisk, up to the comma:
    // "*GRANICA,Granica ----" defines GRANICA.
    EXPECT_TRUE(design.linetypes().contains("GRANICA"));
    EXPECT_TRUE(design.linetypes().contains("OGRODZENIE"));
    EXPECT_TRUE(ustn->statusText().isEmpty()) << "the status line is cleared after each import";

    // A path that would end the key-in is not sent at all.
    frm->configurationFiles().CadResourceFolder = sandbox.root() + "/a;delete all/";
    // The option is still ticked and the library exists in the earlier folder, so the folder's
    // path is what stops the import. MicroStation separates key-ins at a semicolon, which would
    // make "delete all" a command of its own.
    const qsizetype before = commands().size();
    o.EditLineLib->setText("mz500.rsc");
    frm->EmbedLineStyles();
    EXPECT_TRUE(commands().mid(before).filter("linestyle", Qt::CaseInsensitive).isEmpty());
}

TEST_F(LineStyleCommandsTest, TheLineStyleItemsAreInTheirSubmenu)
{
    QMenu* styles = frm->findChild<QMenu*>("Skalujstylelinii1");
    ASSERT_NE(styles, nullptr);
    EXPECT_EQ(styles->title(), "Style linii");
    QStringList names;
    for (QAction* action : styles->actions())
        names << action->objectName();
    // The order is compared too, since the step below picks the global scale by its position, 2.
    EXPECT_EQ(names, QStringList({"Skalowanie1", "Ustawienieskali1", "Ustawienieskaliglobalnej1"}));
    dialogs.answerInput("4");
    // Triggering the item instead of calling the handler proves that the menu is connected to it:
    // the queued 4 must arrive as the CAD's active scale.
    styles->actions()[2]->trigger();
    EXPECT_DOUBLE_EQ(ustn->settings().lineStyleScale, 4.0);
}
