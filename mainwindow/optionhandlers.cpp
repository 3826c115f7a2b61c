// The options of the main window: the sheets of the tab "Opcje" and of the tabs "Współrzędne"
// and "Pliki odn.", what each option switches elsewhere when it changes, and the options as the
// drawing engine reads them.

#include "mainwindow/velmarfrm.h"

#include "cadbridge/entities/grouping.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "common/colorvalue.h"
#include "common/dialogservice.h"
#include "common/ovgrid.h"
#include "common/language.h"
#include "common/paths.h"
#include "common/processes.h"
#include "common/valedit.h"
#include "definitions/elementidentification.h"
#include "definitions/cellrules.h"
#include "mainwindow/configoptions.h"
#include "model/texteditorstyle.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Returns the pointer it was given, with its own type, so a widget can be created, named and
// stored in one expression. The name is the key for later lookups by object name.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The state is set before any handler is connected, so a box created checked runs no handler.
// Initial effects come from the calls at the end of connectOptionHandlers.
QCheckBox* check(QFormLayout* form, const char* name, const QString& caption, bool on = false)
{
    auto* box = named(new QCheckBox(caption), name);
    box->setChecked(on);
    form->addRow(box);
    return box;
}

// The scroll area takes ownership of the page, and the caller must give the scroll area itself a
// parent, here by adding it as a tab. A resizable widget follows the width of the viewport instead
// of keeping its own size.
QWidget* scrolled(QWidget* page)
{
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    FitWidthOfSheet(scroll);
    return scroll;
}

QString restartWarning()
{
    return LangMsg(QStringLiteral("MainMsgRestart"),
                   QStringLiteral("Zmiany zostaną uwzględnione po ponownym uruchomieniu programu"));
}

} // namespace

