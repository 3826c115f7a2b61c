/*
 * Stores, reads and removes an application's extended data on a MicroStation element or, for an
 * empty element, on the active model. A write builds the item list first and then sets it; if the
 * target refuses it, the program's own text goes into the side file, and if it accepts, an older
 * side record is dropped. Reading looks in the side file before the element, so the two places
 * have to be kept in step. Writers forget the shared read store before they open a store of their
 * own.
 */
#include "cadbridge/xdata/ustnxdata.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/xdata/attributesidefile.h"
#include "cadbridge/xdata/xdatatext.h"
#include "common/debuglog.h"
#include "common/dialogservice.h"
#include "platform/automationerror.h"
#include "platform/codepage.h"

#include <QFile>
#include <QSet>

#include <optional>

using platform::AutoArgs;
using platform::AutomationError;
using platform::AutoValue;

namespace {

// The element, or the active model for data of the drawing as a whole.
AutoValue targetOf(const AutoValue& element)
{
    // An empty element becomes the active model here and the model's fixed key in sideFileKey;
    // both have to treat emptiness alike, or data and record would belong to different things.
    return element.isEmpty() ? vkAppIntf.get(QStringLiteral("ActiveModelReference")) : element;
}

// The side file keeps the program's own data only.
bool isOwnApplication(const QString& appName)
{
    return appName.compare(vkXDataAppName, Qt::CaseInsensitive) == 0;
}

QString activeDesignFile()
{
    return vkAppIntf.get(QStringLiteral("ActiveDesignFile")).get(QStringLiteral("FullName")).toText();
}

qint32 sideFileKey(const AutoValue& element)
{
    return element.isEmpty() ? kModelSideFileKey
                             : vkSideFileKey(element.get(QStringLiteral("ID")).toInt64());
}

// The side file of the active design file when it exists. Raises when the CAD cannot say.
std::optional<QString> existingSideFile()
{
    const QString designFile = activeDesignFile();
    // A drawing without a file name has no place for a side file. That and a missing side file are
    // ordinary cases and give no value, whereas a failing CAD call raises through to the caller.
    if (designFile.isEmpty())
        return std::nullopt;
    const QString sideFile = vkAttributeSideFileName(designFile);
    if (!QFile::exists(sideFile))
        return std::nullopt;
    return sideFile;
}

// The person hears once a run, for each side file, that attributes could not be kept: the
// elements are drawn all the same, and a message at every element would stop the work.
void tellNotStored(const QString& sideFile, const QString& reason)
{
    // The set lives as long as the process, so a second failure for the same side file reaches
    // only the log, even when its reason is another one.
    static QSet<QString> told;
    DebugLog(QStringLiteral("Atrybuty nie zostały zapisane w pliku ") + sideFile + u' ' + reason);
    if (told.contains(sideFile))
        return;
    told.insert(sideFile);
    QString text = QStringLiteral("Elementy nie przyjęły atrybutów, a pliku atrybutów nie można "
                                  "uzupełnić: atrybuty tych elementów nie zostały zapisane.");
    if (!reason.isEmpty())
        text += u'\n' + reason;
    DialogService::current().showMessage(MessageRequest(text, MsgDlgType::Warning, mbOK));
}

// A record the element's own data has replaced goes, so that the newer data is what is read.
void dropSideRecord(const AutoValue& element, const QString& appName)
{
    if (!isOwnApplication(appName))
        return;
    try {
        const std::optional<QString> sideFile = existingSideFile();
        if (!sideFile)
            return;
        // The kept read store is judged by size and time alone. A record replaced by one of equal
        // length within the same clock step could pass unnoticed, so every write path here forgets
        // it explicitly.
        vkForgetReadAttributeSideFile();
        const auto store = vkOpenAttributeSideFile(*sideFile);
        // The file is rewritten only when a record was really removed; for an element that never
        // had one, removeRecord gives false and save is not called.
        if (store->removeRecord(sideFileKey(element)) && !store->save())
            DebugLog(QStringLiteral("Nie można zapisać pliku ") + *sideFile);
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("Plik atrybutów nie został sprawdzony: ") + error.message());
    }
}

