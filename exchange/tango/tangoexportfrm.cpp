/*
 * Builds the form that asks for a notification number, a coordinate system, a data method and one
 * of two format versions. The constructor lays out the widgets; prepare then limits the version
 * choice to what the configuration offers, and geoInfo6 reports the choice. The other answers are
 * read straight from the public widgets, and nothing here checks them.
 */
#include "exchange/tango/tangoexportfrm.h"

#include "common/windowutils.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TTANGO_ExportFrm::TTANGO_ExportFrm(QWidget* mainWindow)
    : TPointerform(mainWindow)
{
    setObjectName(QStringLiteral("TANGO_ExportFrm"));
    setWindowTitle(QStringLiteral("Eksport do TANGO"));
    // Set while the window is still hidden: changing a window flag on a visible widget hides it.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    SetVistaFonts(this);

    EditOperat = new QLineEdit;
    EditOperat->setObjectName(QStringLiteral("EditOperat"));
    EditCS = new QComboBox;
    EditCS->setObjectName(QStringLiteral("EditCS"));
    // Editable, so the text may be anything typed and not only one of the listed systems.
    EditCS->setEditable(true);
    EditCS->addItems({"2000_15", "2000_18", "2000_21", "2000_24", "1992", "1965_1", "1965_2", "1965_3", "1965_4"});
    EditCS->setCurrentIndex(0);
    EditMPD = new QLineEdit(QStringLiteral("P"));
    EditMPD->setObjectName(QStringLiteral("EditMPD"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Numer zgłoszenia:"), EditOperat);
    form->addRow(QStringLiteral("Układ współrzędnych:"), EditCS);
    form->addRow(QStringLiteral("Metoda pozyskania danych:"), EditMPD);

    auto* version = new QGroupBox(QStringLiteral("Wersja formatu"));
    version->setObjectName(QStringLiteral("GroupBoxVersion"));
    RadioButtonGIV = new QRadioButton(QStringLiteral("Geo-Info V"));
    RadioButtonGIV->setObjectName(QStringLiteral("RadioButtonGIV"));
    RadioButtonGIV->setChecked(true);
    RadioButtonGI6 = new QRadioButton(QStringLiteral("Geo-Info 6"));
    RadioButtonGI6->setObjectName(QStringLiteral("RadioButtonGI6"));
    // This layout makes both buttons children of the group box, and radio buttons with the same
    // parent exclude each other. That is why geoInfo6 needs to read only one of them.
    auto* versions = new QHBoxLayout(version);
    versions->addWidget(RadioButtonGIV);
    versions->addWidget(RadioButtonGI6);

    BtnOK = new QPushButton(QStringLiteral("OK"));
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Anuluj"));
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(version);
    layout->addLayout(buttons);
    setMinimumWidth(340);
}

// With both formats present the earlier choice stays: prepare(true, true) only enables the
// buttons, while prepare(true, false) checks Geo-Info V and locks Geo-Info 6.
void TTANGO_ExportFrm::prepare(bool hasGeoInfoV, bool hasGeoInfo6)
{
    // Both are enabled again first, since an earlier call may have disabled one of them.
    RadioButtonGIV->setEnabled(true);
    RadioButtonGI6->setEnabled(true);
    if (!hasGeoInfoV) {
        // The other button has to be checked too: disabling a radio button does not uncheck it,
        // and geoInfo6 would go on reporting the old choice.
        RadioButtonGI6->setChecked(true);
        RadioButtonGIV->setEnabled(false);
    } else if (!hasGeoInfo6) {
        RadioButtonGIV->setChecked(true);
        RadioButtonGI6->setEnabled(false);
    }
}

bool TTANGO_ExportFrm::geoInfo6() const
{
    return RadioButtonGI6->isChecked();
}
