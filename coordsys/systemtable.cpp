/*
 * Answers which coordinate system covers a point, and converts between system names and codes,
 * from the text file proj.txt. The folder of that file is searched for once and remembered, but
 * the file itself is read again at each lookup that needs it. Lines are parsed one by one and the
 * first that satisfies the caller's condition wins. An empty string stands for no match as well as
 * for a file that could not be found or opened.
 */
#include "coordsys/systemtable.h"

#include "common/dialogservice.h"
#include "common/language.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/shfolders.h"
#include "common/textvalues.h"
#include "common/tokenizer.h"
#include "platform/codepage.h"
#include "platform/specialfolders.h"

#include <QFile>
#include <QFileInfo>

namespace {

// A name, four numbers and a closing text field.
constexpr int kFields = 6;

QString projFileIn(const QString& folder)
{
    return LocalPath(IncludeTrailingPathDelimiter(folder) + QStringLiteral("proj.txt"));
}

// The order is the priority: the user's application data, the data common to all users, then the
// program's Transf folder and the program folder itself. An empty base is skipped, as appending to
// it would give a path with no root.
QStringList candidateFolders()
{
    QStringList folders;
    for (const int csidl : {CSIDL_APPDATA, CSIDL_COMMON_APPDATA}) {
        const QString base = GetSpecialFolder(csidl);
        if (!base.isEmpty())
            folders.append(LocalPath(base + QStringLiteral("\\Ovra\\Common\\Transf")));
    }
    const QString program = platform::programFolder();
    if (!program.isEmpty()) {
        folders.append(LocalPath(program + QStringLiteral("\\Transf")));
        folders.append(program);
    }
    return folders;
}

} // namespace

std::optional<ProjLine> ParseProjLine(const QString& line)
{
    const QStringList fields = Tokenize(line, 0, kFields - 1);
    // Fields count from 1, and one past the end reads as empty text, so a short line still parses
    // as long as it has a name.
    const auto field = [&](int number) {
        return number <= fields.size() ? fields.at(number - 1) : QString();
    };
    const QString name = field(1);
    if (name.isEmpty() || name.startsWith(u'#'))
        return std::nullopt;
    return ProjLine{name,
                    StrToFloatTolerant(field(2)),
                    StrToFloatTolerant(field(3)),
                    StrToFloatTolerant(field(4)),
                    StrToFloatTolerant(field(5)),
                    field(6)};
}

// Where several lines match, for instance areas that overlap, their order in the text decides.
std::optional<ProjLine> FirstProjLine(const QString& text,
                                      const std::function<bool(const ProjLine&)>& match)
{
    for (const QString& line : TextLines(text)) {
        const std::optional<ProjLine> parsed = ParseProjLine(line);
        if (parsed && match(*parsed))
            return parsed;
    }
    return std::nullopt;
}

bool CoordinateSystemTable::FindProjFile()
{
    // A remembered folder is not checked again. If the file disappears later, opening it fails and
    // the lookups return empty without a message.
    if (!m_folder.isEmpty())
        return true;
    for (const QString& folder : candidateFolders()) {
        if (QFileInfo(projFileIn(folder)).isFile()) {
            m_folder = folder;
            return true;
        }
    }
    // m_folder stays empty here, so the next lookup searches again and, if still unsuccessful,
    // shows the message again.
    DialogService::current().showMessage(MessageRequest(
        LangMsg(QStringLiteral("ProjectionsMsg2"),
                QStringLiteral("Nie znaleziono definicji układów współrzędnych. Prawdopodobnie "
                               "aplikacja nie została prawidłowo zainstalowana.")),
        MsgDlgType::Error, mbOK));
    return false;
}

std::optional<ProjLine> CoordinateSystemTable::firstLine(
    const std::function<bool(const ProjLine&)>& match)
{
    if (!FindProjFile())
        return std::nullopt;
    QFile file(projFileIn(m_folder));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return FirstProjLine(platform::decodeText(file.readAll()), match);
}

QString CoordinateSystemTable::SystemNameAtPoint(double x, double y)
{
    const auto line = firstLine([&](const ProjLine& l) { return l.contains(x, y); });
    return line ? line->name : QString();
}

QString CoordinateSystemTable::SystemNameFromCode(const QString& code)
{
    // Answered before the file is touched, so this pair works without proj.txt and takes
    // precedence over a line with the same code.
    if (code == kGoogleProjectionCode)
        return kGoogleProjectionName;
    const auto line = firstLine([&](const ProjLine& l) { return l.code == code; });
    return line ? line->name : QString();
}

QString CoordinateSystemTable::SystemCodeFromName(const QString& name)
{
    if (name == kGoogleProjectionName)
        return kGoogleProjectionCode;
    const auto line = firstLine([&](const ProjLine& l) { return l.name == name; });
    return line ? line->code : QString();
}

CoordinateSystemTable& CoordinateSystemTable::shared()
{
    // Built on first use and kept until the program ends, so the free functions below share one
    // remembered folder.
    static CoordinateSystemTable table;
    return table;
}

QString SystemNameAtPoint(double x, double y)
{
    return CoordinateSystemTable::shared().SystemNameAtPoint(x, y);
}

QString SystemNameFromCode(const QString& code)
{
    return CoordinateSystemTable::shared().SystemNameFromCode(code);
}

QString SystemCodeFromName(const QString& name)
{
    return CoordinateSystemTable::shared().SystemCodeFromName(name);
}
