// The view settings of the main window (size, lists, tabs, band, the options of the window
// itself and its toolbars), kept in section "View" of the configuration or of the settings file.

#include "mainwindow/velmarfrm.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/state/cadkinds.h"
#include "common/colorvalue.h"
#include "common/controlstates.h"
#include "common/screenplacement.h"
#include "common/valedit.h"
#include "platform/profilefile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>

namespace {

const QString kView = QStringLiteral("View");
const QString kToolbars = QStringLiteral("Toolbars");

} // namespace

QList<QObject*> TVelmarFrm::viewControls() const
{
    // SaveViewSettings and LoadViewSettings both pass this list, so a control added here is saved
    // and restored with no further code.
    return {MenuItemStayOnTop, MenuItemKreslenie, MenuItemDefinicje, MenuItemOpcje,
            MenuItemWspolrzedne, MenuItemPlikiOdn, CheckBoxLockWindow, CheckBoxAutoHide,
            CheckBoxCloseQuery, ValEditDBSearchRadius, CheckBoxUseModelHeight};
}

void TVelmarFrm::SaveViewSettings(platform::ProfileFile& ini)
{
    ini.writeInteger(kView, QStringLiteral("FormLeft"), x());
    ini.writeInteger(kView, QStringLiteral("FormTop"), y());
    ini.writeInteger(kView, QStringLiteral("FormWidth"), width());
    ini.writeInteger(kView, QStringLiteral("FormHeight"), height());
    // A list of height 0 is not written, so a height stored earlier stays as it was.
    if (LVe3->height() > 0)
        ini.writeInteger(kView, QStringLiteral("LVe3Height"), LVe3->height());
    ini.writeInteger(kView, QStringLiteral("ListColor2"), int(FromQColor(m_listColor.isValid() ? m_listColor : QColor(Qt::white))));
    ini.writeInteger(kView, QStringLiteral("FontSize"), SpinEditFontSize->value());
    ini.writeBool(kView, QStringLiteral("FontBold"), CheckBoxBold->isChecked());
    Karty1Click();
    SaveControlStates(ini, viewControls());
    // Which toolbar shows, one section per toolbar.
    for (QToolBar* bar : findChildren<QToolBar*>()) {
        // A bar is known by its object name: one named abc goes to section "Toolbars-abc". After a
        // rename the stored state is no longer found.
        const QString section = kToolbars + QStringLiteral("-") + bar->objectName();
        // isHidden() looks at the bar alone; isVisible() would also be false while the main window
        // is not shown, and the bars would be stored as off.
        ini.writeBool(section, QStringLiteral("Visible"), !bar->isHidden());
    }
}

void TVelmarFrm::keepOnScreen()
{
    KeepWholeOnScreen(this, screen());
}

void TVelmarFrm::LoadViewSettings(const platform::ProfileFile& ini)
{
    // Size first, then position, and keepOnScreen() last, because it has to work on the final
    // rectangle. A missing key keeps the current width or height.
    resize(ini.readInteger(kView, QStringLiteral("FormWidth"), width()),
           ini.readInteger(kView, QStringLiteral("FormHeight"), height()));
    // The position is restored only as a pair; with either key missing the window stays where it
    // is.
    if (ini.valueExists(kView, QStringLiteral("FormLeft")) && ini.valueExists(kView, QStringLiteral("FormTop")))
        move(ini.readInteger(kView, QStringLiteral("FormLeft"), x()), ini.readInteger(kView, QStringLiteral("FormTop"), y()));
    keepOnScreen();
    const int listHeight = ini.readInteger(kView, QStringLiteral("LVe3Height"), LVe3->height());
    // The stored height sets only a minimum, capped at 100: 60 gives 60, 250 gives 100, and 0 or
    // less gives 100.
    LVe3->setMinimumHeight(listHeight > 0 ? qMin(listHeight, 100) : 100);
    const int color = ini.readInteger(kView, QStringLiteral("ListColor2"), int(FromQColor(m_listColor)));
    m_listColor = ToQColor(TColor(color));
    SpinEditFontSize->setValue(ini.readInteger(kView, QStringLiteral("FontSize"), 8));
    CheckBoxBold->setChecked(ini.readBool(kView, QStringLiteral("FontBold"), false));
    applyListAppearance();

    // Has to run before the lines below, which read the restored ticks of CheckBoxLockWindow and
    // MenuItemStayOnTop.
    RestoreControlStates(ini, viewControls());
    const QList<QAction*> items = tabMenuItems();
    const QList<QWidget*> sheets = tabSheets();
    // Entry i of items belongs to entry i of sheets, so both lists must keep the same order.
    for (int i = 0; i < items.size(); ++i)
        PageControl1->setTabVisible(PageControl1->indexOf(sheets[i]), items[i]->isChecked());

    // On Ustn7 the flag stays off whatever tick was restored.
    if (vkCadKind == CadKind::Ustn7) {
        CheckBoxLockWindow->setEnabled(false);
        vkLockWhileDrawing = false;
    } else {
        vkLockWhileDrawing = CheckBoxLockWindow->isChecked();
    }
    setBand(MenuItemStayOnTop->isChecked());
    for (QToolBar* bar : findChildren<QToolBar*>()) {
        const QString section = kToolbars + QStringLiteral("-") + bar->objectName();
        // A bar without a stored value keeps the visibility it has now.
        if (ini.valueExists(section, QStringLiteral("Visible")))
            bar->setVisible(ini.readBool(section, QStringLiteral("Visible"), true));
    }
}
