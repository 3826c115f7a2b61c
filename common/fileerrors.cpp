/*
 * Turns failures reported by Qt, the C library, the XML reader or an exception into texts for the
 * person. FileErrorText looks for the precise cause first: errorNumberOf recovers an error number
 * by comparing the device's error text with strerror, and knownSystemText translates it. Only when
 * that gives nothing does kindText describe the failure by Qt's own category. An empty string from
 * these helpers means "no text here" and sends the caller to its next source.
 */
#include "common/fileerrors.h"

#include <QFileDevice>
#include <QXmlStreamReader>

#include <cerrno>
#include <cstring>
#include <new>

namespace {

// The texts of the error numbers a file operation meets.
QString knownSystemText(int errorNumber)
{
    // Numbers that mean the same to the person share one text, as EACCES and EPERM do.
    switch (errorNumber) {
    case EACCES:
    case EPERM: return QStringLiteral("brak uprawnień dostępu do pliku");
    case EROFS: return QStringLiteral("system plików jest tylko do odczytu");
    case ENOSPC: return QStringLiteral("brak miejsca na dysku");
#ifdef EDQUOT
    // Not every platform defines this number, and the label would not compile without it.
    case EDQUOT: return QStringLiteral("przekroczony przydział miejsca na dysku");
#endif
    case ENOENT: return QStringLiteral("nie ma takiego pliku ani folderu");
    case ENOTDIR: return QStringLiteral("część ścieżki nie jest folderem");
    case EISDIR: return QStringLiteral("to jest folder, nie plik");
    case EEXIST: return QStringLiteral("plik już istnieje");
    case ENAMETOOLONG: return QStringLiteral("nazwa pliku jest za długa");
    case EMFILE:
    case ENFILE: return QStringLiteral("otwarto za dużo plików");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("plik jest używany");
    case EIO: return QStringLiteral("błąd wejścia/wyjścia urządzenia");
    case EFBIG: return QStringLiteral("plik jest za duży");
    case EINVAL: return QStringLiteral("niepoprawna nazwa pliku");
    case ENXIO:
    case ENODEV: return QStringLiteral("urządzenie jest niedostępne");
    // Empty, not a general text, so that each caller can choose its own fallback.
    default: return {};
    }
}

// The error number whose C library text Qt put into the file's error text; 0 when none.
int errorNumberOf(const QString& text)
{
    // The first match from 1 to 255 wins. 0 is no error number in the C library, so it can stand
    // for "not found".
    for (int number = 1; number < 256; ++number)
        if (text == QString::fromLocal8Bit(std::strerror(number)))
            return number;
    return 0;
}

QString kindText(QFileDevice::FileError kind)
{
    switch (kind) {
    // FileErrorText sees this empty text and puts the write error in its place.
    case QFileDevice::NoError: return {};
    case QFileDevice::ReadError: return QStringLiteral("błąd odczytu pliku");
    case QFileDevice::WriteError: return QStringLiteral("błąd zapisu pliku");
    case QFileDevice::FatalError: return QStringLiteral("poważny błąd pliku");
    case QFileDevice::ResourceError: return QStringLiteral("brak miejsca na dysku lub innych zasobów");
    case QFileDevice::OpenError: return QStringLiteral("nie można otworzyć pliku");
    case QFileDevice::AbortError: return QStringLiteral("zapis przerwany");
    case QFileDevice::TimeOutError: return QStringLiteral("przekroczony czas oczekiwania");
    case QFileDevice::RemoveError: return QStringLiteral("nie można usunąć pliku");
    case QFileDevice::RenameError: return QStringLiteral("nie można zastąpić pliku");
    case QFileDevice::PositionError: return QStringLiteral("błąd położenia w pliku");
    case QFileDevice::ResizeError: return QStringLiteral("nie można zmienić rozmiaru pliku");
    case QFileDevice::PermissionsError: return QStringLiteral("brak uprawnień dostępu do pliku");
    case QFileDevice::CopyError: return QStringLiteral("nie można skopiować pliku");
    // Leaves the switch for the general text, as does a value without a case.
    case QFileDevice::UnspecifiedError: break;
    }
    return QStringLiteral("nieznany błąd pliku");
}

} // namespace

QString SystemErrorText(int errorNumber)
{
    const QString known = knownSystemText(errorNumber);
    // A number without a case is still told: EPIPE, 32 on Linux, gives "błąd systemu nr 32".
    return known.isEmpty() ? QStringLiteral("błąd systemu nr %1").arg(errorNumber) : known;
}

QString FileErrorText(const QFileDevice& file)
{
    // A text that matches no C library message gives 0, for which knownSystemText is empty, so the
    // kind decides below.
    const QString known = knownSystemText(errorNumberOf(file.errorString()));
    if (!known.isEmpty())
        return known;
    const QString kind = kindText(file.error());
    // A device that failed without saying how (a refused commit) is still a failed write.
    return kind.isEmpty() ? kindText(QFileDevice::WriteError) : kind;
}

QString XmlErrorText(const QXmlStreamReader& xml)
{
    return XmlErrorText(xml.error(), xml.errorString());
}

QString XmlErrorText(QXmlStreamReader::Error error, const QString& errorString)
{
    switch (error) {
    case QXmlStreamReader::NoError: return {};
    case QXmlStreamReader::CustomError: return errorString;
    case QXmlStreamReader::PrematureEndOfDocumentError:
        return QStringLiteral("plik kończy się przed końcem dokumentu XML");
    case QXmlStreamReader::UnexpectedElementError: return QStringLiteral("nieoczekiwany element XML");
    // Shares the general text below with values that have no case.
    case QXmlStreamReader::NotWellFormedError: break;
    }
    return QStringLiteral("plik nie jest poprawnym dokumentem XML");
}

QString ExceptionText(const std::exception& error)
{
    // The pointer form of dynamic_cast gives null for other types instead of throwing. Types
    // derived from bad_alloc match too.
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return QStringLiteral("brak pamięci");
    return QString::fromUtf8(error.what());
}
