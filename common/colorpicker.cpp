/*
 * Lets the user pick a colour from a drop-down palette and keeps the custom colours in the
 * registry. TColorBtn::DropDown builds a fresh TColorPicker, fills it and hands it to a
 * TColPickDlg window. A click stores the colour in the picker and emits colorChosen; the window's
 * finish then passes the colour and the custom colours to the button's takeChoice, which saves the
 * custom ones. Leaving by Escape or by switching to another window passes nothing back, so custom
 * colours edited in that palette are not stored.
 */
#include "common/colorpicker.h"

#include "common/registry.h"

#include <QButtonGroup>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

// Values are 0xBBGGRR, so 0x0000FF is red; it stands at index 18, which is row 2, column 2,
// counted from 0.
const std::array<TColor, 40> kStandardColors = {
    clNone,   0x808080, 0x000040, 0x004040, 0x004000, 0x404000, 0x400000, 0x400040,
    0x000000, 0x909090, 0x000080, 0x008080, 0x008000, 0x808000, 0x800000, 0x800080,
    0x202020, 0xB0B0B0, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF,
    0x404040, 0xD0D0D0, 0x8080FF, 0x80FFFF, 0x80FF80, 0xFFFF80, 0xFF8080, 0xFF80FF,
    0x606060, 0xFFFFFF, 0xC0C0FF, 0xC0FFFF, 0xC0FFC0, 0xFFFFC0, 0xFFC0C0, 0xFFC0FF,
};

namespace {

constexpr int kSwatch = 20;
constexpr int kMargin = 5;
constexpr int kAutoHeight = 22;

QString customColorsKey(const QString& regKey)
{
    return QStringLiteral("SoftWare\\") + (regKey.isEmpty() ? QStringLiteral("Ovra") : regKey);
}

QString customColorName(int index)
{
    return QStringLiteral("Color") + QChar(QLatin1Char(char('A' + index)));
}

void fillColor(QPainter& painter, const QRect& area, TColor color)
{
    painter.setPen(Qt::gray);
    if (color == clNone)
        painter.setBrush(QBrush(Qt::lightGray, Qt::DiagCrossPattern));
    else
        painter.setBrush(ToQColor(color));
    // With a one-pixel pen drawRect paints one pixel beyond the given width and height, so a 14 by
    // 14 area is drawn as 13 by 13 to stay inside.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
}

} // namespace

CustomColors LoadCustomColors(const QString& regKey)
{
    CustomColors colors;
    const QString key = customColorsKey(regKey);
    for (int i = 0; i < int(colors.size()); ++i) {
        bool ok = false;
        const uint value =
            RegReadString(HKEY_CURRENT_USER, key, customColorName(i)).trimmed().toUInt(&ok, 16);
        colors[size_t(i)] = ok ? TColor(value) : clWhite;
    }
    return colors;
}

void SaveCustomColors(const QString& regKey, const CustomColors& colors)
{
    const QString key = customColorsKey(regKey);
    for (int i = 0; i < int(colors.size()); ++i)
        RegWriteString(
            HKEY_CURRENT_USER, key, customColorName(i),
            QStringLiteral("%1").arg(colors[size_t(i)], 6, 16, QLatin1Char('0')).toUpper());
}

TColorSwatch::TColorSwatch(TColor color, QWidget* parent)
    : QToolButton(parent)
    , m_color(color)
{
    setCheckable(true);
    setFixedSize(kSwatch, kSwatch);
    setFocusPolicy(Qt::NoFocus);
}

void TColorSwatch::setColor(TColor color)
{
    m_color = color;
    update();
}

void TColorSwatch::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    QPainter painter(this);
    // The inset of 3 pixels leaves the button's own frame visible, which shows whether it is
    // checked.
    fillColor(painter, rect().adjusted(3, 3, -3, -3), m_color);
}

void TColorSwatch::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        emit rightClicked();
        return;
    }
    QToolButton::mousePressEvent(event);
}

