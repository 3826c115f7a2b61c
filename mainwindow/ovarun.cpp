/*
 * Starts the main window without blocking the caller; the QPointer kept here turns null once the
 * window has deleted itself.
 */
#include "mainwindow/ovarun.h"

#include "mainwindow/velmarfrm.h"

#include <QPointer>

namespace {

QPointer<TVelmarFrm>& mainWindowInstance()
{
    static QPointer<TVelmarFrm> instance;
    return instance;
}

} // namespace

void ovaRun()
{
    auto* window = new TVelmarFrm; // deletes itself on close
    window->setAttribute(Qt::WA_DeleteOnClose);
    mainWindowInstance() = window;
    window->show();
}
