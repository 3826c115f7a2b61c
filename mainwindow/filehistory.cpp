/*
 * Keeps the session's file list in the actions of the menu itself: an action's data holds the name
 * as written, and its caption is for display. Adding, listing and reopening work from that name,
 * so there is no second list to keep in step.
 */
#include "mainwindow/filehistory.h"

#include "cadbridge/files/designfiles.h"
#include "common/paths.h"
#include "mainwindow/velmarfrm.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace {

// An "&" in a path is no accelerator.
QString caption(const QString& fileName)
{
    return QString(fileName).replace(u'&', QStringLiteral("&&"));
}

} // namespace

FileHistory::FileHistory(QMenu& menu, TVelmarFrm& frm)
    : QObject(&frm)
    , m_menu(menu)
    , m_frm(frm)
{
}

void FileHistory::AddFileHistory(const QString& fileName)
{
    for (QAction* item : m_menu.actions()) {
        if (item->data().toString() == fileName) {
            // actions() returned a copy of the list, so removing the item here does not disturb
            // the loop.
            m_menu.removeAction(item);
            delete item;
        }
    }
    auto* item = new QAction(caption(fileName), &m_menu);
    item->setObjectName(QStringLiteral("MenuItemFileHistory"));
    item->setData(fileName);
    m_frm.connectCommandInTurn(item, this, [this, fileName] { MenuItemFileHistoryClick(fileName); });
    const QList<QAction*> items = m_menu.actions();
    // With a null first item insertAction appends, which covers the empty menu.
    m_menu.insertAction(items.isEmpty() ? nullptr : items.first(), item);
}

QStringList FileHistory::files() const
{
    QStringList list;
    for (const QAction* item : m_menu.actions())
        list << item->data().toString();
    return list;
}

void FileHistory::MenuItemFileHistoryClick(const QString& fileName)
{
    // The local path serves the check alone; the CAD gets the name as written.
    if (QFileInfo::exists(LocalPath(fileName)))
        vkReopenFile(fileName);
}