// Must run before connectOptionHandlers, applyListAppearance and activationOptions, which use the
// widgets created here without testing for null. It needs m_options to exist already, since the
// sheets of the configuration are taken from there.
void TVelmarFrm::createOptionsTab()
{
    // "Opcje": the options page control of the configuration, with the program's own sheet.
    TabSheetOpcje = m_options;
    TabSheetOpcje->setObjectName(QStringLiteral("TabSheetOpcje"));
    PageControlOpcje = m_options->sheets();
    // Index 0 is the configuration's first sheet. The program's sheet is appended further down, so
    // it does not shift this index.
    TabSheetKonfiguracja = PageControlOpcje->widget(0);
    TabSheetKonfiguracja->setObjectName(QStringLiteral("TabSheetKonfiguracja"));

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* folderBox = new QGroupBox(QStringLiteral("Folder konfiguracji"));
    auto* folderLayout = new QVBoxLayout(folderBox);
    DirectoryEditConfigsPath = named(new QLineEdit, "DirectoryEditConfigsPath");
    QAction* browse = DirectoryEditConfigsPath->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon),
                                                          QLineEdit::TrailingPosition);
    browse->setObjectName(QStringLiteral("DirectoryEditConfigsPathDialog"));
    browse->setToolTip(QStringLiteral("Wybierz folder konfiguracji..."));
    connect(browse, &QAction::triggered, this, &TVelmarFrm::DirectoryEditConfigsPathDialog);
    folderLayout->addWidget(DirectoryEditConfigsPath);
    auto* buttons = new QHBoxLayout;
    ButtonOpenConfigsPathFolder =
        named(new QPushButton(QStringLiteral("Eksploruj folder konfiguracji")), "ButtonOpenConfigsPathFolder");
    ButtonSetDefaultConfigsPath = named(new QPushButton(QStringLiteral("Ustaw domyślny")), "ButtonSetDefaultConfigsPath");
    buttons->addWidget(ButtonOpenConfigsPathFolder);
    buttons->addWidget(ButtonSetDefaultConfigsPath);
    folderLayout->addLayout(buttons);
    layout->addWidget(folderBox);

    auto* programBox = new QGroupBox(QStringLiteral("Program"));
    auto* form = new QFormLayout(programBox);
    CheckBoxAutoHide = check(form, "CheckBoxAutoHide", QStringLiteral("Autoukrywanie programu"), true);
    CheckBoxLockWindow = check(form, "CheckBoxLockWindow", QStringLiteral("Program zablokowany podczas kreślenia"));
    CheckBoxCloseQuery = check(form, "CheckBoxCloseQuery", QStringLiteral("Potwierdzaj zamknięcie programu"));
    CheckBoxHideUndefinedDefs = check(form, "CheckBoxHideUndefinedDefs",
                                      QStringLiteral("Ukryj elementy niezdefiniowane dla danej skali"), true);
    CheckBoxAcSmartTextEnable = check(form, "CheckBoxAcSmartTextEnable",
                                      QStringLiteral("Łatwiejsze kreślenie tekstu (AutoCAD, IntelliCAD)"));
    CheckBoxSetPrefTextDialog = check(form, "CheckBoxSetPrefTextDialog",
                                      QStringLiteral("Ustaw \"okno dialogowe\" zamiast edytora tekstu (MicroStation)"));
    EditHistoryScheme = named(new QLineEdit(QStringLiteral("$KTG - $OBJ - $ELM")), "EditHistoryScheme");
    form->addRow(QStringLiteral("Schemat historii:"), EditHistoryScheme);
    layout->addWidget(programBox);

    auto* listsBox = new QGroupBox(QStringLiteral("Wygląd list"));
    auto* lists = new QFormLayout(listsBox);
    ColorBtnListColor = named(new QPushButton(QStringLiteral("Kolor tła...")), "ColorBtnListColor");
    lists->addRow(QStringLiteral("Kolor list:"), ColorBtnListColor);
    SpinEditFontSize = named(new QSpinBox, "SpinEditFontSize");
    // The range keeps the size positive, as QFont::setPointSize requires. A value set from code is
    // clamped too: 40 becomes 35.
    SpinEditFontSize->setRange(6, 35);
    SpinEditFontSize->setValue(8);
    lists->addRow(QStringLiteral("Rozmiar czcionki:"), SpinEditFontSize);
    CheckBoxBold = check(lists, "CheckBoxBold", QStringLiteral("Pogrubienie"));
    layout->addWidget(listsBox);
    layout->addStretch();
    PageControlOpcje->addTab(scrolled(page), QStringLiteral("Program"));
    PageControl1->addTab(TabSheetOpcje, QStringLiteral("Opcje"));

    // "Współrzędne": the work coordinates and the search among the coordinate tables.
    TabSheetWspolrzedne = new QWidget;
    TabSheetWspolrzedne->setObjectName(QStringLiteral("TabSheetWspolrzedne"));
    auto* coords = new QVBoxLayout(TabSheetWspolrzedne);
    coords->setContentsMargins(0, 0, 0, 0);
    auto* tablesBox = new QGroupBox(QStringLiteral("Tabele współrzędnych"));
    auto* tables = new QFormLayout(tablesBox);
    ValEditDBSearchRadius = named(new TValEdit, "ValEditDBSearchRadius");
    ValEditDBSearchRadius->setPrecision(2);
    ValEditDBSearchRadius->setValue(1.0);
    ValEditDBSearchRadius->setToolTip(QStringLiteral("Dotyczy operacji opisywania rzędnej klikniętego punktu."));
    tables->addRow(QStringLiteral("Promień wyszukiwania:"), ValEditDBSearchRadius);
    CheckBoxUseModelHeight = check(tables, "CheckBoxUseModelHeight",
                                   QStringLiteral("Użyj rzędnej z modelu jeśli nie znaleziono w tabeli"));
    auto* tablesRow = new QVBoxLayout;
    tablesRow->setContentsMargins(9, 9, 9, 0);
    tablesRow->addWidget(tablesBox);
    coords->addLayout(tablesRow);
    coords->addWidget(m_options->workCoordinatesSheet(), 1);
    // In Qt a widget that was hidden explicitly stays hidden when its new parent is shown, so a
    // sheet moved here from the options has to be shown by hand. The stretch of 1 above gives it
    // the height that the search box leaves.
    m_options->workCoordinatesSheet()->show();
    PageControl1->addTab(TabSheetWspolrzedne, QStringLiteral("Współrzędne"));

    // "Pliki odn.": the reference files attached on a switch of the design file.
    TabSheetPlikiOdn = new QWidget;
    TabSheetPlikiOdn->setObjectName(QStringLiteral("TabSheetPlikiOdn"));
    auto* references = new QVBoxLayout(TabSheetPlikiOdn);
    references->setContentsMargins(0, 0, 0, 0);
    references->addWidget(m_options->referenceFilesSheet(), 1);
    m_options->referenceFilesSheet()->show();
    // The button stands below the borrowed sheet, not in it, so it is switched separately:
    // CheckBoxAFSpecClick enables it together with the list of files.
    BitBtnAddRef = named(new QPushButton(QStringLiteral("Dołącz...")), "BitBtnAddRef");
    auto* addRow = new QHBoxLayout;
    addRow->setContentsMargins(8, 0, 8, 8);
    addRow->addStretch();
    addRow->addWidget(BitBtnAddRef);
    references->addLayout(addRow);
    PageControl1->addTab(TabSheetPlikiOdn, QStringLiteral("Pliki odn."));
}

