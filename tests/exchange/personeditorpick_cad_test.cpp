// The person editor's "Pobierz dane z elementu klikniętego na rysunku": while the editor waits,
// modal to the program's windows, the person clicks the element in the CAD's own window, and
// the element's data fill the editor.

#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/xdata/xdata.h"
#include "cadbridge/xdata/xdatatext.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/window/acadwindow.h"
#include "exchange/attributes/gesdaneosobyeditorfrm.h"
#include "tests/cadbridge/cadfixture.h"
#include "tests/cadhost/windowuser.h"

#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using PersonEditorPick = CadBridgeTest;

TEST_F(PersonEditorPick, TheDataOfTheElementClickedInTheCadFillTheEditor)
{
    startAcad();
    attachAs(CadKind::Acad);
    acad->setUserInput(nullptr);
    cadhost::Drawing& d = *acad->activeDrawing();
    const cadhost::Handle line = d.add(cadhost::Entity::line({10, 10, 0}, {90, 10, 0}));
    const bool opened = vkConnect();
    ASSERT_EQ(vkSetXData(vkElementFromHandle(cadhost::handleText(line)), vkXDataAppName,
                         QStringLiteral("KOD=SUW;przedstawiciel=(GES_DaneOsoby=(nazwaPelna=Wodociągi))")),
              1);
    if (opened)
        vkDisconnect();
    ASSERT_TRUE(ShowCadWindow(acad->window(), {50, 40, 0}, 100));

    QWidget owner; // the attribute window the editor is opened from
    owner.show();
    TGES_DaneOsobyEditorFrm editor(2, &owner);
    editor.Load(QStringLiteral("przedstawiciel"), QString());
    QStringList problems;
    QString taken;
    QTimer::singleShot(0, &editor, [&] {
        problems = WindowUser::clickWhenAsked(
            acad->window(), [&] { QTest::mouseClick(editor.ButtonPick, Qt::LeftButton); }, {{50, 10, 0}});
        taken = editor.StringGrid1->item(0, 1)->text();
        editor.reject();
    });
    editor.exec();
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    EXPECT_EQ(taken, "Wodociągi");
}
