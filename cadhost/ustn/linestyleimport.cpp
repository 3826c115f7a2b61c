// "LINESTYLE IMPORT TODGN <file>": the line styles of a resource file become the design file's
// own, so that they go with it wherever it is opened. This CAD's resource files hold their
// styles as linetype definitions ("*NAME,description" and "A,dash,gap,..." lines).

#include "cadhost/ustn/ustnhost.h"

#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/linetypefile.h"
#include "cadhost/ustn/keyintext.h"

namespace cadhost::ustn {

bool UstnHost::runLineStyleKeyin(const QString& keyin)
{
    const QStringList words = keyin.simplified().split(QLatin1Char(' '));
    if (words.size() < 2 || words[0].toUpper() != QLatin1String("LINESTYLE") ||
        words[1].toUpper() != QLatin1String("IMPORT") || m_identity.isV7()) {
        return false;
    }
    const QString rest = keyin.trimmed().section(QLatin1Char(' '), 2, -1, QString::SectionSkipEmpty);
    const QString option = rest.section(QLatin1Char(' '), 0, 0);
    if (option.toUpper() != QLatin1String("TODGN")) {
        showError(QStringLiteral("Nieznany parametr polecenia linestyle import: %1").arg(option));
        return true;
    }
    const QString fileName = unquoted(rest.section(QLatin1Char(' '), 1, -1).trimmed());
    if (fileName.isEmpty()) {
        showError(QStringLiteral("Nie podano pliku zasobów stylów linii"));
        return true;
    }
    QString error;
    const std::vector<Linetype> styles = readLinetypeFile(fileName, &error);
    if (!error.isEmpty()) {
        showError(QStringLiteral("Nie można otworzyć pliku zasobów %1").arg(fileName));
        return true;
    }
    Drawing& d = drawing();
    int imported = 0;
    for (const Linetype& style : styles) {
        // A style the design file has already stays as it is there.
        if (!d.linetypes().contains(style.name)) {
            d.addLinetype(style);
            ++imported;
        }
    }
    showStatus(QStringLiteral("Zaimportowano style linii: %1").arg(imported));
    return true;
}

} // namespace cadhost::ustn
