// What the attribute window asks of the main window.

#include "mainwindow/velmarfrm.h"

#include "common/language.h"
#include "mainwindow/configoptions.h"

#include <QAction>
#include <QCheckBox>

void TVelmarFrm::setAttributeWindow(std::unique_ptr<AttributeWindow> window)
{
    m_attributeWindow = std::move(window);
}

void TVelmarFrm::ActivateSelectedDefinition()
{
    const DefinitionState& state = m_table.state();
    m_activationRelay.ActivateDefinition(state.SelectionPath[std::size_t(state.SelectionDepth)]);
}

// "Kreśl kolejne" of the attribute window, in its turn.
void TVelmarFrm::PlaceMore()
{
    runInTurn([this] {
        activationOptions();
        m_engine.PlaceMore();
    });
}

int TVelmarFrm::BaseModelVersion() const
{
    return m_options->CheckBoxBTver1->isChecked() ? 1 : 2;
}

bool TVelmarFrm::StayOnTop() const
{
    return MenuItemStayOnTop->isChecked();
}

namespace {

QString pointBaseMissing()
{
    return LangMsg(QStringLiteral("MainMsgNoPelvane"),
                   QStringLiteral("Nie znalazłem programu Pelvane. Program ten jest wymagany do korzystania z baz "
                                  "współrzędnych punktów"));
}

} // namespace

// The sibling point-base program reads point lists; it is not part of this system.
bool TVelmarFrm::CheckPointBaseProgram()
{
    ShowMessageDlg(pointBaseMissing() + u'.', MsgDlgType::Warning, mbOK | mbHelp, 1001);
    return false;
}

QString TVelmarFrm::LoadPointBase(const QString& fileName, const PointCallback& point)
{
    Q_UNUSED(fileName);
    Q_UNUSED(point);
    return pointBaseMissing();
}