void TVelmarFrm::connectOptionHandlers()
{
    ConfigOptions& o = *m_options;
    // The states follow the boxes whichever way they change, also while a configuration is
    // restored; the attribute option answers only the user and runs after each load.
    connect(o.CheckBoxAttrib, &QCheckBox::clicked, this, &TVelmarFrm::CheckBoxAttribClick);
    connect(CheckBoxLockWindow, &QCheckBox::toggled, this, &TVelmarFrm::CheckBoxLockWindowClick);
    connect(CheckBoxAcSmartTextEnable, &QCheckBox::toggled, this, &TVelmarFrm::CheckBoxAcSmartTextEnableClick);
    // Connected to clicked, so setting the box from code does not reach the CAD; the handler opens
    // a link to it.
    connect(CheckBoxSetPrefTextDialog, &QCheckBox::clicked, this, &TVelmarFrm::CheckBoxSetPrefTextDialogClick);
    // The scale typed is the map's scale at once, not only at the next load.
    connect(o.ValEditDefScale, &QLineEdit::textChanged, this,
            [this] { ValEditDefScaleChange(m_table.state(), double(m_options->ValEditDefScale->value())); });
    connect(o.CheckBoxAcUse3Dpoly, &QCheckBox::toggled, this, &TVelmarFrm::CheckBoxAcUse3DpolyClick);
    for (QCheckBox* box : {o.CheckBoxGroup, o.CheckBoxDecimalSeparatorDot})
        connect(box, &QCheckBox::toggled, this, &TVelmarFrm::CheckBoxGroupClick);
    for (QCheckBox* box : {o.CheckBoxAcadGroupAsBlock, o.CheckBoxAcadNoUseBlockAttr})
        connect(box, &QCheckBox::toggled, this, [this] { vkGroupAsBlock = m_options->CheckBoxAcadGroupAsBlock->isChecked(); });
    const QList<QPair<QCheckBox*, QString>> byLayer = {{o.CheckBoxAcColorByLayer, QStringLiteral("kolor")},
                                                       {o.CheckBoxAcLStyleByLayer, QStringLiteral("styl linii")},
                                                       {o.CheckBoxAcWeightByLayer, QStringLiteral("nr grubości linii")}};
    for (const auto& entry : byLayer) {
        QCheckBox* const box = entry.first;
        const QString column = entry.second;
        // Box and column are captured by value, because the loop's variables are gone by the time
        // the signal comes.
        connect(box, &QCheckBox::toggled, this, [this, box, column] { CheckBoxByLayerClick(box, column); });
    }
    connect(o.CheckBoxSetCellScaleAuto, &QCheckBox::toggled, this,
            [this] { m_configurationFiles.UpdateCellScaleFactor(); });
    connect(o.CheckBoxAllowMultiFiles, &QCheckBox::toggled, this, &TVelmarFrm::CheckBoxAllowMultiFilesClick);
    connect(o.CheckBoxAttachFiles, &QCheckBox::toggled, this, &TVelmarFrm::CheckBoxAttachFilesClick);
    connect(o.CheckBoxAFSpec, &QCheckBox::toggled, this, &TVelmarFrm::CheckBoxAFSpecClick);
    connect(BitBtnAddRef, &QPushButton::clicked, this, &TVelmarFrm::BitBtnAddRefClick);
    connect(ButtonSetDefaultConfigsPath, &QPushButton::clicked, this, &TVelmarFrm::ButtonSetDefaultConfigsPathClick);
    connectCommand(ButtonOpenConfigsPathFolder, [this] {
        // The desktop's file manager stands for Explorer.
        const int result = RunProgram(m_program.ConfigsFolder, QString(), QString(), SW_SHOWNORMAL);
        // Results follow the convention of ShellExecute: 33 and above mean that the program was
        // started, while 32 and below are error codes, from which the message is made.
        if (result <= 32)
            ShowMessageDlg(OpenFailureMessage(m_program.ConfigsFolder, result), MsgDlgType::Error, mbOK);
    });
    connect(DirectoryEditConfigsPath, &QLineEdit::editingFinished, this, [this] {
        // Only typing sets the modified flag; setText clears it. So a folder set by the dialog or
        // the default button, which give their own warning, is not announced again here. The flag
        // is cleared before the message opens, because the message takes the focus and
        // editingFinished can then come a second time.
        if (DirectoryEditConfigsPath->isModified()) {
            DirectoryEditConfigsPath->setModified(false);
            ShowMessageDlg(restartWarning(), MsgDlgType::Warning, mbOK);
        }
    });
    connect(ColorBtnListColor, &QPushButton::clicked, this, &TVelmarFrm::ColorBtnListColorClick);
    connect(SpinEditFontSize, &QSpinBox::valueChanged, this, &TVelmarFrm::SpinEditFontSizeChange);
    connect(CheckBoxBold, &QCheckBox::toggled, this, &TVelmarFrm::CheckBoxBoldClick);
    // Connecting runs nothing by itself, so the dependent boxes and the grouping states are
    // brought in line with the initial checks here.
    CheckBoxGroupClick();
    CheckBoxAllowMultiFilesClick();
}

