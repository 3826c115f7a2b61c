/*
 * Writes, reads and removes an application's extended data on an entity or, for an empty element,
 * on the document. A write goes through automation first and is then read back; when it raised or
 * the data differs, an entity gets a second try with an AutoLISP program built by vkXDataLisp.
 * Removal is a write without items and takes the same path. Stored arrays carry the application's
 * name at index 0, so the items themselves start at index 1.
 */
#include "cadbridge/xdata/acadxdata.h"

#include "cadbridge/commands/escaping.h"
#include "cadbridge/commands/lisp.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/xdata/xdatatext.h"
#include "common/debuglog.h"
#include "platform/automationerror.h"
#include "platform/codepage.h"

using platform::AutoArgs;
using platform::AutoArray;
using platform::AutomationError;
using platform::AutoValue;

namespace {

AutoValue entityOrDocument(const AutoValue& element)
{
    return element.isEmpty() ? vkDocument : element;
}

// The application's values as the CAD gives them back: index 0 holds the application's name.
// Empty when it has no data.
AutoArray storedValues(const AutoValue& target, const QString& appName)
{
    // GetXData gives its results back through the second and third arguments: the type codes and
    // the values. When they do not come back as arrays there is no data, which is an ordinary
    // answer and not a failure.
    AutoArgs args{appName, AutoValue(), AutoValue()};
    target.callByRef(QStringLiteral("GetXData"), args);
    if (!args[1].isArray() || !args[2].isArray())
        return {};
    return args[2].toArray();
}

// The data reads back as written, item by item.
bool readsBack(const AutoValue& target, const QString& appName, const QStringList& values)
{
    const AutoArray stored = storedValues(target, appName);
    // With nothing to store, a lone application name still counts as removed. Otherwise the count
    // has to match with the name added: two values need three stored entries, and values[0] is
    // compared with stored[1].
    if (values.isEmpty())
        return stored.size() <= 1;
    if (stored.size() != std::size_t(values.size()) + 1)
        return false;
    for (qsizetype i = 0; i < values.size(); ++i)
        if (stored[std::size_t(i) + 1].toText() != values[i])
            return false;
    return true;
}

// Through AutoLISP; the result is what the entity holds afterwards when automation can still
// read it, else whether the program was sent.
int writeByLisp(const AutoValue& element, const QString& appName, const QStringList& codes,
                const QStringList& values)
{
    // The program finds the entity by its handle, so without a handle nothing can be sent.
    QString handle;
    try {
        handle = element.get(QStringLiteral("Handle")).toText();
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("Obiekt bez uchwytu: ") + error.message());
        return 0;
    }
    const QString lisp = vkXDataLisp(handle, appName, codes, values);
    if (!platform::fitsCp1250(lisp))
        return 0; // the program file is 8-bit: the text would not arrive as it is
    const int sent = vkEvalLisp(lisp);
    if (sent != vkDone)
        return 0;
    // Sending the program does not prove that the entity took the data, so it is read back here
    // too. Only when that reading raises does the result of the sending stand in for it.
    try {
        return readsBack(element, appName, values) ? 1 : 0;
    } catch (const AutomationError&) {
        return sent;
    }
}

// "MSG40" holds pairs of a key and a value between "{" and "}".
QString pairsText(const AutoArray& values)
{
    // Each value is put in with its separator in front, ";" before a key and "=" before its value,
    // and the first separator is cut off at the end. The stored values MSG40, {, a, 1, b, 2, }
    // build ";a=1;b=2" and give "a=1;b=2". Braces do not flip the turn between key and value.
    QString text;
    bool key = true;
    for (std::size_t i = 1; i < values.size(); ++i) {
        const QString value = values[i].toText();
        if (value == QLatin1String("{") || value == QLatin1String("}"))
            continue;
        text += (key ? u';' : u'=') + value;
        key = !key;
    }
    return text.mid(1);
}

} // namespace

QString vkXDataLisp(const QString& handle, const QString& appName, const QStringList& codes,
                    const QStringList& values)
{
    // The order of the substitutions matters, as values may contain "%1" themselves. In each item
    // the number goes in before the text, and below the name and the items go in with one arg
    // call, so neither is searched for place markers again.
    const QString app = vkLispString(appName);
    QString items;
    for (qsizetype i = 0; i < codes.size(); ++i)
        items += QStringLiteral(" (cons %1 %2)").arg(codes[i].toInt()).arg(vkLispString(values[i]));
    // Here entget is called without application names and so returns no extended data; the
    // appended -3 group is then the only one entmod sees, and it names this application alone.
    // Each line ends in a carriage return, the last one too.
    const QStringList lines = {
        QStringLiteral("(setvar \"CMDECHO\" 0)"),
        QStringLiteral("(defun ov_add_xdata (ename / ent newxlist)"),
        QStringLiteral("(if (null (tblsearch \"APPID\" %1)) (regapp %1))").arg(app),
        QStringLiteral("(setq ent (entget ename))"),
        QStringLiteral("(setq newxlist (list -3 (list %1%2)))").arg(app, items),
        QStringLiteral("(setq ent (append ent (list newxlist)))"),
        QStringLiteral("(entmod ent)"),
        QStringLiteral(")"),
        QStringLiteral("(ov_add_xdata (handent %1))").arg(vkLispString(handle)),
        QStringLiteral("(setvar \"CMDECHO\" 1)"),
    };
    return lines.join(u'\r') + u'\r';
}

int vkAcadSetXData(const AutoValue& element, const QString& appName, const QStringList& codes,
                   const QStringList& values)
{
    int result = 0;
    try {
        // The two arrays run in parallel and open with the application's name under its own code.
        // For a removal nothing follows that pair, which tells the CAD to drop the application's
        // data.
        AutoArray codeArray{AutoValue(kXDataAppNameCode)};
        AutoArray valueArray{AutoValue(appName)};
        for (qsizetype i = 0; i < codes.size(); ++i) {
            codeArray.emplace_back(codes[i].toInt());
            valueArray.emplace_back(values[i]);
        }
        const AutoValue target = entityOrDocument(element);
        target.call(QStringLiteral("SetXData"),
                    {AutoValue(std::move(codeArray)), AutoValue(std::move(valueArray))});
        result = readsBack(target, appName, values) ? 1 : 0;
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("SetXData nie powiodło się: ") + error.message());
    }
    // This is reached after an exception and also after a call that seemed to work but did not
    // read back. The document has no entity handle for the program to address, so its failure is
    // final.
    if (result == 0 && !element.isEmpty())
        result = writeByLisp(element, appName, codes, values);
    return result;
}

int vkAcadDeleteXData(const AutoValue& element, const QString& appName)
{
    return vkAcadSetXData(element, appName, {}, {});
}

int vkAcadGetXData(const AutoValue& element, const QString& appName, QString& text)
{
    try {
        const AutoArray values = storedValues(entityOrDocument(element), appName);
        if (appName.compare(kForeignXDataAppName, Qt::CaseInsensitive) == 0) {
            text = pairsText(values);
        } else {
            // The values are appended to the caller's text, which therefore has to be empty on
            // entry; vkGetXData clears it. Joining without a separator restores a text that was
            // split into items.
            for (std::size_t i = 1; i < values.size(); ++i)
                text += values[i].toText();
        }
        return 1;
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("GetXData nie powiodło się: ") + error.message());
        text.clear();
        return 0;
    }
}
