/*
 * A dialog that offers ways to close an open polyline and carries out the one clicked.
 * CloseGeometry reads the element from the drawing, works out the possible closing corners and
 * enables the buttons whose corner exists. It has to run after Element is set and before a choice
 * is made, because the click handlers use the corners and the vertex count it stored. Each choice
 * goes through closeWith, which runs the operation on the element and ends the dialog with its
 * outcome. An accepted result may also make the CAD redraw.
 */
#include "tools/closeline/closelinefrm.h"

#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/state/bridgealiases.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "common/valedit.h"
#include "common/windowutils.h"
#include "model/cadmodel.h"
#include "model/elementclosure.h"
#include "model/readelements.h"
#include "platform/automationerror.h"
#include "tools/closeline/closingoptions.h"
#include "tools/closeline/elongatedband.h"
#include "tools/shared/toolwarning.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QPushButton* closeLineButton(const char* name, const QString& caption)
{
    // Created without a parent; the layout it is added to hands it to the dialog or the group box,
    // which then owns and deletes it.
    auto* button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

std::vector<PointXYZ> modelVertices(const CmPolylineEntity& line)
{
    return {line.Vertices.begin(), line.Vertices.end()};
}

} // namespace

TCloseLineFrm::TCloseLineFrm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("CloseLineFrm"));
    setWindowTitle(QStringLiteral("Zamknięcie polilinii"));

    Label1 = new QLabel(QStringLiteral("Wybierz opcję zamknięcia polilinii:"));
    Label1->setObjectName(QStringLiteral("Label1"));
    BitBtn1 = closeLineButton("BitBtn1", QStringLiteral("Zwykłe domknięcie"));
    BitBtn2 = closeLineButton("BitBtn2", QStringLiteral("Przecięcie"));
    BitBtn3 = closeLineButton("BitBtn3", QStringLiteral("Prostopadle do pierwszego odcinka"));
    BitBtn4 = closeLineButton("BitBtn4", QStringLiteral("Prostopadle do ostatniego odcinka"));
    BitBtn5 = closeLineButton("BitBtn5", QStringLiteral("Przecięcie prostopadłych"));

    GroupBox1 = new QGroupBox;
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    BitBtn6 = closeLineButton("BitBtn6", QStringLiteral("Jako obiekt wydłużony"));
    Label2 = new QLabel(QStringLiteral("Szerokość:"));
    Label2->setObjectName(QStringLiteral("Label2"));
    EditOffset = new TValEdit;
    EditOffset->setObjectName(QStringLiteral("EditOffset"));
    EditOffset->setPrecision(-1);
    EditOffset->setValue(1.0);
    RadioButtonL = new QRadioButton(QStringLiteral("Lewo"));
    RadioButtonL->setObjectName(QStringLiteral("RadioButtonL"));
    RadioButtonC = new QRadioButton(QStringLiteral("Środek"));
    RadioButtonC->setObjectName(QStringLiteral("RadioButtonC"));
    RadioButtonR = new QRadioButton(QStringLiteral("Prawo"));
    RadioButtonR->setObjectName(QStringLiteral("RadioButtonR"));
    RadioButtonC->setChecked(true);
    // The group belongs to the dialog and keeps the three sides exclusive, so exactly one stays
    // checked once the centre is set.
    auto* sides = new QButtonGroup(this);
    for (QRadioButton* side : {RadioButtonL, RadioButtonC, RadioButtonR})
        sides->addButton(side);
    auto* band = new QGridLayout(GroupBox1);
    band->addWidget(BitBtn6, 0, 0, 1, 3);
    band->addWidget(Label2, 1, 0);
    band->addWidget(EditOffset, 1, 1, 1, 2);
    band->addWidget(RadioButtonL, 2, 0);
    band->addWidget(RadioButtonC, 2, 1);
    band->addWidget(RadioButtonR, 2, 2);

    BitBtnClose = closeLineButton("BitBtnClose", QStringLiteral("Nie zamykaj polilinii"));
    // Push buttons in a dialog are auto-default unless told otherwise; switching it off here keeps
    // Enter from picking this button as the dialog's default.
    BitBtnClose->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    for (QPushButton* button : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5})
        layout->addWidget(button);
    layout->addWidget(GroupBox1);
    layout->addWidget(BitBtnClose);

    connect(BitBtn1, &QPushButton::clicked, this, &TCloseLineFrm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TCloseLineFrm::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TCloseLineFrm::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TCloseLineFrm::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TCloseLineFrm::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TCloseLineFrm::BitBtn6Click);
    // Esc is the same as "Nie zamykaj polilinii".
    connect(BitBtnClose, &QPushButton::clicked, this, &QDialog::reject);
}