// Call it once the boxes hold the restored values. The attribute box is connected to clicked,
// which setChecked does not emit, so without this call its restored state would have no effect.
void TVelmarFrm::afterConfigurationLoaded()
{
    // What the restored states switch elsewhere, as if each box had been clicked.
    CheckBoxAttribClick();
    // The signal toggled is silent when the restored state equals the old one, so the handlers are
    // run whether or not a box changed.
    CheckBoxGroupClick();
    CheckBoxAllowMultiFilesClick();
    // The 3D polyline state is refreshed only for the DWG programs; with the other kinds it stays
    // as the box's last toggle left it.
    if (vkCadKind == CadKind::AcadR14 || vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad)
        CheckBoxAcUse3DpolyClick();
}

// Checked, the option forces the drawing lock on and takes the lock box from the user; unchecked,
// it clears the attributes, hides their window and gives the lock back. The refusal for a missing
// column unchecks the box and then goes through the same path as unchecking by hand.
void TVelmarFrm::CheckBoxAttribClick()
{
    QCheckBox* box = m_options->CheckBoxAttrib;
    if (box->isChecked()) {
        // A negative index means that the column is missing. With no definition file name there is
        // nothing to test yet, so the check is accepted.
        if (!ObjDefFileName().isEmpty() && m_table.ColumnIndex(QStringLiteral("GML_Childs")) < 0) {
            ShowMessageDlg(LangMsg(QStringLiteral("MainMsgNoAttributes"),
                                   QStringLiteral("Baza definicji elementów aktywnej konfiguracji nie zawiera "
                                                  "informacji o atrybutach.")),
                           MsgDlgType::Information, mbOK);
            // setChecked does not emit clicked, so this handler is not entered again; control
            // falls through to the switching off below.
            box->setChecked(false);
        } else {
            // The placed element must be caught to receive its attributes.
            CheckBoxLockWindow->setEnabled(false);
            // Only the state is set, not the lock box, whose own check is kept and read back when
            // the attributes are switched off.
            vkLockWhileDrawing = true;
            return;
        }
    }
    ClearAttributes();
    // The window is tested first because the pointer can be null here.
    if (m_attributeWindow)
        m_attributeWindow->widget()->hide();
    // With Ustn7 both the lock and its box are left as they are, even when the attributes are
    // switched off.
    if (vkCadKind != CadKind::Ustn7) {
        CheckBoxLockWindow->setEnabled(true);
        vkLockWhileDrawing = CheckBoxLockWindow->isChecked();
    }
}