// A QButtonGroup is exclusive by default, so checking one swatch releases the one checked before.
TColorPicker::TColorPicker(QWidget* parent)
    : QFrame(parent)
    , m_auto(new QToolButton(this))
    , m_separator(new QFrame(this))
    , m_other(new TColorSwatch(clWhite, this))
    , m_otherButton(new QToolButton(this))
    , m_group(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("ColorPicker"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);

    m_auto->setObjectName(QStringLiteral("AutoBtn"));
    m_auto->setProperty("tag", 100);
    m_auto->setCheckable(true);
    m_group->addButton(m_auto);
    connect(m_auto, &QToolButton::clicked, this, [this] { choose(DDAutoColor, true); });

    for (int i = 0; i < int(m_standard.size()); ++i) {
        auto* swatch = new TColorSwatch(kStandardColors[size_t(i)], this);
        swatch->setObjectName(QStringLiteral("Standard%1").arg(i));
        m_group->addButton(swatch);
        connect(swatch, &QToolButton::clicked, this,
                [this, swatch] { choose(swatch->color(), false); });
        m_standard[size_t(i)] = swatch;
    }
    m_separator->setFrameShape(QFrame::HLine);
    m_separator->setFrameShadow(QFrame::Sunken);
    for (int i = 0; i < int(m_custom.size()); ++i) {
        auto* swatch = new TColorSwatch(clWhite, this);
        swatch->setObjectName(QStringLiteral("Custom%1").arg(i));
        m_group->addButton(swatch);
        // Reads the colour at the click rather than binding it here, since setColor can change a
        // custom swatch later.
        connect(swatch, &QToolButton::clicked, this,
                [this, swatch] { choose(swatch->color(), false); });
        // The right button redefines the custom colour.
        connect(swatch, &TColorSwatch::rightClicked, this,
                [this, swatch] { editInDialog(swatch); });
        m_custom[size_t(i)] = swatch;
    }
    m_other->setObjectName(QStringLiteral("OtherSwatch"));
    m_group->addButton(m_other);
    connect(m_other, &QToolButton::clicked, this, [this] { choose(m_other->color(), false); });
    m_otherButton->setObjectName(QStringLiteral("OtherBtn"));
    // Unlike a right click on a custom swatch, a confirmed dialog here also chooses the colour and
    // so ends the palette.
    connect(m_otherButton, &QToolButton::clicked, this, [this] {
        if (editInDialog(m_other))
            choose(m_other->color(), false);
    });

    setCaptions(QStringLiteral("Automatyczny"), QStringLiteral("&Więcej kolorów..."));
    setDDFlat(true);
    layoutSwatches();
}

// Changes the picker's fixed size, which TColPickDlg copies once in its constructor; call it
// before the picker goes into the window.
void TColorPicker::setDDIsAuto(bool on)
{
    m_isAuto = on;
    layoutSwatches();
}

void TColorPicker::setDDFlat(bool flat)
{
    for (QAbstractButton* button : m_group->buttons())
        if (auto* tool = qobject_cast<QToolButton*>(button))
            tool->setAutoRaise(flat);
    // This button is outside the group, so the loop misses it.
    m_otherButton->setAutoRaise(flat);
}

void TColorPicker::setCaptions(const QString& autoCaption, const QString& otherCaption)
{
    m_auto->setText(autoCaption);
    m_otherButton->setText(otherCaption);
}

void TColorPicker::setCustomColors(const CustomColors& colors)
{
    for (size_t i = 0; i < colors.size(); ++i)
        m_custom[i]->setColor(colors[i]);
}

CustomColors TColorPicker::customColors() const
{
    CustomColors colors;
    for (size_t i = 0; i < colors.size(); ++i)
        colors[i] = m_custom[i]->color();
    return colors;
}

// The first match wins, so white presses standard swatch 33 even when custom swatches are white
// too. setChecked does not emit clicked, so nothing is chosen here.
void TColorPicker::selectColor(TColor color)
{
    for (const auto& swatches : {std::vector<TColorSwatch*>(m_standard.begin(), m_standard.end()),
                                 std::vector<TColorSwatch*>(m_custom.begin(), m_custom.end())})
        for (TColorSwatch* swatch : swatches)
            if (swatch->color() == color) {
                swatch->setChecked(true);
                return;
            }
    m_other->setColor(color);
    m_other->setChecked(true);
}

