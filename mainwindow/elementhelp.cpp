/*
 * Turns a typed code into a file of the pages' folder and shows that file in one of two stacked
 * views. A request runs through ShowHelpPage, where FindHelpPage picks the file, to OpenDocument,
 * where the suffix picks the view; the Open button enters at OpenDocument directly.
 * InitElementHelp sets the folder and title that the next ShowHelpPage reads. The history belongs
 * to the browser view alone, so OpenDocument switches the Back and Forward buttons together with
 * the view.
 */
#include "mainwindow/elementhelp.h"

#include "common/filedialogs.h"
#include "common/language.h"
#include "common/paths.h"
#include "common/windowutils.h"
#include "mainwindow/helppages.h"
#include "mainwindow/rtftext.h"
#include "platform/codepage.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kDefaultHelpTitle = QStringLiteral("Pomoc K1");

// The browser view: a page that is not HTML is shown as the text it is, as a web browser shows
// a text file.
class HelpBrowser : public QTextBrowser
{
public:
    // QTextBrowser asks here for pages and also for what they refer to, such as images. Only a
    // local file requested as a page and not named .htm or .html is wrapped: "a.txt" is, "a.HTML"
    // is not, since the suffix is lowered first.
    QVariant loadResource(int type, const QUrl& name) override
    {
        const QString suffix = QFileInfo(name.toLocalFile()).suffix().toLower();
        if (type != QTextDocument::HtmlResource || !name.isLocalFile() || suffix == u"htm" || suffix == u"html")
            return QTextBrowser::loadResource(type, name);
        QFile file(name.toLocalFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Escaping keeps a "<" in the text from being read as a tag, and the pre element keeps its
        // line breaks and runs of spaces.
        return QString(QStringLiteral("<pre>") + platform::decodeText(file.readAll()).toHtmlEscaped() +
                       QStringLiteral("</pre>"));
    }
};

QPushButton* toolButton(const char* name, const QString& caption, QHBoxLayout* layout)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

} // namespace