void TVelmarFrm::CheckBoxLockWindowClick()
{
    // toggled also comes for a disabled box that is set from code, which can overwrite the lock
    // held for the attributes. After a load CheckBoxAttribClick settles the lock again.
    vkLockWhileDrawing = CheckBoxLockWindow->isChecked();
}

void TVelmarFrm::CheckBoxAcSmartTextEnableClick()
{
    vkSmartText = CheckBoxAcSmartTextEnable->isChecked();
}

void TVelmarFrm::CheckBoxSetPrefTextDialogClick()
{
    // The link is closed only if this call opened it, so a link already in use by a caller stays
    // open.
    const bool opened = vkConnect();
    SetTextEditorStyle(CheckBoxSetPrefTextDialog->isChecked());
    if (opened)
        vkDisconnect();
}

void TVelmarFrm::CheckBoxAcUse3DpolyClick()
{
    vkUse3DPoly = m_options->CheckBoxAcUse3Dpoly->isChecked();
}

void TVelmarFrm::CheckBoxGroupClick()
{
    const bool group = m_options->CheckBoxGroup->isChecked();
    // Disabled, the box keeps its state for the next time fills are grouped.
    m_options->CheckBoxAcadGroupAsBlock->setEnabled(group);
    vkGroupFills = group;
    // Follows the check and not the enabled state. With grouping off and the block box still
    // checked, vkGroupFills is false and vkGroupAsBlock true.
    vkGroupAsBlock = m_options->CheckBoxAcadGroupAsBlock->isChecked();
}

void TVelmarFrm::CheckBoxByLayerClick(QCheckBox* box, const QString& column)
{
    // Quiet while a configuration is restored.
    if (m_configurationFiles.TextRescale == 0.0 || !box->isChecked())
        return;
    // A false result unchecks the box and so enters CheckBoxByLayerClick once more, where the test
    // for an unchecked box ends it. A true result changes nothing and emits no signal.
    box->setChecked(CheckLayerPropertyConflicts(column));
}

bool TVelmarFrm::CheckLayerPropertyConflicts(const QString& column)
{
    // Built for each call, so that activationOptions reads the controls as they are now.
    ElementIdentification identification(m_catalogue, m_activationRelay, activationOptions(), *this);
    return identification.CheckLayerPropertyConflicts(column);
}

void TVelmarFrm::ElementInformation()
{
    ElementIdentification identification(m_catalogue, m_activationRelay, activationOptions(), *this);
    identification.ElementInformation();
}

// The file options form a chain: this box governs the attaching box, which governs the three
// choices, the last of which governs the list. Each handler ends by calling the next, because
// setEnabled emits no toggled signal. Unchecking this box disables the whole chain but keeps the
// checks, so checking it again brings back the former choice.
void TVelmarFrm::CheckBoxAllowMultiFilesClick()
{
    const bool multi = m_options->CheckBoxAllowMultiFiles->isChecked();
    m_options->CheckBoxCreateNewFile->setEnabled(multi);
    m_options->CheckBoxAttachFiles->setEnabled(multi);
    CheckBoxAttachFilesClick();
}

void TVelmarFrm::CheckBoxAttachFilesClick()
{
    // Both boxes are asked, since the attaching box keeps its check while it is disabled.
    const bool attach = m_options->CheckBoxAttachFiles->isChecked() && m_options->CheckBoxAllowMultiFiles->isChecked();
    for (QCheckBox* box : {m_options->CheckBoxAFDef, m_options->CheckBoxAFAll, m_options->CheckBoxAFSpec})
        box->setEnabled(attach);
    CheckBoxAFSpecClick();
}