// With the automatic button the standard rows start at y = 27, the custom rows at 133 and the last
// row at 177; without it each lies 22 higher, and the height falls from 210 to 188. The width of
// 170 is 8 swatches of 20 plus both margins.
void TColorPicker::layoutSwatches()
{
    // Without the automatic button everything moves up by its height.
    const int top = m_isAuto ? kMargin + kAutoHeight : kMargin;
    m_auto->setVisible(m_isAuto);
    m_auto->setGeometry(kMargin, kMargin - 1, 8 * kSwatch, kAutoHeight - 2);
    for (int i = 0; i < int(m_standard.size()); ++i)
        m_standard[size_t(i)]->move(kMargin + (i % 8) * kSwatch, top + (i / 8) * kSwatch);
    const int separator = top + 5 * kSwatch;
    m_separator->setGeometry(kMargin, separator + 1, 8 * kSwatch, 4);
    const int custom = separator + 6;
    for (int i = 0; i < int(m_custom.size()); ++i)
        m_custom[size_t(i)]->move(kMargin + (i % 8) * kSwatch, custom + (i / 8) * kSwatch);
    const int bottom = custom + 2 * kSwatch + 4;
    m_other->move(kMargin, bottom);
    m_otherButton->setGeometry(kMargin + kSwatch + 4, bottom, 8 * kSwatch - kSwatch - 4, kSwatch);
    setFixedSize(170, m_isAuto ? 210 : 210 - kAutoHeight);
}

// Both fields must be set before the signal, because finish reads them while it is being emitted.
void TColorPicker::choose(TColor color, bool automatic)
{
    DDSelColor = color;
    AutoClicked = automatic;
    emit colorChosen();
}

bool TColorPicker::editInDialog(TColorSwatch* swatch)
{
    ColorRequest request;
    request.color = swatch->color();
    request.customColors = customColors();
    // The colour dialog takes activation from the palette window; without this flag event() would
    // take that as a cancel and close the palette.
    m_dialogOpen = true;
    const std::optional<ColorResult> result = DialogService::current().chooseColor(request);
    m_dialogOpen = false;
    if (!result)
        return false;
    // This rewrites the custom swatches, so the edited one gets its colour afterwards; the other
    // way round the dialog's list could overwrite it.
    setCustomColors(result->customColors);
    swatch->setColor(result->color);
    return true;
}

TColPickDlg::TColPickDlg(TColorBtn* sender, TColorPicker* picker)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_sender(sender)
    , m_picker(picker)
{
    setObjectName(QStringLiteral("ColPickDlg"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The picker now belongs to the window and is deleted with it. setParent hides a widget, hence
    // the show.
    picker->setParent(this);
    picker->move(0, 0);
    picker->show();
    setFixedSize(picker->size());
    SelectedColor = picker->DDSelColor;
    connect(picker, &TColorPicker::colorChosen, this, [this] { finish(true); });
}

// The first call decides. close() can deactivate the window and lead back here through event()
// with false, and m_finished makes that second call do nothing. The sender may have been destroyed
// while the palette was open; m_sender is then null and the choice is dropped.
void TColPickDlg::finish(bool choice)
{
    if (m_finished)
        return;
    m_finished = true;
    m_chose = choice;
    SelectedColor = m_picker->DDSelColor;
    if (choice && m_sender)
        m_sender->takeChoice(SelectedColor, m_picker->AutoClicked, m_picker->customColors());
    close();
}

void TColPickDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter without a click takes DDSelColor as DropDown set it, that is the target colour.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: finish(true); return;
    case Qt::Key_Escape: finish(false); return;
    default: QWidget::keyPressEvent(event);
    }
}

bool TColPickDlg::event(QEvent* event)
{
    // Clicking elsewhere counts as a cancel, except while the colour dialog is in front.
    if (event->type() == QEvent::WindowDeactivate && !m_picker->colorDialogOpen())
        finish(false);
    return QWidget::event(event);
}

