/*
 * Opens the bridge's modal windows, checks the Polish texts on their visible controls and saves a
 * picture of each window state. The fixture fixes the display name and the allowed CAD kinds
 * before a test runs. A test first registers what to do in each window and then makes the call
 * that opens it. The checks therefore run while that call is still blocked inside the window, and
 * each window's part ends by pressing a button. The final expectations look at the result once the
 * call has returned.
 */
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/windows/bridgewindows.h"
#include "cadbridge/state/cadkinds.h"
#include "tests/cadbridge/windowsfixture.h"
#include "tests/support/qtprinters.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>

#include <map>

namespace {

// The texts a person sees in the window as it stands: its title, the labels, buttons, groups,
// tabs, list rows and hints of the controls now visible.
QStringList visibleTexts(QWidget& window)
{
    QStringList texts{window.windowTitle()};
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // isVisibleTo leaves out controls on tab pages that are not in front, so a page has to be
        // made current before its texts can be found.
        if (!w->isVisibleTo(&window))
            continue;
        // Check boxes and radio buttons are QAbstractButtons too, so the button branch covers
        // them. The tab branch lists the titles of all pages, although only the current page gives
        // its contents.
        if (auto* label = qobject_cast<QLabel*>(w))
            texts << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            texts << button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            texts << group->title();
        else if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        else if (auto* list = qobject_cast<QListWidget*>(w))
            for (int i = 0; i < list->count(); ++i)
                texts << list->item(i)->text();
        // This stands outside the chain, so one control can give both its text and its hint, and a
        // button that shows only an icon is still found by its hint.
        if (!w->toolTip().isEmpty())
            texts << w->toolTip();
    }
    return texts;
}

// Saves the picture and checks that it shows something drawn, not an empty surface.
void picture(QWidget& window, const QString& name)
{
    const QString path = savePicture(window, name);
    // Read back from disk, so the file as written is judged and not the widget in memory.
    const QImage image(path);
    ASSERT_FALSE(image.isNull()) << path.toStdString();
    // A blank surface gives a single colour, while the smoothed edges of drawn text add many
    // shades. Every second pixel in both directions, a quarter of them, is enough to tell the two
    // apart.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 8) << "text is drawn in " << path.toStdString();
}

void expectShown(QWidget& window, const QStringList& expected)
{
    // Whole strings are compared, so a longer label that merely contains "OK" does not count as
    // "OK". Texts beyond the expected ones are no failure.
    const QStringList shown = visibleTexts(window);
    for (const QString& text : expected)
        EXPECT_TRUE(shown.contains(text))
            << text.toStdString() << " in " << window.objectName().toStdString();
}

} // namespace

class WindowPictures : public BridgeWindowsTest
{
protected:
    void SetUp() override
    {
        // The display name belongs to the whole process. Without keeping it here and putting it
        // back in TearDown, later tests would run under this one.
        m_title = QGuiApplication::applicationDisplayName();
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Velmar v2.5"));
        vkSetAllowedCadKinds({CadKind::Ustn7, CadKind::Ustn, CadKind::AcadR14, CadKind::Acad,
                              CadKind::Icad, CadKind::TurboCad, CadKind::DesignCad,
                              CadKind::CorelDraw});
        vkPlatform = {2, 1, 12, 21, 11, 41, 31, 60};
    }
    void TearDown() override
    {
        QGuiApplication::setApplicationDisplayName(m_title);
        // The base class reports unanswered and unexpected windows here; leaving out this call
        // would silence those checks.
        BridgeWindowsTest::TearDown();
    }

private:
    QString m_title;
};

TEST_F(WindowPictures, TheDetectionAndTheChoiceWindowShowTheirTexts)
{
    // The empty action only marks the window as expected, otherwise the script would reject it.
    // The clock callback below does the work in it.
    script.expect(QStringLiteral("VektodetectFrm"), {});
    // Before the first tick: the window as the user first sees it.
    clock.at(50, [this] {
        QDialog* window = openWindow(QStringLiteral("VektodetectFrm"));
        // A failed ASSERT leaves only this lambda; the test itself goes on.
        ASSERT_NE(window, nullptr);
        expectShown(*window, {"Velmar v2.5", "Wykrywanie platformy CAD...",
                              "Przerwij, samodzielnie wybiorę platformę CAD..."});
        picture(*window, QStringLiteral("detection"));
        // The script waits for the choice window next, so this press has to lead from detection to
        // choosing by hand.
        clickButton(*window, "BitBtn1");
    });
    script.expect(QStringLiteral("VektoselectFrm"), [](QDialog& window) {
        expectShown(window, {"Wybierz platformę CAD", "OK", "Anuluj", "MicroStation V8/XM",
                             "MicroStation 95/V7/SE/J", "AutoCAD/BricsCAD", "IntelliCAD"});
        picture(window, QStringLiteral("choice"));
        clickButton(window, "BitBtn2");
    });

    // The call returns only after both windows have closed. No platform was picked in the second
    // one, so the result is false.
    EXPECT_FALSE(vkDetectCad());
}

