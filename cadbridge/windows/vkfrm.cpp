/*
 * Keeps the lines of a generated macro in a text memo and hands them to the macro runner, with or
 * without waiting for the CAD. SetMacroLines has to fill the Macro memo before RunMacro or
 * RunMacroNoWait, as both read it afresh through Lines.
 */
#include "cadbridge/windows/vkfrm.h"

#include "cadbridge/commands/macros.h"
#include "common/language.h"

#include <QPlainTextEdit>

TvkFrm::TvkFrm()
    : Macro(new QPlainTextEdit(this))
    , IMacro(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("vkFrm"));
    setWindowTitle(QStringLiteral("Vekto"));
    Macro->setObjectName(QStringLiteral("Macro"));
    IMacro->setObjectName(QStringLiteral("IMacro"));
}

void TvkFrm::PrepareTimeoutText(const QString& cadFamilyName)
{
    TimeoutText = LangMsg(QStringLiteral("VektoNotResponding"),
                          QStringLiteral("Program %s nie odpowiedział."))
                      .replace(QStringLiteral("%s"), cadFamilyName);
}

int TvkFrm::RunMacro() const
{
    return vkRunMacroLines(Lines(Macro));
}

int TvkFrm::RunMacroNoWait() const
{
    return vkRunMacroText(Lines(Macro), false, QString(), 0, 0, QString());
}

void TvkFrm::SetMacroLines(const QStringList& lines)
{
    Macro->setPlainText(lines.join(u'\n'));
}

QStringList TvkFrm::Lines(const QPlainTextEdit* memo)
{
    // Splitting an empty string would give one empty line, so an empty memo is answered with an
    // empty list.
    const QString text = memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}