void TVelmarFrm::CheckBoxAFSpecClick()
{
    // The whole chain is tested again, because this handler is also connected to its own box and
    // cannot rely on the two above having run.
    const bool listed = m_options->CheckBoxAttachFiles->isChecked() &&
                        m_options->CheckBoxAllowMultiFiles->isChecked() && m_options->CheckBoxAFSpec->isChecked();
    m_options->MemoRefFiles->setEnabled(listed);
    BitBtnAddRef->setEnabled(listed);
}

void TVelmarFrm::BitBtnAddRefClick()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.allowMultiSelect = true;
    // For a CAD kind in neither group the filter keeps the value it had before this call.
    if (vkCadKind == CadKind::Ustn7 || vkCadKind == CadKind::Ustn)
        m_referenceFilter = QStringLiteral("Pliki projektowe MicroStation|*.dgn;*.rdl|Wszystkie pliki|*.*");
    else if (vkCadKind == CadKind::AcadR14 || vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad)
        m_referenceFilter = QStringLiteral("DWG|*.dwg");
    request.filter = m_referenceFilter;
    const FileDialogResult chosen = DialogService::current().chooseFile(request);
    if (!chosen.accepted)
        return;
    // Each file becomes a line of its own after those already there. Nothing is compared with the
    // existing lines, so a file chosen twice is listed twice.
    for (const QString& file : chosen.files)
        m_options->MemoRefFiles->appendPlainText(QDir::toNativeSeparators(file));
}

void TVelmarFrm::DirectoryEditConfigsPathDialog()
{
    // The folder dialog opens below the palette's band, not behind it.
    setBand(false);
    FolderRequest request;
    request.title = QStringLiteral("Folder konfiguracji");
    request.initialFolder = LocalPath(DirectoryEditConfigsPath->text());
    const std::optional<QString> chosen = DialogService::current().chooseFolder(request);
    if (!chosen) {
        setBand(MenuItemStayOnTop->isChecked());
        return;
    }
    QString folder = QDir::toNativeSeparators(*chosen);
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    DirectoryEditConfigsPath->setText(folder);
    ShowMessageDlg(restartWarning(), MsgDlgType::Warning, mbOK);
}

void TVelmarFrm::ButtonSetDefaultConfigsPathClick()
{
    // Only the text of the field changes. m_program.ConfigsFolder is not touched, so the button
    // that explores the folder still opens the one in use.
    DirectoryEditConfigsPath->setText(QDir::toNativeSeparators(m_program.DefaultConfigsFolder));
    ShowMessageDlg(restartWarning(), MsgDlgType::Warning, mbOK);
}

void TVelmarFrm::ColorBtnListColorClick()
{
    ColorRequest request;
    request.color = FromQColor(m_listColor);
    const std::optional<ColorResult> chosen = DialogService::current().chooseColor(request);
    if (!chosen)
        return;
    // Stored only after the dialog is accepted; cancelling leaves the colour and the lists as they
    // were.
    m_listColor = ToQColor(chosen->color);
    applyListAppearance();
}

void TVelmarFrm::SpinEditFontSizeChange()
{
    applyListAppearance();
}

void TVelmarFrm::CheckBoxBoldClick()
{
    applyListAppearance();
}

// Applies colour, size and weight together from their current sources, so the three handlers above
// need to pass nothing and can run in any order.
void TVelmarFrm::applyListAppearance()
{
    // The two loops cover different widgets: ODG takes the colour but not the font, LVe3 the font
    // but not the colour. Palette and font are copied, changed and set back, so their other
    // properties are kept.
    for (QWidget* list : QList<QWidget*>{CBe1, CBe2, ODG}) {
        QPalette palette = list->palette();
        // Until a valid colour is chosen, the lists take the application's own base colour.
        palette.setColor(QPalette::Base, m_listColor.isValid() ? m_listColor : QApplication::palette().color(QPalette::Base));
        list->setPalette(palette);
    }
    const int size = SpinEditFontSize->value();
    for (QWidget* list : QList<QWidget*>{CBe1, CBe2, LVe3}) {
        QFont font = list->font();
        font.setPointSize(size);
        font.setBold(CheckBoxBold->isChecked());
        list->setFont(font);
    }
    // A minimum of 0 lifts an explicit minimum height, so the layout goes by the widget's own size
    // hint, which can follow the new font.
    CBe1->setMinimumHeight(0);
}