// The element refused the data: the text goes into the side file, created when the design
// file is on disk.
int writeSideRecord(const AutoValue& element, const QString& appName, const QString& text)
{
    // Records are kept as code page 1250 bytes, so a text with characters outside it is refused
    // and not stored altered. Other applications' data never goes into the side file.
    if (!isOwnApplication(appName) || !platform::fitsCp1250(text))
        return 0;
    try {
        const QString designFile = activeDesignFile();
        if (designFile.isEmpty() || !QFile::exists(designFile))
            return 0;
        // The key is fetched before the store is opened, so an element that cannot give its ID
        // raises while nothing has been changed yet.
        const qint32 key = sideFileKey(element);
        const QString sideFile = vkAttributeSideFileName(designFile);
        vkForgetReadAttributeSideFile();
        const auto store = vkOpenAttributeSideFile(sideFile);
        // This changes the store in memory only; the record reaches the disk with save, and a
        // failed save is reported to the person and answered with 0.
        store->setRecord(key, platform::toCp1250(text));
        if (!store->save()) {
            tellNotStored(sideFile, store->refusal());
            return 0;
        }
        return 1;
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("Zapis do pliku atrybutów nie powiódł się: ") + error.message());
        return 0;
    }
}

bool hasData(const AutoValue& target, const QString& appName)
{
    return target.call(QStringLiteral("HasXData"), {appName}).toBool();
}

} // namespace

int vkUstnSetXData(const AutoValue& element, const QString& appName, const QStringList& codes,
                   const QStringList& values, const QString& text)
{
    // Both are declared outside the first try block because the second one uses them. The split
    // decides what a failure means: while the list is being prepared it ends the call with 0, and
    // only a refusal of the finished list leads to the side file.
    AutoValue target;
    AutoValue list;
    try {
        target = targetOf(element);
        try {
            target.call(QStringLiteral("RemoveXData"), {appName});
        } catch (const AutomationError&) {
            // there may be none
        }
        // The list is fetched after the removal, so that the new items are not added behind the
        // old ones.
        list = target.call(QStringLiteral("GetXData"), {appName});
        for (qsizetype i = 0; i < codes.size(); ++i) {
            // AppendXDatum gives the extended list back through its first argument, so it has to
            // be taken out of args again after each item; without that every round would start
            // from the same list.
            AutoArgs args{list, codes[i].toInt(), values[i]};
            vkAppIntf.callByRef(QStringLiteral("AppendXDatum"), args);
            list = args[0];
        }
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("Dane rozszerzone nie zostały przygotowane: ") + error.message());
        return 0;
    }
    try {
        target.call(QStringLiteral("SetXData"), {appName, list});
        // An element has to be rewritten for its new data to get into the design file, while the
        // model is left without this call. A failing Rewrite counts as a refusal too and sends the
        // text to the side file.
        if (!element.isEmpty())
            target.call(QStringLiteral("Rewrite"));
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("Element nie przyjął danych rozszerzonych: ") + error.message());
        return writeSideRecord(element, appName, text);
    }
    dropSideRecord(element, appName);
    return 1;
}

int vkUstnGetXData(const AutoValue& element, const QString& appName, QString& text)
{
    try {
        const AutoValue target = targetOf(element);
        // A record found here ends the reading and replaces the text, even when the record is
        // empty. Without one the element's own data is read below.
        if (isOwnApplication(appName)) {
            if (const std::optional<QString> sideFile = existingSideFile()) {
                const auto store = vkReadAttributeSideFile(*sideFile);
                if (const auto record = store->record(sideFileKey(element))) {
                    text = platform::fromCp1250(*record);
                    return 1;
                }
            }
        }
        const AutoValue list = target.call(QStringLiteral("GetXData"), {appName});
        // Values are appended, so the text has to come in empty: "LINK=" and "2F" join to
        // "LINK=2F". A result that is not an array means no data and still counts as read.
        if (list.isArray())
            for (const AutoValue& datum : list.toArray())
                text += datum.get(QStringLiteral("Value")).toText();
        return 1;
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("Dane rozszerzone nie zostały odczytane: ") + error.message());
        text.clear();
        return 0;
    }
}

int vkUstnDeleteXData(const AutoValue& element, const QString& appName)
{
    try {
        const AutoValue target = targetOf(element);
        // Asking first spares an element without data the removal and the rewrite, and makes
        // deleting twice succeed both times.
        if (hasData(target, appName)) {
            target.call(QStringLiteral("RemoveXData"), {appName});
            if (!element.isEmpty())
                target.call(QStringLiteral("Rewrite"));
        }
        if (isOwnApplication(appName)) {
            if (const std::optional<QString> sideFile = existingSideFile()) {
                vkForgetReadAttributeSideFile();
                const auto store = vkOpenAttributeSideFile(*sideFile);
                // A record that stays in the file would still win at the next read, so a failed
                // save makes the deletion fail although the element's own data is already gone.
                if (store->removeRecord(sideFileKey(element)) && !store->save()) {
                    DebugLog(QStringLiteral("Nie można zapisać pliku ") + *sideFile);
                    return 0;
                }
            }
        }
        // The element is asked again, so the result tells what it holds now and not merely that
        // the calls went through.
        return hasData(target, appName) ? 0 : 1;
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("Dane rozszerzone nie zostały usunięte: ") + error.message());
        return 0;
    }
}
