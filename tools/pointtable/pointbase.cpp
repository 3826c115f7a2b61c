/*
 * Loads a point file whole and passes its bytes to one of two readers, which report the points
 * through the caller's callback. LoadPointBase handles a missing or unopenable file itself,
 * through errorText. The other functions supply the texts shown to the user and a check that the
 * list of formats is not empty.
 */
#include "tools/pointtable/pointbase.h"

#include "common/dialogservice.h"
#include "common/language.h"
#include "tools/pointtable/cgeotable.h"

#include <QFile>
#include <QFileInfo>

QString PointBaseProgramMissingMessage()
{
    return LangMsg(QStringLiteral("PointBaseMsgNoProgram"),
                   QStringLiteral("Nie znalazłem programu Pelvane. Program ten jest wymagany do "
                                  "korzystania z baz współrzędnych punktów."));
}

QString GetPointFormats()
{
    return LangMsg(QStringLiteral("PointBaseFormats"),
                   QStringLiteral("Wykaz punktów (*.txt)|*.txt|Tabela C-GEO (*.db)|*.db|"
                                  "Wszystkie pliki (*.*)|*.*"));
}

bool CheckPointBaseProgram()
{
    if (!GetPointFormats().isEmpty())
        return true;
    DialogService::current().showMessage(
        MessageRequest(PointBaseProgramMissingMessage(), MsgDlgType::Warning, mbOK | mbHelp, 1001));
    return false;
}

PointListSkipped LoadPointBase(const PointCallback& callback, const QString& fileName, QString& errorText)
{
    errorText.clear();
    // isFile also turns away a directory, which gets the same message as a missing file.
    if (!QFileInfo(fileName).isFile()) {
        errorText = LangMsg(QStringLiteral("PointBaseMsgNoFile"), QStringLiteral("Nie znalazłem bazy punktów ")) +
                    fileName;
        return {};
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        errorText = LangMsg(QStringLiteral("PointBaseMsgUnreadable"), QStringLiteral("Nie mogę odczytać pliku ")) +
                    fileName;
        return {};
    }
    const QByteArray bytes = file.readAll();
    // The name alone picks the reader: whatever does not end in .db, in any case, is read as a
    // point list.
    if (fileName.endsWith(QLatin1String(".db"), Qt::CaseInsensitive)) {
        const QString problem = ReadCGeoPoints(bytes, callback);
        if (!problem.isEmpty())
            errorText = fileName + QStringLiteral(": ") + problem;
        // A table has no lines to skip, so its count stays 0 and errorText alone tells of trouble.
        return {};
    }
    return ReadPointList(bytes, callback);
}