// m_folder copies m_defaultFolder, which works because the class declares m_defaultFolder first
// and members are initialised in that order. With both defaults set here, ShowHelpPage works
// without an earlier InitElementHelp.
TRtfHelpFrm::TRtfHelpFrm(const QString& programFolder, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_defaultFolder(QDir(programFolder).filePath(QStringLiteral("ElmHelp")))
    , m_folder(m_defaultFolder)
    , m_title(kDefaultHelpTitle)
{
    setObjectName(QStringLiteral("RtfHelpFrm"));
    PanelTools = new QWidget;
    PanelTools->setObjectName(QStringLiteral("PanelTools"));
    auto* tools = new QHBoxLayout(PanelTools);
    tools->setContentsMargins(4, 4, 4, 4);
    ButtonOpen = toolButton("ButtonOpen", QStringLiteral("Otwórz dokument..."), tools);
    ButtonHome = toolButton("ButtonHome", QStringLiteral("Początek"), tools);
    ButtonBack = toolButton("ButtonBack", QStringLiteral("Wstecz"), tools);
    ButtonForward = toolButton("ButtonForward", QStringLiteral("Dalej"), tools);
    tools->addStretch();
    EditFind = new QLineEdit;
    EditFind->setObjectName(QStringLiteral("EditFind"));
    EditFind->setPlaceholderText(QStringLiteral("Wyszkiwarka kodów"));
    EditFind->setToolTip(QStringLiteral("Wyszkiwarka kodów"));
    EditFind->setMaximumWidth(120);
    tools->addWidget(EditFind);
    ButtonFind = toolButton("ButtonFind", QStringLiteral("Znajdź"), tools);
    ButtonFind->setToolTip(QStringLiteral("Kliknij aby znaleźć kod"));

    WebBrowser1 = new HelpBrowser;
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // A clicked link is followed inside the browser view and does not pass through OpenDocument.
    WebBrowser1->setOpenLinks(true);
    RichEdit1 = new QTextEdit;
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    Pages = new QStackedWidget;
    Pages->addWidget(WebBrowser1);
    Pages->addWidget(RichEdit1);

    OpenDialog1 = new TOpenDialogEx(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setFilter(QStringLiteral("Pliki HTML (*.htm;*.html)|*.htm;*.html|Pliki RTF (*.rtf)|*.rtf|"
                                          "Pliki tekstowe (*.txt)|*.txt|Wszystkie pliki|*.*"));
    OpenDialog1->setOptions(TFileDialog::ofFileMustExist);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PanelTools);
    layout->addWidget(Pages, 1);
    resize(640, 520);
    setWindowTitle(m_title);

    connect(ButtonOpen, &QPushButton::clicked, this, &TRtfHelpFrm::ButtonOpenClick);
    // The signal carries a bool, so a lambda passes the empty page that stands for the start page.
    connect(ButtonHome, &QPushButton::clicked, this, [this] { ShowHelpPage(QString()); });
    connect(ButtonBack, &QPushButton::clicked, this, &TRtfHelpFrm::ButtonBackClick);
    connect(ButtonForward, &QPushButton::clicked, this, &TRtfHelpFrm::ButtonForwardClick);
    connect(ButtonFind, &QPushButton::clicked, this, &TRtfHelpFrm::ButtonFindClick);
    connect(EditFind, &QLineEdit::returnPressed, this, &TRtfHelpFrm::ButtonFindClick);
}

// Shows nothing by itself: a document already open stays until the next ShowHelpPage. An empty
// argument brings the default back, even after an earlier call set another value.
void TRtfHelpFrm::InitElementHelp(const QString& folder, const QString& title)
{
    m_folder = folder.isEmpty() ? m_defaultFolder : LocalPath(folder);
    m_title = title.isEmpty() ? kDefaultHelpTitle : title;
    OpenDialog1->setInitialDir(m_folder);
    setWindowTitle(m_title);
}

void TRtfHelpFrm::ShowHelpPage(const QString& page)
{
    show();
    raise();
    if (m_folder.isEmpty())
        m_folder = m_defaultFolder;
    if (m_title.isEmpty())
        m_title = kDefaultHelpTitle;
    const HelpPageFile file = FindHelpPage(m_folder, page);
    // Works on a copy, so a second search does not add its suffix to the first one's in m_title.
    QString title = m_title;
    if (!page.isEmpty()) {
        title += QStringLiteral(" - ") + page;
        // The path can be filled although the page was not found, as it then names the start page.
        // With the default texts, a missing "X12" gives "Pomoc K1 - X12 (nie znaleziono)".
        if (!file.found)
            title += LangMsg(QStringLiteral("HelpMsgNotFound"), QStringLiteral(" (nie znaleziono)"));
    }
    setWindowTitle(title);
    // With no file to show, the view keeps its document and only the title changes.
    if (!file.path.isEmpty())
        OpenDocument(file.path);
}

void TRtfHelpFrm::OpenDocument(const QString& fileName)
{
    const QString local = LocalPath(fileName);
    if (QFileInfo(local).suffix().compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0) {
        QFile file(local);
        // A file that cannot be opened leaves the view and the buttons as they were.
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = file.readAll();
        // A file named so that holds no RTF is shown as the text it is.
        if (!ReadRtf(bytes, *RichEdit1->document()))
            RichEdit1->setPlainText(platform::decodeText(bytes));
        RichEdit1->moveCursor(QTextCursor::Start);
        Pages->setCurrentWidget(RichEdit1);
        // An RTF page is not part of the browser's history, so there is nothing for these buttons
        // to step through.
        ButtonBack->setEnabled(false);
        ButtonForward->setEnabled(false);
        return;
    }
    Pages->setCurrentWidget(WebBrowser1);
    WebBrowser1->setSource(QUrl::fromLocalFile(QFileInfo(local).absoluteFilePath()));
    // Both are enabled without asking whether the history has a step; at either end of it the
    // browser view ignores the click.
    ButtonBack->setEnabled(true);
    ButtonForward->setEnabled(true);
}

void TRtfHelpFrm::ButtonOpenClick()
{
    // A window on top of all others could cover the file dialog, so it gives that up until the
    // dialog closes, whether a file was chosen or not.
    SetTopMost(this, false);
    if (OpenDialog1->Execute())
        OpenDocument(OpenDialog1->fileName());
    SetTopMost(this, true);
}

void TRtfHelpFrm::ButtonBackClick()
{
    WebBrowser1->backward();
    ButtonForward->setEnabled(true);
}

void TRtfHelpFrm::ButtonForwardClick()
{
    WebBrowser1->forward();
    ButtonBack->setEnabled(true);
}

void TRtfHelpFrm::ButtonFindClick()
{
    // An empty or blank field leads to the start page.
    ShowHelpPage(EditFind->text().trimmed());
}

void TRtfHelpFrm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Repeated at each show, so the window is on top again after it was hidden.
    SetTopMost(this, true);
}

void TRtfHelpFrm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The event comes both when the window gains and when it loses activation; the panel is
    // repainted only on gaining it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        PanelTools->update();
}
