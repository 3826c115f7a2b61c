// Where the configuration's prototype drawing is: the file the configuration names in the CAD
// resource folder's "seed" (MicroStation) or "template" subfolder, else the only file there,
// else the one the user picks.

#include "mainwindow/velmarfrm.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "common/files.h"
#include "common/language.h"
#include "common/paths.h"
#include "common/windowutils.h"
#include "mainwindow/configoptions.h"
#include "mainwindow/seltextfrm.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

// Closes the two messages after which the search gives up without offering a choice.
const QString kNewFileNotCreated = QStringLiteral("Nowy plik nie został utworzony.");

// Returns bare names sorted without regard to case. Hidden and system files count too, whatever
// their extension, which matters because a single entry is later taken without asking.
QStringList filesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
}

} // namespace

// Returns the full name of the chosen file, or an empty string when the window gives no result.
QString TVelmarFrm::pickPrototype(const QStringList& names)
{
    TSelTextFrm window(this);
    window.setWindowTitle(LangMsg(QStringLiteral("SeedPickCaption"), QStringLiteral("Tworzenie nowego pliku")));
    window.Label1->setText(LangMsg(QStringLiteral("SeedPickLabel"), QStringLiteral("Wybierz plik prototypowy:")));
    window.ListBox1->addItems(names);
    const QString last = QFileInfo(m_lastSeedFile).fileName();
    const int preselected = last.isEmpty() ? -1 : int(names.indexOf(last));
    // The file used last is preselected; without one, or when it is not in this folder, indexOf's
    // -1 leads to the first row.
    window.ListBox1->setCurrentRow(preselected >= 0 ? preselected : 0);
    window.exec();
    const QString value = window.result();
    if (value.isEmpty())
        return {};
    // The list gives an item's text up to " (": the file is the item chosen, or the first one
    // that reads so.
    const QListWidgetItem* current = window.ListBox1->currentItem();
    // The current row is tried first because shortened texts can coincide: "plan (2).dgn" and
    // "plan (3).dgn" both read "plan", and the loop below would always return the first.
    if (current && TSelTextFrm::ItemValue(current->text()) == value)
        return current->text();
    for (const QString& name : names)
        if (TSelTextFrm::ItemValue(name) == value)
            return name;
    // A result that matches no listed name is passed on as it stands.
    return value;
}

// The search sits in a lambda so that each of its early returns still passes through the steps at
// the end, which store the result and set the band again.
QString TVelmarFrm::CreateDrawingFromSeed(bool showMessages)
{
    setBand(false);
    // Turning messages off silences only these notices; the list of files is still shown when a
    // choice is needed.
    const auto inform = [&](const QString& text) {
        if (showMessages)
            ShowMessageDlg(text, MsgDlgType::Information, mbOK);
    };
    const auto locate = [&]() -> QString {
        if (m_options->EditResFolder->text().isEmpty()) {
            inform(LangMsg(QStringLiteral("SeedMsgNoResFolder"),
                           QStringLiteral("Folder zasobów w konfiguracji %1 jest nieokreślony, więc nie "
                                          "mogłem znaleźć pliku prototypowego (seed)."))
                       .arg(m_program.ConfigName) +
                   u'\n' + kNewFileNotCreated);
            return {};
        }
        // A resource folder that already ends in a backslash would double it at the join. The
        // subfolder's closing separator matters, because file names are appended directly to this
        // path below.
        const QString folder = LocalPath(RemoveDoubleBackslashes(
            m_configurationFiles.CadResourceFolder +
            (vkIsMicroStation() ? QStringLiteral("\\seed\\") : QStringLiteral("\\template\\"))));
        const QString shown = QDir::toNativeSeparators(folder);
        const QStringList names = filesOf(folder);
        if (names.isEmpty()) {
            inform(LangMsg(QStringLiteral("SeedMsgNoSeed"),
                           QStringLiteral("Nie znaleziono pliku prototypowego (seed) w folderze %1"))
                       .arg(shown) +
                   u'\n' + kNewFileNotCreated);
            return {};
        }
        const QString name = (vkIsMicroStation() ? m_options->EditSeed : m_options->EditAcTemplate)->text().trimmed();
        // A configured name that is not found does not end the search: the user is told, and the
        // only file or the list is tried next.
        if (!name.isEmpty()) {
            const QString path = LocalPath(name, folder);
            if (QFileInfo(path).isFile())
                return path;
            inform(LangMsg(QStringLiteral("SeedMsgNamedMissing"),
                           QStringLiteral("Nie znaleziono pliku prototypowego (seed) o nazwie %1 w folderze %2"))
                       .arg(name, shown));
        }
        // A lone file is taken without asking, even after the notice that the configured one is
        // missing.
        if (names.size() == 1)
            return folder + names.first();
        const QString chosen = pickPrototype(names);
        if (!chosen.isEmpty())
            return folder + chosen;
        inform(LangMsg(QStringLiteral("SeedMsgNotChosen"),
                       QStringLiteral("Nie wybrano pliku prototypowego (seed) więc nowy plik nie został utworzony")));
        return {};
    };
    const QString seed = locate();
    // Stored only after the search, since the list preselects from the previous value. A failed
    // search stores an empty string, so the next list starts at its first row.
    m_lastSeedFile = seed;
    // The band follows the menu item's check mark, not the state it had on entry.
    setBand(MenuItemStayOnTop->isChecked());
    return seed;
}
