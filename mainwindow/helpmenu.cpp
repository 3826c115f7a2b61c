// Menu "Pomoc" of the main window and the element help window it shares with the drawing engine.

#include "mainwindow/velmarfrm.h"

#include "common/language.h"
#include "mainwindow/aboutbox.h"
#include "mainwindow/elementhelp.h"
#include "mainwindow/updatecheck.h"

#include <QDir>

TRtfHelpFrm& TVelmarFrm::elementHelp()
{
    if (!m_elementHelp)
        m_elementHelp = new TRtfHelpFrm(m_program.ProgramFolder, this);
    return *m_elementHelp;
}

void TVelmarFrm::EnsureHelpWindow(bool show)
{
    TRtfHelpFrm& help = elementHelp();
    if (!help.isVisible() && show)
        help.show();
}

void TVelmarFrm::Pomoc2Click()
{
    // The program's help is a compiled HTML Help file, which only Windows can show.
    const QString helpFile = QDir::toNativeSeparators(m_program.ProgramFolder + QStringLiteral("Velmar.chm"));
    ShowMessageDlg(LangMsg(QStringLiteral("HelpMsgNoChm"),
                           QStringLiteral("Pomocy programu (%1) nie można wyświetlić: plik pomocy HTML "
                                          "(.chm) otwiera przeglądarka pomocy systemu Windows, której w "
                                          "systemie Linux nie ma.\nInstrukcję techniczną pokazuje "
                                          "„Pomoc” / „Instrukcja techniczna”."))
                       .arg(helpFile),
                   MsgDlgType::Information, mbOK);
}

void TVelmarFrm::InstrukcjaK11Click()
{
    ShowTechnicalInstruction(QString());
}

void TVelmarFrm::CheckForUpdates()
{
    if (!m_updateCheck)
        m_updateCheck = new UpdateCheck(*this);
    m_updateCheck->CheckForUpdates();
}

void TVelmarFrm::Oprogramie1Click()
{
    TAboutBox AboutBox(this);
    AboutBox.exec();
}