TEST_F(WindowPictures, TheCadNotRunningWindowAndEverySheetOfTheSettingsShowTheirTexts)
{
    // The message below names this program twice, so the name must be set before the window opens.
    vkCadName = QStringLiteral("AutoCAD");
    script.expect(QStringLiteral("VektorunerrFrm"), [](QDialog& window) {
        expectShown(window, {"Velmar v2.5", "Pomoc techniczna...", "Zakończ", "Ustawienia CAD..."});
        const QString text = window.findChild<QLabel*>(QStringLiteral("Label1"))->text();
        // Compared as one string, line breaks included, because the window builds it from
        // vkCadName and the display name set in SetUp.
        EXPECT_EQ(text, "Program AutoCAD w tej chwili nie jest uruchomiony\nlub nie jest otwarty "
                        "żaden plik rysunkowy (projekt).\nUruchom AutoCAD, otwórz plik "
                        "rysunkowy\ni ponownie uruchom program Velmar v2.5.\n\nProblem może być "
                        "również spowodowany zbyt niskimi uprawnieniami. Spróbuj uruchomić "
                        "programy jako administrator.");
        picture(window, QStringLiteral("cadnotrunning"));
        // This button opens the settings, the next window in the script.
        clickButton(window, "BitBtn2");
    });

    const QString lock = QStringLiteral("Utrzymuj stałe połączenie");
    const QString technology = QStringLiteral("Technologia komunikacji");
    const QString ole = QStringLiteral("użyj OLE Automation (większa wydajność)");
    const QString dde = QStringLiteral("użyj DDE (większa kompatybilność)");
    const QString createOle = QStringLiteral("Zezwalaj na wywołania CreateOleObject");
    const QString useVba = QStringLiteral("Zezwalaj na wykonywanie makr VBA");
    const QString preferVba = QStringLiteral("Preferuj realizację funkcji przy pomocy makr VBA");
    // The key is the page's object name and the value the texts that must show while that page is
    // in front.
    const std::map<QString, QStringList> sheets = {
        {"TabSheetMain",
         {"Jeżeli nie określono platformy CAD:",
          "Rozpoznaj automatycznie uruchomioną platformę CAD", "Wyświetl okno wyboru platformy CAD",
          "Preferowane platformy CAD:", "Przesuń w górę", "Przesuń w dół", "AutoCAD/BricsCAD"}},
        {"TabSheetUSTN7", {technology, ole, dde, lock, createOle}},
        {"TabSheetUSTN", {technology, ole, dde, lock, useVba, preferVba, createOle}},
        {"TabSheetUSTNXM", {lock, useVba, preferVba, createOle}},
        {"TabSheetACAD", {technology, ole, dde, lock, useVba, preferVba}},
        {"TabSheetICAD",
         {lock, "Wstawiaj rastry jako blok DXF",
          "używaj georeferencji tylko z rozszerzeniem TFW (zalecane dla starszych wersji)",
          "Ciąg klasy obiektu:"}},
        {"TabSheetDCAD", {lock, "Nie używaj makr w wersji Express v17"}},
        {"TabSheetTCAD", {lock}},
    };
    QStringList pictured;
    // Capturing by reference works because the window runs inside vkShowCadNotRunning(), while
    // `sheets` and `pictured` are still alive.
    script.expect(QStringLiteral("VektocplFrm"), [&](QDialog& dialog) {
        expectShown(dialog,
                    {"Ustawienia platform CAD", "Ogólne", "MicroStation 95/SE/V7/J",
                     "MicroStation V8", "MicroStation XM", "AutoCAD", "IntelliCAD", "DesignCAD",
                     "TurboCAD, CorelDRAW", "użyj ustawień automatycznych", "OK", "Anuluj"});
        auto* pages = dialog.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        EXPECT_FALSE(dialog.findChild<QLabel*>(QStringLiteral("LabelModeInfo"))->isVisibleTo(&dialog))
            << "the support state is no text for the user";
        const QTabBar* bar = pages->tabBar();
        // A tab bar that is too narrow scrolls, and some tab rectangles then reach outside the
        // bar.
        for (int i = 0; i < pages->count(); ++i)
            EXPECT_TRUE(bar->rect().contains(bar->tabRect(i)))
                << pages->tabText(i).toStdString() << " is clipped";
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            const QString name = pages->widget(i)->objectName();
            SCOPED_TRACE(name.toStdString());
            const auto expected = sheets.find(name);
            ASSERT_NE(expected, sheets.end());
            expectShown(dialog, expected->second);
            picture(dialog, QStringLiteral("settings-") + name);
            pictured << name;
        }
        clickButton(dialog, "BitBtn2");
    });

    vkShowCadNotRunning();

    // The loop fails on a page that has no entry in `sheets`; this count fails on an entry that
    // has no page. Together they tie the two one to one.
    EXPECT_EQ(pictured.size(), int(sheets.size())) << "every sheet of every allowed kind";
}
