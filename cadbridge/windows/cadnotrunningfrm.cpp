/*
 * Builds and fills the window shown when no running CAD was found, along with the clickable link
 * label it contains. The constructor sets default texts and the layout; FormShow replaces the
 * texts at each showing, so the current language and vkCadName are used. The window ends through
 * QDialog's accept or reject, and m_settingsChosen tells whether the settings button was the one
 * that ended it.
 */
#include "cadbridge/windows/cadnotrunningfrm.h"

#include "cadbridge/state/bridgestate.h"
#include "common/language.h"
#include "common/processes.h"
#include "common/screenplacement.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

// Each "%s" in turn gets the next value; values are not searched again.
QString fillPlaceholders(QString text, std::initializer_list<QString> values)
{
    // The search position moves past each inserted value: "%s and %s" with "A%s" and "B" gives
    // "A%s and B". Surplus values are ignored and surplus placeholders stay in the text.
    qsizetype at = 0;
    for (const QString& value : values) {
        at = text.indexOf(QStringLiteral("%s"), at);
        if (at < 0)
            break;
        text.replace(at, 2, value);
        at += value.size();
    }
    return text;
}

// Message texts break lines with CR; a label breaks them at LF.
QString labelLines(QString text)
{
    // The pairs must go first; replacing single CRs first would turn each CR LF into two line
    // breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

TUrlLabel::TUrlLabel(const QString& text, const QString& url, QWidget* parent)
    : QLabel(text, parent)
    , m_url(url)
{
    setCursor(Qt::PointingHandCursor);
    // Changes a copy of the label's own font, so family and size stay; the palette below is
    // treated the same way.
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    QPalette blue = palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    setPalette(blue);
}

void TUrlLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // The release must still lie over the label, so pressing on it and dragging away opens
    // nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        RunProgram(m_url, QString(), QString(), SW_SHOWNORMAL);
    QLabel::mouseReleaseEvent(event);
}

TVektorunerrFrm::TVektorunerrFrm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
    , Label1(new QLabel(this))
    , UrllabelSupport(new TUrlLabel(QStringLiteral("Pomoc techniczna..."), kSupportPage, this))
    , BitBtn1(new QPushButton(QStringLiteral("Zakończ"), this))
    , BitBtn2(new QPushButton(QStringLiteral("Ustawienia CAD..."), this))
{
    setObjectName(QStringLiteral("VektorunerrFrm"));
    setWindowTitle(QStringLiteral("Nie wykryto uruchomionego programu CAD"));

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(420);
    UrllabelSupport->setObjectName(QStringLiteral("UrllabelSupport"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Escape and the close box also end in reject, so they count as quitting and leave
    // m_settingsChosen false.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        // Set before accept(), so that whatever reacts to the dialog's end already sees the
        // choice.
        m_settingsChosen = true;
        accept();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(UrllabelSupport);
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    // Ties the window to the layout's size hint: the user cannot resize it, and a longer
    // translation makes it grow.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(Label1);
    layout->addLayout(buttons);
}

void TVektorunerrFrm::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; they must not refill the texts or move the window back to the centre.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TVektorunerrFrm::FormShow()
{
    // Comes before the texts below are set, so those have the last word over anything it changes.
    GlobalLanguage().Translate();
    const QString title = QGuiApplication::applicationDisplayName();
    setWindowTitle(title);
    // Values are placed by position alone: the CAD's name twice, then this program's title. A
    // translation has to keep its placeholders in that order.
    Label1->setText(labelLines(fillPlaceholders(
        LangMsg(
            QStringLiteral("VektodetectFrmMsg3"),
            QStringLiteral("Program %s w tej chwili nie jest uruchomiony#13lub nie jest otwarty "
                           "żaden plik rysunkowy (projekt).#13Uruchom %s, otwórz plik "
                           "rysunkowy#13i ponownie uruchom program %s.#13#13Problem może być "
                           "również spowodowany zbyt niskimi uprawnieniami. Spróbuj uruchomić "
                           "programy jako administrator.")),
        {vkCadName, vkCadName, title})));
    BitBtn1->setText(LangMsg(QStringLiteral("Quit"), QStringLiteral("Zakończ")));
    BitBtn2->setText(LangMsg(QStringLiteral("Vektocadsetup"), QStringLiteral("Ustawienia CAD...")));
    // Needs the final texts, and the centring after it needs the final size.
    adjustSize();
    CentreOnScreen(this);
}
