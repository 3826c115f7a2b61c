/*
 * Builds the window for the parcel areas, reads its controls into an AreasRequest and passes that
 * with the tables to RunAreas. After a run with new numbering, the next free number returns to the
 * box, so the following run continues from it. The layer buttons share one handler, which brackets
 * a pick in the CAD between the host's BeginCadInteraction and EndCadInteraction. Whether the
 * window stays on top is asked of a callback each time it is needed, not stored.
 */
#include "tools/areas/areasfrm.h"

#include "cadbridge/state/operationframe.h"
#include "common/language.h"
#include "common/windowutils.h"
#include "definitions/activationhost.h"
#include "model/pickproperties.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Returns the widget it was given, so that creating, naming and assigning fit in one expression.
template <class T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

TAreasFrm::TAreasFrm(ActivationHost& host, AreasTables tables, std::function<bool()> stayOnTop,
                     QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
    , m_host(host)
    , m_tables(std::move(tables))
    , m_stayOnTop(std::move(stayOnTop))
{
    setObjectName(QStringLiteral("AreasFrm"));
    setWindowTitle(QStringLiteral("Obliczenia powierzchni"));
    const QString pickHint = QStringLiteral("Pobierz cechy elementu klikniętego na rysunku");

    Label1 = named(new QLabel(QStringLiteral("Warstwa granic działek")), "Label1");
    EditLayerLines = named(new QLineEdit(QStringLiteral("granice")), "EditLayerLines");
    ButtonGetLevelLines = named(new QPushButton(QStringLiteral("...")), "ButtonGetLevelLines");
    ButtonGetLevelLines->setToolTip(pickHint);
    Label2 = named(new QLabel(QStringLiteral("Warstwa numerów działek")), "Label2");
    EditLayerTexts = named(new QLineEdit(QStringLiteral("granice")), "EditLayerTexts");
    ButtonGetLevelTexts = named(new QPushButton(QStringLiteral("...")), "ButtonGetLevelTexts");
    ButtonGetLevelTexts->setToolTip(pickHint);
    CheckBoxOnlyWithNumber = named(new QCheckBox(QStringLiteral("Pomiń działki bez numerów")), "CheckBoxOnlyWithNumber");
    CheckBoxOnlyWithNumber->setChecked(true);
    CheckBoxSetNewNr = named(new QCheckBox(QStringLiteral("Zanumerowanie nowych punktów granicznych (jeśli brak w "
                                                          "tabelach współrzędnych):")),
                             "CheckBoxSetNewNr");
    Edit1 = named(new QLineEdit(QStringLiteral("n1")), "Edit1");
    // Set by hand to match the unchecked box above: toggled fires only on a change, so nothing
    // else would disable the field at the start.
    Edit1->setEnabled(false);
    CheckBoxEwMapaOut = named(new QCheckBox(QStringLiteral("Twórz plik wsadowy do EwMapy")), "CheckBoxEwMapaOut");
    CheckBoxEwMapaOut->setToolTip(QStringLiteral("Tworzony jest plik DZIALKI.txt który można również zaimportować do C-GEO"));
    Button1 = named(new QPushButton(QStringLiteral("Analizuj i oblicz")), "Button1");

    for (QPushButton* pick : {ButtonGetLevelLines, ButtonGetLevelTexts})
        pick->setFixedWidth(pick->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    // The widgets were made without a parent; adding them to this window's layout makes the window
    // their parent, which then deletes them.
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(EditLayerLines, 1, 0);
    grid->addWidget(ButtonGetLevelLines, 1, 1);
    grid->addWidget(Label2, 2, 0, 1, 2);
    grid->addWidget(EditLayerTexts, 3, 0);
    grid->addWidget(ButtonGetLevelTexts, 3, 1);
    grid->addWidget(CheckBoxOnlyWithNumber, 4, 0, 1, 2);
    grid->addWidget(CheckBoxSetNewNr, 5, 0, 1, 2);
    grid->addWidget(Edit1, 6, 0);
    grid->addWidget(CheckBoxEwMapaOut, 7, 0, 1, 2);
    grid->addWidget(Button1, 8, 0, 1, 2);

    connect(Button1, &QPushButton::clicked, this, &TAreasFrm::Button1Click);
    connect(ButtonGetLevelLines, &QPushButton::clicked, this, [this] { ButtonGetLevelClick(EditLayerLines); });
    connect(ButtonGetLevelTexts, &QPushButton::clicked, this, [this] { ButtonGetLevelClick(EditLayerTexts); });
    connect(CheckBoxSetNewNr, &QCheckBox::toggled, this, &TAreasFrm::CheckBoxSetNewNrClick);
}

// Texts go over as typed, without trimming. The case rule for layer names is not set here, because
// it depends on the CAD and RunAreas fills it in.
AreasRequest TAreasFrm::Request() const
{
    AreasRequest request;
    request.linesLayer = EditLayerLines->text();
    request.textsLayer = EditLayerTexts->text();
    request.onlyWithNumber = CheckBoxOnlyWithNumber->isChecked();
    request.numberNew = CheckBoxSetNewNr->isChecked();
    request.nextNumber = Edit1->text();
    request.batchFile = CheckBoxEwMapaOut->isChecked();
    return request;
}

void TAreasFrm::Button1Click()
{
    const CadOperation link;
    const AreasRequest request = Request();
    // When a run stops early, RunAreas returns the number it was given, so writing the result back
    // leaves the box as it was. Without new numbering the box is not touched.
    const QString next = RunAreas(request, m_tables);
    if (request.numberNew)
        Edit1->setText(next);
}

// A pick that returns nothing positive leaves the target's text alone. The steps after the pick
// run in either case, so the main window is not left aside after a cancelled one.
void TAreasFrm::ButtonGetLevelClick(QLineEdit* target)
{
    m_host.BeginCadInteraction(true);
    {
        // The inner block ends the CAD operation before the host is told that the interaction is
        // over.
        const CadOperation link;
        ElementProperties picked;
        if (vkPickElementProperties(LangMsg(QStringLiteral("AreasFrmPick"), QStringLiteral("Wskaż element:")), picked) > 0)
            target->setText(picked.layer);
    }
    m_host.EndCadInteraction(true);
    // The band is set again after the interaction, and only then is the window raised and given
    // the focus.
    SetTopMost(this, m_stayOnTop && m_stayOnTop());
    raise();
    activateWindow();
}

void TAreasFrm::CheckBoxSetNewNrClick()
{
    Edit1->setEnabled(CheckBoxSetNewNr->isChecked());
}

// Asked anew at each activation, so a changed setting takes effect when the window next gets the
// focus. Without a callback the window is an ordinary one.
void TAreasFrm::FormActivate()
{
    SetTopMost(this, m_stayOnTop && m_stayOnTop());
}

bool TAreasFrm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    // The activation is only observed; the event still goes to QWidget for its own handling.
    return QWidget::event(event);
}