// Begins by clearing what an earlier call left, so every early return leaves the five closing
// buttons disabled and no corner stored.
void TCloseLineFrm::CloseGeometry()
{
    EnableControls({BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5}, false);
    m_vertexCount = 0;
    m_corners = {};
    // Lives to the end of the method, so it spans both the reading of the element and the closure
    // query.
    const CadOperation link;
    const QString handle = vkHandleFromElement(Element);
    double x = 0.0, y = 0.0, z = 0.0;
    // The model owns the entity that line points to, so it has to live until the corners have been
    // computed.
    const std::unique_ptr<CmEntities> model =
        handle.isEmpty() ? nullptr : ReadElements(4, handle, x, y, z, QString());
    const CmPolylineEntity* line = model ? PolylineOrPolyarc(model->GetEntity(0)) : nullptr;
    if (!line)
        return;
    try {
        // Any answer but -1 ends the method with the closing buttons still disabled, and a failed
        // query is treated the same way.
        if (GetElementClosure(Element) != -1)
            return;
    } catch (const platform::AutomationError&) {
        return;
    }
    m_vertexCount = line->Vertices.Count();
    if (vkCadKind == CadKind::Ustn && vkRestrictedProduct)
        m_bandRestricted = true;
    // Set before the test below, because the band does not depend on the closing corners: it stays
    // on offer for a closed line or one of two vertices unless restricted.
    BitBtn6->setEnabled(!m_bandRestricted);
    if (line->Closed || m_vertexCount <= 2)
        return;
    BitBtn1->setEnabled(true);
    // Each corner is optional, as not every line has each crossing; a button is enabled only when
    // its own corner was found.
    m_corners = FindClosingCorners(modelVertices(*line));
    BitBtn2->setEnabled(m_corners.IntersectionPoint.has_value());
    BitBtn3->setEnabled(m_corners.FirstPerpendicularPoint.has_value());
    BitBtn4->setEnabled(m_corners.LastPerpendicularPoint.has_value());
    BitBtn5->setEnabled(m_corners.PerpendicularsPoint.has_value());
}

// Runs one closing operation and ends the dialog either way: accepted when the operation returns
// true, rejected when it returns false. The element is passed by reference, so the operation works
// on the dialog's own Element.
void TCloseLineFrm::closeWith(const std::function<bool(platform::AutoValue&)>& option)
{
    bool done = false;
    {
        // The inner block ends the CAD operation before the dialog finishes, since finishing may
        // send the CAD a command of its own.
        const CadOperation link;
        done = option(Element);
    }
    // The local flag hides the method of the same name, hence the explicit this.
    this->done(done ? QDialog::Accepted : QDialog::Rejected);
}

void TCloseLineFrm::BitBtn1Click()
{
    // Needs no stored corner, so unlike the next four handlers it has nothing to check first.
    closeWith([](platform::AutoValue& e) { return CloseBySegment(e); });
}

void TCloseLineFrm::BitBtn2Click()
{
    // Guards the dereference in the lambda, so a click without a stored corner does nothing and
    // leaves the dialog open.
    if (m_corners.IntersectionPoint)
        closeWith([this](platform::AutoValue& e) { return CloseAtCrossing(e, m_vertexCount, *m_corners.IntersectionPoint); });
}

void TCloseLineFrm::BitBtn3Click()
{
    if (m_corners.FirstPerpendicularPoint)
        closeWith([this](platform::AutoValue& e) {
            // The vertex count comes from the same reading as the corner, so the two belong
            // together; changing Element calls for a new CloseGeometry.
            return CloseSquareToFirst(e, m_vertexCount, *m_corners.FirstPerpendicularPoint);
        });
}

void TCloseLineFrm::BitBtn4Click()
{
    if (m_corners.LastPerpendicularPoint)
        closeWith([this](platform::AutoValue& e) { return CloseSquareToLast(e, *m_corners.LastPerpendicularPoint); });
}

void TCloseLineFrm::BitBtn5Click()
{
    if (m_corners.PerpendicularsPoint)
        closeWith([this](platform::AutoValue& e) {
            return CloseThroughCorner(e, m_vertexCount, *m_corners.PerpendicularsPoint);
        });
}

void TCloseLineFrm::BitBtn6Click()
{
    // The test below is written as a negation so that NaN is refused along with zero and negative
    // widths. After the warning the dialog stays open.
    const double width = double(EditOffset->value());
    // A band of no width would be no outline; the person may give another width.
    if (!(width > 0.0)) {
        ToolWarning(QStringLiteral("Szerokość obiektu wydłużonego musi być większa od zera."));
        return;
    }
    // Centre is the fallback when neither the left nor the right button is checked.
    const BandSide side = RadioButtonL->isChecked()   ? BandSide::Left
                          : RadioButtonR->isChecked() ? BandSide::Right
                                                      : BandSide::Centre;
    closeWith([width, side](platform::AutoValue& e) { return MakeElongatedBand(e, width, side); });
}

// Accepting and rejecting both pass through here, as QDialog's own accept and reject call this
// virtual method. The base call comes first, so the window is already hidden when the drawing is
// regenerated.
void TCloseLineFrm::done(int result)
{
    QDialog::done(result);
    if (result != QDialog::Accepted || vkCadName != QLatin1String("GstarCAD"))
        return;
    // The line has already been changed by now, so a failed regeneration is swallowed and does not
    // alter the dialog's result.
    try {
        vkCadDoc.call(QStringLiteral("Regen"), {0});
    } catch (const platform::AutomationError&) {
    }
}
