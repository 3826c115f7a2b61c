/*
 * Loads, imports and saves the definitions behind the catalogue. Loading picks a reader by the
 * file's extension, restores the former table if that reader fails, and refreshes the catalogue in
 * either case. The stored file name links loading with saving: it is set only for a CSV or GRD
 * file, so after importing another format it is empty and SaveDefinitions asks before creating a
 * new file.
 */
#include "definitions/definitionsfiles.h"

#include "common/dialogservice.h"
#include "common/fileerrors.h"
#include "common/language.h"
#include "common/paths.h"
#include "definitions/catalogue.h"
#include "definitions/definitionscsv.h"
#include "definitions/definitiontable.h"
#include "definitions/kodydddimport.h"
#include "definitions/mdbimport.h"
#include "definitions/sbmimport.h"
#include "definitions/tablesource.h"
#include "definitions/definitionsfilehost.h"

#include <QFileInfo>

#include <exception>

// The source factory starts as OpenMdbTableSource; LoadDefinitionsFile calls it through the member
// to open an MDB file.
DefinitionsFiles::DefinitionsFiles(DefinitionTable& table, Catalogue& catalogue,
                                   DefinitionsFileHost& host)
    : m_table(table)
    , m_catalogue(catalogue)
    , m_host(host)
    , m_sourceFactory(&OpenMdbTableSource)
{
}

QString DefinitionsFiles::templatePath() const
{
    return LocalPath(m_host.ConfigurationsFolder() + QStringLiteral("objdef_empty.csv"));
}

int DefinitionsFiles::LoadDefinitionsFile(const QString& fileName, QString* message)
{
    // A load that fails leaves the table and its file as they were, so that "Zapisz" cannot
    // put a damaged table in place of a good file.
    TOvGridModel::Snapshot before = m_table.grid().snapshot();
    // The name is cleared for the time of loading and comes back only on failure. A successful
    // import of a foreign format thus leaves it empty.
    const QString previousFileName = m_definitionsFileName;
    m_definitionsFileName.clear();
    int result = Failed;
    GridFileStatus status;
    try {
        // Upper case makes the comparisons below independent of how the extension is written:
        // "mapa.csv" gives ".CSV".
        const QString extension = ExtractFileExt(fileName).toUpper();
        GridFileStatus templateStatus;
        // The template is loaded even for CSV and GRD, where the file then replaces it. Its
        // failure matters only to the formats that need its columns, so the status is kept apart
        // until then.
        if (extension != QLatin1String(".SBM")) {
            templateStatus = LoadDefinitionsCsv(m_table, templatePath());
            m_table.RefreshColumnIndexes();
        }
        // The configurations folder has precedence; only when the file is not there is the name
        // taken as given.
        QString path = LocalPath(m_host.ConfigurationsFolder() + fileName);
        if (!QFileInfo::exists(path))
            path = LocalPath(fileName);

        // The template may already be in the table at this point; since result is still Failed,
        // the snapshot is put back below.
        if (!QFileInfo::exists(path)) {
            status = GridFileStatus::failure(
                LangMsg(QStringLiteral("DefMsgMissing"), QStringLiteral("Nie znaleziono pliku %1."))
                    .arg(fileName));
        } else if (extension == QLatin1String(".GRD") || extension == QLatin1String(".CSV")) {
            status = LoadDefinitionsCsv(m_table, path);
            if (status)
                m_definitionsFileName = path;
        } else if (extension == QLatin1String(".SBM")) {
            status = ImportSbmMenu(m_table, path);
        } else if (!templateStatus) {
            // The foreign formats fill the template's columns.
            status = templateStatus;
        } else if (extension == QLatin1String(".MDB")) {
            // A factory that returns no source is reported as an unreadable table.
            const std::unique_ptr<DefinitionTableSource> source = m_sourceFactory(path);
            status =
                source
                    ? ImportMdbDefinitions(m_table, *source)
                    : GridFileStatus::failure(LangMsg(QStringLiteral("DefMsgMdbTable"),
                                                      QStringLiteral("Nie można odczytać tabeli")));
        } else if (ExtractFileName(path).toUpper() == QLatin1String("KODY.DDD")) {
            status = ImportKodyDdd(m_table, path);
        } else {
            // Also reached by a DDD file with any name other than KODY.DDD.
            status =
                GridFileStatus::failure(LangMsg(QStringLiteral("DefMsgUnknownFormat"),
                                                QStringLiteral("Nieznany format pliku definicji")));
            result = UnknownFormat;
        }
        // A status can be good and still carry a message, so success is judged by the status
        // alone.
        if (status)
            result = Loaded;
    } catch (const std::exception& error) {
        // An exception may leave the table half filled; setting Failed makes the restore below
        // run.
        status = GridFileStatus::failure(ExceptionText(error));
        result = Failed;
    }
    if (result != Loaded) {
        m_table.grid().restore(std::move(before));
        m_definitionsFileName = previousFileName;
    }
    // Runs after a failure too, because the restored grid can have other columns than the one just
    // tried.
    m_table.RefreshColumnIndexes();
    m_host.ClearHistory();
    m_catalogue.FillCategoryList();
    if (message)
        *message = status.message;
    return result;
}

