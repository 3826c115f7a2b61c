#include "cadbridge/commands/cadvariables.h"

#include "cadbridge/commands/answerlines.h"
#include "cadbridge/commands/answermacro.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/commands/lisp.h"
#include "cadbridge/state/operationframe.h"
#include "common/debuglog.h"
#include "common/files.h"
#include "common/numbers.h"
#include "platform/automationerror.h"

#include <QFile>
#include <QRegularExpression>

#include <functional>

using platform::AutomationError;
using platform::AutoValue;

namespace {

bool isAcadAutomationKind()
{
    return vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad;
}

// The text the command line gets for a value; nothing when it has none the line can carry. A
// blank would end the value and start a command of its own: such a text goes in quotes.
std::optional<QString> commandText(const AutoValue& value)
{
    if (value.isText())
        return vkCommandLineName(value.toText());
    try {
        if (value.type() == AutoValue::Type::Real)
            return RoundFloatToStr(5, value.toDouble()); // keeps its fraction
        return QString::number(value.toInt64());
    } catch (const AutomationError&) {
        return std::nullopt;
    }
}

bool setVariable(const QString& name, const AutoValue& value)
{
    try {
        vkDocument.call(QStringLiteral("SetVariable"), {name, value});
        return true;
    } catch (const AutomationError&) {
        return false;
    }
}

// The value as given, then as a whole number, a real and a text: the first the CAD takes.
bool setVariableByAutomation(const QString& name, const AutoValue& value)
{
    const std::function<AutoValue()> forms[] = {
        [&] { return value; },
        [&] { return AutoValue(value.toInt()); },
        [&] { return AutoValue(value.toDouble()); },
        [&] { return AutoValue(value.toText()); },
    };
    for (const auto& form : forms) {
        try {
            if (setVariable(name, form()))
                return true;
        } catch (const AutomationError&) {
            // this form cannot be made of the value
        }
    }
    return false;
}

// A name that AutoLISP reads as one symbol, so that "(print <name> f)" prints that variable
// and cannot become another expression.
bool isLispSymbol(const QString& name)
{
    static const QRegularExpression symbol(QStringLiteral("^[^\\s()'\";|\\x00-\\x1f]+$"));
    return symbol.match(name).hasMatch();
}

AutoValue readAcadVariableByLisp(const QString& name)
{
    if (!isLispSymbol(name)) {
        DebugLog(QStringLiteral("Zmienna spoza nazw AutoLISP-u: ") + name);
        return AutoValue::null();
    }
    const QString base = GetTempFileNameEx();
    const QString lispPath = QString(base).replace(u'\\', u'/');
    const QString lisp = QStringLiteral("(setq f (open %1 \"a\"))\r(princ (getvar %2) f)\r"
                                        "(print %3 f)\r(close f)\r")
                             .arg(vkLispString(lispPath), vkLispString(name), name);
    AutoValue value = AutoValue::null();
    if (vkEvalLisp(lisp) == vkDone) {
        // The name is held by an empty file until the LISP writes into it.
        const std::optional<QStringList> lines = vkReadAnswerLines(base);
        if (lines && !lines->isEmpty()) {
            int at = lines->value(0).isEmpty() ? 1 : 0;
            QString text = lines->value(at).trimmed();
            if (text == QLatin1String("nil"))
                text = lines->value(at + 1).trimmed();
            // "nil" on both lines: neither the CAD nor AutoLISP knows the name.
            if (text != QLatin1String("nil"))
                value = text;
        }
    }
    QFile::remove(base);
    return value;
}

AutoValue readAcadVariable(const QString& name)
{
    AutoValue value = AutoValue::null();
    if (!vkIcadSendCommand) {
        try {
            value = vkDocument.call(QStringLiteral("GetVariable"), {name});
        } catch (const AutomationError&) {
            try {
                value = vkDocument.call(QStringLiteral("GetVariable"), {AutoValue::wideText(name)});
            } catch (const AutomationError&) {
                value = AutoValue::null();
            }
        }
    }
    if (value.isNull())
        value = readAcadVariableByLisp(name);
    return value;
}

AutoValue readUstnVariable(const QString& name)
{
    if (vkIsUstnAutomation()) {
        try {
            return vkApp.get(QStringLiteral("ActiveWorkspace"))
                .call(QStringLiteral("ConfigurationVariableValue"), {name, true});
        } catch (const AutomationError&) {
            return AutoValue::null();
        }
    }
    const std::optional<QStringList> answer =
        vkRunAnswerMacro({QStringLiteral("Dim vv as String"),
                          QStringLiteral("vv = MbeGetConfigVar(") + vkBasicString(name) + u')'},
                         {QStringLiteral("Print #1,vv")});
    if (!answer || answer->isEmpty())
        return AutoValue::null();
    return answer->front();
}

// A value as vkCommandLineName gives it: plain text, or plain text in quotes.
bool isCommandLineValue(const QString& text)
{
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        return vkIsPlainCommandLineText(text.mid(1, text.size() - 2));
    return !text.isEmpty() && vkIsPlainCommandLineText(text);
}

} // namespace

int vkSetCadVariable(const QString& name, const AutoValue& value)
{
    const std::optional<QString> text = commandText(value);
    return vkSetCadVariable(name, value, text.value_or(QString()));
}

int vkSetCadVariable(const QString& name, const AutoValue& value, const QString& commandValue)
{
    const CadOperation operation;
    if (!isAcadAutomationKind())
        return vkNotSupported;
    if (vkUseOle)
        return setVariableByAutomation(name, value) ? vkDone : vkFailed;
    // A name or value that breaks the line would send a command of its own.
    const std::optional<QString> variable = vkCommandLineName(name);
    if (!variable || variable != name || !isCommandLineValue(commandValue)) {
        DebugLog(QStringLiteral("Zmiennej nie można ustawić poleceniem: ") + name);
        return vkFailed;
    }
    return vkSendCommand(name + u' ' + commandValue + u'\r');
}

AutoValue vkReadCadVariable(const QString& name)
{
    const CadOperation operation;
    switch (vkCadKind) {
    case CadKind::Acad:
    case CadKind::Icad: return readAcadVariable(name);
    case CadKind::Ustn7:
    case CadKind::Ustn: return readUstnVariable(name);
    default: return AutoValue::null();
    }
}
