/*
 * Answers modal dialogs on behalf of a test. An event filter on the application notices each
 * dialog as it is first shown and looks for a waiting entry with its object name. The entry's
 * check runs at once, its action is queued until an event loop runs, and whatever did not match is
 * kept for problems().
 */
#include "tests/cadbridge/windowscript.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QPixmap>

WindowScript::WindowScript()
{
    qApp->installEventFilter(this);
}

WindowScript::~WindowScript()
{
    qApp->removeEventFilter(this);
}

void WindowScript::expect(const QString& name, Action act, Action seen)
{
    m_expected.push_back({name, std::move(act), std::move(seen)});
}

QStringList WindowScript::problems() const
{
    QStringList problems;
    for (const QString& name : m_unexpected)
        problems << QStringLiteral("unexpected window ") + name;
    for (const Expectation& expectation : m_expected)
        problems << QStringLiteral("window never opened: ") + expectation.name;
    return problems;
}

bool WindowScript::eventFilter(QObject* watched, QEvent* event)
{
    // A window shown again by the desktop (after a window above it closed) is not a new one.
    if (event->type() != QEvent::Show || event->spontaneous())
        return false;
    auto* window = qobject_cast<QDialog*>(watched);
    if (!window || !window->isWindow() || !window->isModal())
        return false;
    m_opened << window->objectName();
    const QPointer<QDialog> guard(window);
    // The first match is taken, so entries of one name are used in the order given, while windows
    // of different names may come in any order.
    const auto expected =
        std::find_if(m_expected.begin(), m_expected.end(),
                     [&](const Expectation& e) { return e.name == window->objectName(); });
    if (expected == m_expected.end()) {
        m_unexpected << window->objectName();
        // The dialog is still being shown here, so the rejection is queued. The QPointer turns
        // null if the dialog is deleted first.
        QMetaObject::invokeMethod(
            this, [guard] { guard ? guard->reject() : void(); }, Qt::QueuedConnection);
        return false;
    }
    // Copied before erase() destroys the entry, since both callbacks are still needed.
    const Expectation expectation = *expected;
    m_expected.erase(expected);
    if (expectation.seen)
        expectation.seen(*window);
    if (expectation.act)
        QMetaObject::invokeMethod(
            this,
            [guard, act = expectation.act] {
                if (guard)
                    act(*guard);
            },
            Qt::QueuedConnection);
    return false;
}

void clickButton(QDialog& window, const char* name)
{
    auto* button = window.findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
}
