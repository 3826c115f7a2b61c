/*
 * Keeps rule lists in text files, so that a later call can take them from disk. SaveRules escapes
 * each field onto one line and writes a fixed number of lines per rule below a header with the
 * count; LoadRules checks header, count and closing line break before it cuts the text back into
 * rules. The line order in both must agree. The name functions put the build context into the file
 * name, so another context looks for another file, and DeleteRulesCaches finds the files by the
 * same suffixes.
 */
#include "exchange/shared/rulecache.h"

#include "common/numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace {

// LoadRules refuses a file that does not start with this text and a blank. Change it whenever the
// lines of a rule change, or files in the old layout would be read as the new one.
const QByteArray kHeader = QByteArrayLiteral("Velmar GML rules 2");
constexpr int kLinesPerRule = 8;

// The backslash itself is doubled so that a field holding a backslash and an "n" does not come
// back as a line feed.
QString escaped(const QString& field)
{
    QString out;
    out.reserve(field.size());
    for (const QChar c : field) {
        if (c == u'\\')
            out += QLatin1String("\\\\");
        else if (c == u'\n')
            out += QLatin1String("\\n");
        else if (c == u'\r')
            out += QLatin1String("\\r");
        else
            out += c;
    }
    return out;
}

// A backslash at the very end of the line stays as it is, since nothing follows it; before a
// character other than "n" or "r" it is dropped and that character kept.
QString unescaped(QStringView line)
{
    QString out;
    out.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c != u'\\' || i + 1 == line.size()) {
            out += c;
            continue;
        }
        const QChar next = line[++i];
        out += next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : next;
    }
    return out;
}

// The commas make whole entries match: filter ",GES,BDOT," passes base "GES" but not "BDO". The
// filter therefore needs a comma at both ends too.
bool passes(const GmlRule& rule, const QString& filter)
{
    if (filter.isEmpty())
        return true;
    return !rule.Base.isEmpty() && filter.contains(u',' + rule.Base + u',');
}

QString contextPart(const RulesCacheContext& context)
{
    return u'_' + FloatToStrDot(context.mapScale) + QStringLiteral("_v") +
           QString::number(context.btVersion) + QStringLiteral("_cad") +
           QString::number(context.cadKind);
}

} // namespace

std::optional<std::vector<GmlRule>> LoadRules(const QString& fileName, const QString& filter)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray header = file.readLine().trimmed();
    if (!header.startsWith(kHeader + ' '))
        return std::nullopt;
    bool ok = false;
    const qint64 count = header.mid(kHeader.size() + 1).toLongLong(&ok);
    if (!ok || count < 0)
        return std::nullopt;

    const QString text = QString::fromUtf8(file.readAll());
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QList<QStringView> lines = QStringView(text).split(u'\n');
    // The last line ends with LF: the split leaves one empty piece after it.
    if (lines.isEmpty() || !lines.back().isEmpty())
        return std::nullopt;
    lines.removeLast();
    // Catches a file cut exactly at a line end, which the test above lets through: 3 rules need 24
    // lines. A saved empty list gives 0 lines and loads as an empty list, not as a failure.
    if (lines.size() != count * kLinesPerRule)
        return std::nullopt;

    std::vector<GmlRule> rules;
    rules.reserve(std::size_t(count));
    for (qsizetype i = 0; i < lines.size(); i += kLinesPerRule) {
        const QString atFlag = unescaped(lines[i + 2]);
        if (atFlag != u"1" && atFlag != u"0")
            return std::nullopt;
        // AtFlag is third in the file but last in the initializer, hence the step from i + 1 to i
        // + 3.
        GmlRule rule{unescaped(lines[i]),     unescaped(lines[i + 1]), unescaped(lines[i + 3]),
                     unescaped(lines[i + 4]), unescaped(lines[i + 5]), unescaped(lines[i + 6]),
                     unescaped(lines[i + 7]), atFlag == u"1"};
        if (passes(rule, filter))
            rules.push_back(std::move(rule));
    }
    return rules;
}

bool SaveRules(const QString& fileName, const std::vector<GmlRule>& rules)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QString text;
    for (const GmlRule& r : rules) {
        for (const QString* field : {&r.Key, &r.Target}) {
            text += escaped(*field);
            text += u'\n';
        }
        text += r.AtFlag ? QLatin1String("1\n") : QLatin1String("0\n");
        for (const QString* field : {&r.Base, &r.NsId, &r.ElementName, &r.Childs, &r.CoverSet}) {
            text += escaped(*field);
            text += u'\n';
        }
    }
    file.write(kHeader + ' ' + QByteArray::number(qulonglong(rules.size())) + '\n');
    file.write(text.toUtf8());
    // The result of the writes is not looked at above because QSaveFile remembers a write error,
    // and commit then returns false.
    return file.commit();
}

QString ExportRulesCacheName(const RulesCacheContext& context, const QString& baseFilter)
{
    return context.tempBaseName + context.configName + baseFilter + contextPart(context) +
           QStringLiteral("_ExpRules.tmp");
}

QString ImportRulesCacheName(const RulesCacheContext& context)
{
    return context.tempBaseName + context.configName + contextPart(context) +
           QStringLiteral("_ImpRules.tmp");
}

void DeleteRulesCaches(const QString& tempBaseName)
{
    const QFileInfo base(tempBaseName);
    QDir folder = base.dir();
    const QStringList names = folder.entryList(
        {base.fileName() + QStringLiteral("*_ExpRules.tmp"),
         base.fileName() + QStringLiteral("*_ImpRules.tmp")},
        QDir::Files);
    for (const QString& name : names)
        folder.remove(name);
}
