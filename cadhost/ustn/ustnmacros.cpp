#include "cadhost/ustn/ustnhost.h"

#include "cadhost/ustn/macrohost.h"

#include "platform/codepage.h"

#include <QFile>
#include <QFileInfo>

namespace cadhost::ustn {

namespace {

// A macro may send "MACRO" for another one; a chain this deep is a macro calling itself.
constexpr int maximumMacroDepth = 8;

} // namespace

void UstnHost::runMacroFile(const QString& fileName)
{
    if (m_identity.isConnect()) {
        showError(QStringLiteral("Ta wersja programu nie wykonuje makr BASIC: %1").arg(fileName));
        return;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        showError(QStringLiteral("Nie znaleziono makra %1").arg(fileName));
        return;
    }
    MacroFile macro;
    macro.path = fileName;
    macro.text = platform::decodeMarkedText(file.readAll());
    file.close();
    if (m_macroDepth >= maximumMacroDepth) {
        macro.error = QStringLiteral("Zbyt wiele zagnieżdżonych makr");
        m_macros.push_back(macro);
        showError(macro.error);
        return;
    }
    ++m_macroDepth;
    MacroHost host(*this);
    const basic::MacroResult result = basic::runMacro(macro.text, host, m_macroLimits);
    --m_macroDepth;
    macro.ran = result.ok;
    macro.errorLine = result.line;
    macro.error = result.message;
    m_macros.push_back(macro);
    if (!result.ok) {
        // As the macro window shows it: the file, the line and what went wrong.
        showError(QStringLiteral("Błąd makra %1, wiersz %2: %3")
                       .arg(QFileInfo(fileName).fileName())
                       .arg(result.line)
                       .arg(result.message));
    }
}

} // namespace cadhost::ustn
