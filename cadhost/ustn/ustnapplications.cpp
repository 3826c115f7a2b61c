/*
 * Answers the key-ins that load and unload MDL applications, drive select-by, accept a selection
 * and set up the change tools. Each branch of the key-in method returns true once it has
 * recognised its command, even when it ends in an error message, and false leaves the key-in to
 * the caller. Select-by lives as an object of the host while the other applications are just names
 * in a list, so the loaded check has to look in two places. The change attributes settings are
 * written into the host's active settings, which setActiveModel resets when another file becomes
 * active.
 */
#include "cadhost/ustn/keyintext.h"
#include "cadhost/ustn/selectby.h"
#include "cadhost/ustn/ustnhost.h"

namespace cadhost::ustn {

namespace {

// The MDL applications "mdl load" finds among the CAD's own: select-by, the calculator, which
// key-ins use, and the preferences whose variables macros set.
const QStringList loadableApplications = {QStringLiteral("SELECTBY"), QStringLiteral("CALCULAT"),
                                          QStringLiteral("USERPREF")};
const QString selectByName = QStringLiteral("SELECTBY");

} // namespace

bool UstnHost::isApplicationLoaded(const QString& name) const
{
    const QString upper = name.toUpper();
    // SELECTBY is never put in the name list: its object is its loaded state. A new application
    // with an object of its own needs the same exception here and in both the load and unload
    // branches below.
    return upper == selectByName ? m_selectBy != nullptr : m_loadedApplications.contains(upper);
}

// The key-ins of the MDL applications and of the change tools; false for any other.
bool UstnHost::runApplicationKeyin(const QString& keyin)
{
    // simplified() folds runs of blanks into one, and value() gives an empty string past the end,
    // so short key-ins need no length check here. Text rebuilt by after() therefore has single
    // blanks between words.
    const QStringList words = keyin.simplified().split(QLatin1Char(' '));
    const QString first = words.value(0).toUpper();
    const QString second = words.value(1).toUpper();
    auto after = [&](int count) { return words.mid(count).join(QLatin1Char(' ')); };

    if (first == QLatin1String("MDL") &&
        (second == QLatin1String("LOAD") || second == QLatin1String("SILENTLOAD") ||
         second == QLatin1String("UNLOAD"))) {
        // Named as typed, quoted or not; the CAD names it back as typed.
        const QString typed = unquoted(after(2)).trimmed();
        const QString name = typed.toUpper();
        if (name.isEmpty()) {
            showError(QStringLiteral("Nie podano nazwy aplikacji MDL"));
        } else if (second == QLatin1String("UNLOAD")) {
            // Unloading is tested before the list of loadable names, so an unknown name gets the
            // "not loaded" status here and not the "not found" error.
            if (!isApplicationLoaded(name)) {
                showStatus(QStringLiteral("Aplikacja MDL %1 nie jest załadowana").arg(name));
            } else if (name == selectByName) {
                m_selectBy.reset();
            } else {
                m_loadedApplications.removeAll(name);
            }
        } else if (!loadableApplications.contains(name)) {
            showError(QStringLiteral("Nie znaleziono aplikacji MDL %1").arg(typed));
        } else if (isApplicationLoaded(name)) {
            // SILENTLOAD differs from LOAD in this one point: loading again passes without a
            // message. An unknown name is an error for both.
            if (second == QLatin1String("LOAD")) {
                showStatus(QStringLiteral("Aplikacja MDL %1 jest już załadowana").arg(name));
            }
        } else if (name == selectByName) {
            m_selectBy = std::make_unique<SelectBy>(*this);
        } else {
            m_loadedApplications << name;
        }
        return true;
    }
    // An application's commands are known while it is loaded.
    if (first == QLatin1String("SELECTBY") && m_selectBy) {
        // While select-by is not loaded, this key-in falls through to the test for CHANGE and
        // comes back false, as an unknown command.
        m_selectBy->keyin(after(1));
        return true;
    }
    if (first == QLatin1String("SELVIEW")) {
        bool ok = false;
        const int view = after(1).toInt(&ok);
        // The view number is checked but not handed on: the tool takes the selection the same way
        // for views 1 to 8. A missing number fails in toInt and is reported too.
        if (!ok || view < 1 || view > 8) {
            showError(QStringLiteral("Nieprawidłowy numer widoku: %1").arg(after(1)));
        } else if (m_tool->acceptSelection()) {
            afterToolCall();
        }
        return true;
    }
    if (first == QLatin1String("MODIFY") && second == QLatin1String("TEXT") && words.size() == 2) {
        startTool(makeModifyTextTool(*this));
        return true;
    }
    if (first != QLatin1String("CHANGE")) {
        return false;
    }
    if (second == QLatin1String("ICON") && words.size() == 2) {
        startTool(makeChangeAttributesTool(*this));
        return true;
    }
    // Only the tool settings' display changes.
    if (second == QLatin1String("ELEMENT") && words.size() == 3 &&
        words[2].toUpper() == QLatin1String("EXTENDED")) {
        return true;
    }
    // Other CHANGE commands, such as CHANGE COLOR, are not handled here and go back to the caller.
    if (second != QLatin1String("ATTRIBUTES")) {
        return false;
    }
    if (words.size() == 2) {
        startTool(makeChangeAttributesTool(*this));
        return true;
    }
    ChangeAttributesSettings& s = m_settings.changeAttributes;
    const QString setting = words.value(2).toUpper();
    const QString value = words.value(3).toUpper();
    static const QStringList attributes = {
        QStringLiteral("LEVEL"),    QStringLiteral("COLOR"),        QStringLiteral("LINESTYLE"),
        QStringLiteral("WEIGHT"),   QStringLiteral("TRANSPARENCY"), QStringLiteral("PRIORITY"),
        QStringLiteral("ELEMENTCLASS"), QStringLiteral("TEMPLATE")};
    const bool onOff = value == QLatin1String("ON") || value == QLatin1String("OFF");
    // The empty branch leads to the error at the end. "change attributes enable color" has four
    // words, with ENABLE as setting and COLOR as value; three or five words are refused.
    if (words.size() != 4) {
        // every setting takes one word
    } else if ((setting == QLatin1String("ENABLE") || setting == QLatin1String("DISABLE")) &&
               attributes.contains(value)) {
        // Removing first keeps each attribute in the list at most once, however often it is
        // enabled; for DISABLE the removal is all there is to do.
        s.enabled.removeAll(value);
        if (setting == QLatin1String("ENABLE")) {
            s.enabled << value;
        }
        return true;
    } else if (onOff && (setting == QLatin1String("USEACTIVE") ||
                         setting == QLatin1String("MAKECOPY") ||
                         setting == QLatin1String("ENTIREELEMENT"))) {
        bool& flag = setting == QLatin1String("USEACTIVE") ? s.useActive
                     : setting == QLatin1String("MAKECOPY") ? s.makeCopy
                                                            : s.entireElement;
        flag = value == QLatin1String("ON");
        return true;
    }
    showError(QStringLiteral("Nieznany parametr polecenia change attributes: %1").arg(after(2)));
    return true;
}

} // namespace cadhost::ustn
