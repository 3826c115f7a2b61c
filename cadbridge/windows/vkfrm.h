#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QPlainTextEdit;

// The hidden bridge window: never shown. Its two memos carry the lines of generated macros; it
// also keeps the time-out text prepared when the CAD is chosen.
class TvkFrm : public QDialog
{
    Q_OBJECT
public:
    TvkFrm();

    QPlainTextEdit* Macro;
    QPlainTextEdit* IMacro;
    // "Program <CAD> nie odpowiedział."
    QString TimeoutText;

    void PrepareTimeoutText(const QString& cadFamilyName);

    // The macro in Macro, run waiting with the bridge's texts (vkRunMacroLines), or sent
    // without waiting (the caller waits for its answer file itself).
    int RunMacro() const;
    int RunMacroNoWait() const;

    // Fills the Macro memo with the lines of a generated macro.
    void SetMacroLines(const QStringList& lines);

    // A memo's text as lines (an empty memo has none).
    static QStringList Lines(const QPlainTextEdit* memo);
};