TColorBtn::TColorBtn(QWidget* parent)
    : QFrame(parent)
    , Btn1(new QToolButton(this))
    , Btn2(new QToolButton(this))
{
    Btn1->setObjectName(QStringLiteral("Btn1"));
    Btn2->setObjectName(QStringLiteral("Btn2"));
    Btn2->setArrowType(Qt::DownArrow);
    connect(Btn1, &QToolButton::clicked, this, &TColorBtn::OnClick);
    connect(Btn2, &QToolButton::clicked, this, [this] { DropDown(); });
    setFrameShape(QFrame::NoFrame);
    resize(22 + m_arrowWidth, 22);
    setFixedHeight(22);
    layoutButtons();
    updateSwatch();
}

void TColorBtn::setActiveColor(TColor color)
{
    m_activeColor = color;
    updateSwatch();
}

void TColorBtn::setDropDownFlat(bool flat)
{
    m_dropDownFlat = flat;
}

void TColorBtn::setFlat(bool flat)
{
    m_flat = flat;
    Btn1->setAutoRaise(flat);
    Btn2->setAutoRaise(flat);
}

void TColorBtn::setGlyphType(TGlyphType type)
{
    m_glyphType = type;
    updateSwatch();
}

void TColorBtn::setGlyph(const QPixmap& glyph)
{
    m_glyph = glyph;
    updateSwatch();
}

void TColorBtn::setDDArrowWidth(int width)
{
    m_arrowWidth = std::max(7, width);
    layoutButtons();
}

// The order counts. BeforeDropDown comes first so that a handler can still change the colours,
// captions or registry key read below. The custom colours must be in place before selectColor
// searches them, and setDDIsAuto must precede the window, which takes over the picker's size. The
// returned pointer must not be used once the palette has closed.
TColPickDlg* TColorBtn::DropDown()
{
    emit BeforeDropDown();
    auto* picker = new TColorPicker;
    picker->DDAutoColor = m_automaticColor;
    picker->setDDIsAuto(m_isAutomatic);
    picker->setDDFlat(m_dropDownFlat);
    picker->setCaptions(m_autoCaption, m_otherCaption);
    picker->setCustomColors(LoadCustomColors(m_regKey));
    picker->DDSelColor = m_targetColor;
    picker->selectColor(m_targetColor);
    auto* palette = new TColPickDlg(this, picker);
    // Btn1 is as wide as the button is high, so -height() reaches the left edge of the whole
    // button.
    palette->move(Btn2->mapToGlobal(QPoint(-height(), Btn2->height())));
    palette->show();
    palette->activateWindow();
    return palette;
}

void TColorBtn::takeChoice(TColor color, bool automatic, const CustomColors& customColors)
{
    setActiveColor(color);
    m_targetColor = color;
    m_autoClicked = automatic;
    SaveCustomColors(m_regKey, customColors);
}

void TColorBtn::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    layoutButtons();
}

// Keeps Btn1 square and the total width at height plus arrow, such as 22 + 12 = 34. setFixedWidth
// can come back here through resizeEvent; the width test ends that recursion.
void TColorBtn::layoutButtons()
{
    const int side = height();
    if (width() != side + m_arrowWidth)
        setFixedWidth(side + m_arrowWidth);
    Btn1->setGeometry(0, 0, side, side);
    Btn2->setGeometry(side, 0, m_arrowWidth, side);
}

void TColorBtn::updateSwatch()
{
    // At a height of 22 the picture is 16 square and the colour bar fills its lowest 4 rows.
    const int side = std::max(8, height() - 6);
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QRect bar(0, side - side / 4, side, side / 4);
    switch (m_glyphType) {
    case gtForeground:
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(QRect(0, 0, side, side - bar.height()), Qt::AlignCenter,
                         QStringLiteral("A"));
        fillColor(painter, bar, m_activeColor);
        break;
    case gtBackground: fillColor(painter, QRect(0, 0, side, side), m_activeColor); break;
    case gtLines:
        painter.setPen(QPen(palette().color(QPalette::ButtonText), 2));
        painter.drawLine(1, side / 3, side - 1, side / 3);
        fillColor(painter, bar, m_activeColor);
        break;
    case gtCustom:
        if (!m_glyph.isNull())
            painter.drawPixmap(QRect(0, 0, side, side - bar.height()), m_glyph);
        fillColor(painter, bar, m_activeColor);
        break;
    }
    painter.end();
    Btn1->setIcon(QIcon(picture));
    Btn1->setIconSize(picture.size());
}
