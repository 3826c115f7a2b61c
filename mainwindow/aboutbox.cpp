#include "mainwindow/aboutbox.h"

#include "common/windowutils.h"
#include "mainwindow/programstate.h"

#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The label is made without a parent; the layout it is added to later gives it one, and with that
// its deletion.
QLabel* label(const char* name, const QString& text)
{
    auto* widget = new QLabel(text);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setWordWrap(true);
    return widget;
}

} // namespace

TAboutBox::TAboutBox(QWidget* mainWindow)
    : TPointerform(mainWindow)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("O programie"));
    SetVistaFonts(this);

    ProductName = label("ProductName", VersionName + ReleaseSuffix);
    QFont large = ProductName->font();
    // The heading is sized from the label's current font instead of a fixed size: 10 points become
    // 16.
    large.setPointSizeF(large.pointSizeF() * 1.6);
    large.setBold(true);
    ProductName->setFont(large);
    Version = label("Version", QStringLiteral("Wersja ") + VersionNumber() +
                                   QStringLiteral(" dla systemu Linux"));
    Comments = label("Comments", QStringLiteral("Redakcja numerycznej mapy zasadniczej w programie CAD: "
                                                "kreślenie obiektów według instrukcji technicznych, atrybuty "
                                                "obiektów, narzędzia kartograficzne i wymiana danych (GML, "
                                                "TANGO, EwMapa)."));
    Copyright = label("Copyright", QStringLiteral("© Ovra. Wszelkie prawa zastrzeżone."));
    OKButton = new QPushButton(QStringLiteral("OK"));
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* texts = new QVBoxLayout(panel);
    texts->addWidget(ProductName);
    texts->addWidget(Version);
    texts->addSpacing(8);
    texts->addWidget(Comments);
    texts->addSpacing(8);
    texts->addWidget(Copyright);
    auto* buttons = new QHBoxLayout;
    // Equal stretches on both sides keep the button centred.
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    // With the width fixed, the wrapped labels can only grow downwards.
    setFixedWidth(380);
}
