#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `act` on the modal window once the code under test has opened it (or gives up after
// `tries` turns of the event loop, so a test never hangs on a dialog that did not come).
inline void WhenModal(std::function<void(QWidget*)> act, int tries = 200)
{
    QTimer::singleShot(0, [act = std::move(act), tries]() mutable {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            act(modal);
            return;
        }
        if (tries > 0)
            WhenModal(std::move(act), tries - 1);
    });
}