// Copies the state of the controls into two members, the label options and the activation options,
// and returns a reference to the second. The result is a snapshot: a control changed later shows
// only after the next call, which overwrites the same object for everyone holding the reference.
// The label options are refreshed only as a side effect of this call.
const ActivationOptions& TVelmarFrm::activationOptions()
{
    const ConfigOptions& o = *m_options;
    LabelOptions& labels = m_labelOptions;
    labels.searchRadius = double(ValEditDBSearchRadius->value());
    labels.useModelHeight = CheckBoxUseModelHeight->isChecked();
    labels.decimalSeparatorDot = o.CheckBoxDecimalSeparatorDot->isChecked();
    labels.acadNoUseBlockAttr = o.CheckBoxAcadNoUseBlockAttr->isChecked();
    labels.attributes = o.CheckBoxAttrib->isChecked();
    ActivationOptions& a = m_activationOptions;
    a.autoHelpK1 = MenuAutoHelpK1->isChecked();
    a.globalRescaleOn = o.CheckBoxGlobalRescale->isChecked();
    // The factor is copied even when its switch is off, so the number alone does not tell whether
    // the rescaling applies; the flag above does. The line style scales below are passed in the
    // same way.
    a.globalRescale = double(o.ValEditGlobalRescale->value());
    a.textRescale = double(o.ValEditTextRescale->value());
    a.symbRescale = double(o.ValEditSymbRescale->value());
    a.setLayer = o.CheckBoxSetLayer->isChecked();
    a.setColor = o.CheckBoxSetColor->isChecked();
    a.setWeight = o.CheckBoxSetWeight->isChecked();
    a.setLineStyle = o.CheckBoxSetLStyle->isChecked();
    a.createLayers = o.CheckBoxCreateLayers->isChecked();
    a.setClassPrimary = o.CheckBoxSetClassPrimary->isChecked();
    a.acColorByLayer = o.CheckBoxAcColorByLayer->isChecked();
    a.acWeightByLayer = o.CheckBoxAcWeightByLayer->isChecked();
    a.acLineStyleByLayer = o.CheckBoxAcLStyleByLayer->isChecked();
    a.ustnEmbedLineStyles = o.CheckBoxUstnEmbedLineStyles->isChecked();
    a.setLineStyleScale = o.CheckBoxSetLScale->isChecked();
    a.lineStyleScale = double(o.ValEditLScale->value());
    a.setGlobalLineStyleScale = o.CheckBoxSetGlobalLScale->isChecked();
    a.globalLineStyleScale = double(o.ValEditGlobalLScale->value());
    // Turns a group of radio buttons into one value. With neither of the two given buttons
    // checked, the result is ByDefinition, so the third choice needs no button here.
    const auto multi = [](const QRadioButton* always, const QRadioButton* never) {
        if (always->isChecked())
            return ActivationOptions::Multi::Always;
        if (never->isChecked())
            return ActivationOptions::Multi::Never;
        return ActivationOptions::Multi::ByDefinition;
    };
    a.multiSymbol = multi(o.RadioButtonMultiSymbOn, o.RadioButtonMultiSymbOff);
    a.multiText = multi(o.RadioButtonMultiTextOn, o.RadioButtonMultiTextOff);
    // This passes on whether the box is available to the user, not whether it is checked.
    a.prefTextDialogEnabled = CheckBoxSetPrefTextDialog->isEnabled();
    a.attributes = o.CheckBoxAttrib->isChecked();
    a.stayOnTop = MenuItemStayOnTop->isChecked();
    a.acBlockRotationBase = o.EditAcBlkRotBase->value();
    return a;
}