// Returns false when the user declines a question or writing fails; the stored name and the
// configuration then stay unchanged.
bool DefinitionsFiles::SaveDefinitions()
{
    DialogService& dialogs = DialogService::current();
    QString target = m_definitionsFileName;
    // With no definitions file of its own, the table gets a new one named after the active
    // configuration: "mapa500.cfg" leads to "mapa500.csv" in the configurations folder.
    if (target.isEmpty()) {
        const QString question =
            LangMsg(QStringLiteral("DefMsgNewFile1"),
                    QStringLiteral("Aby zapisać zmiany musi zostać utworzony nowy plik definicji w "
                                   "formacie Velmar.")) +
            u'\r' +
            LangMsg(QStringLiteral("DefMsgNewFile2"),
                    QStringLiteral("Oryginalna baza definicji z pliku ")) +
            m_host.ObjDefFileName() +
            LangMsg(QStringLiteral("DefMsgNewFile3"),
                    QStringLiteral(" nie będzie już połączona z bieżącą konfiguracją."));
        if (dialogs.showMessage(MessageRequest(question, MsgDlgType::Warning, mbYesNo)) != mrYes)
            return false;
        target = RemoveDoubleBackslashes(
            ChangeFileExt(m_host.ConfigurationsFolder() + m_host.ActiveConfigurationName(),
                          QStringLiteral(".csv")));
        if (QFileInfo::exists(target)) {
            const QString overwrite =
                LangMsg(QStringLiteral("DefMsgOverwrite"),
                        QStringLiteral("Plik %1 już istnieje. Czy chcesz go zastąpić?"))
                    .arg(target);
            if (dialogs.showMessage(MessageRequest(overwrite, MsgDlgType::Confirmation, mbYesNo)) !=
                mrYes)
                return false;
        }
    }
    const GridFileStatus status = SaveDefinitionsCsv(m_table, target);
    if (!status) {
        dialogs.showMessage(MessageRequest(status.message, MsgDlgType::Error, mbOK));
        return false;
    }
    // The configuration is pointed to the new file only after it has been written. It gets the
    // bare name, since relative names are looked up in the configurations folder.
    if (m_definitionsFileName != target) {
        m_definitionsFileName = target;
        m_host.SetObjDefFileName(ExtractFileName(target));
    }
    return true;
}

void DefinitionsFiles::ImportDefinitions()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.filter = QStringLiteral("SBM|*.sbm|DDD|*.ddd|MDB|*.mdb|CSV|*.csv");
    request.initialDir = LocalPath(m_host.ConfigurationsFolder());
    request.fileMustExist = true;
    // A cancelled dialog ends the import before the table is touched.
    const FileDialogResult chosen = DialogService::current().chooseFile(request);
    if (!chosen.accepted || chosen.files.isEmpty())
        return;
    QString message;
    // On failure LoadDefinitionsFile has already restored the table, so only the message is left
    // to show.
    if (LoadDefinitionsFile(chosen.files.front(), &message) != Loaded) {
        DialogService::current().showMessage(MessageRequest(
            message.isEmpty() ? LangMsg(QStringLiteral("DefMsgUnknownFormat"),
                                        QStringLiteral("Nieznany format pliku definicji"))
                              : message,
            MsgDlgType::Error, mbOK));
    } else if (!message.isEmpty()) {
        // Loaded with fields or quotes that could not be read as they stand.
        DialogService::current().showMessage(MessageRequest(message, MsgDlgType::Warning, mbOK));
    }
}
