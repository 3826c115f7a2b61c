#pragma once

#include "tests/support/picture.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <deque>
#include <functional>

// The script of the modal windows a test lets the bridge open: for each window, by its name and
// in order, what the user does in it. A window nobody expected is closed and listed in
// problems(), so no test blocks in a window that nobody answers.
class WindowScript : public QObject
{
public:
    using Action = std::function<void(QDialog&)>;

    WindowScript();
    ~WindowScript() override;

    // The next window of that name: `seen` runs as it appears (before its loop runs), `act`
    // once its loop runs; `act` may be empty when the test acts by the clock.
    void expect(const QString& name, Action act, Action seen = {});

    // Unexpected windows, and expected ones that never opened.
    QStringList problems() const;
    const QStringList& opened() const { return m_opened; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Expectation
    {
        QString name;
        Action act;
        Action seen;
    };

    std::deque<Expectation> m_expected;
    QStringList m_opened;
    QStringList m_unexpected;
};

// Presses the window's button of that name; fails the test when there is none.
void clickButton(QDialog& window, const char* name);

