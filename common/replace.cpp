#include "common/replace.h"

void ReplaceAll(QString& s, const QString& oldPattern, const QString& newPattern)
{
    if (oldPattern.isEmpty())
        return;
    if (newPattern.contains(oldPattern)) {
        s.replace(oldPattern, newPattern);
        return;
    }
    // Replacing the leftmost occurrence again and again: everything before it holds none, so a
    // new occurrence can only start within the old pattern's length before the replacement.
    qsizetype budget = s.size() + 1;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = s.indexOf(oldPattern, from);
        if (at < 0 || budget-- == 0)
            return;
        s.replace(at, oldPattern.size(), newPattern);
        from = std::max<qsizetype>(0, at - oldPattern.size() + 1);
    }
}

void ReplaceAllEx(QString& s, const QString& oldPattern, const QString& newPattern, bool quoteAware)
{
    if (!quoteAware) {
        ReplaceAll(s, oldPattern, newPattern);
        return;
    }
    if (oldPattern.isEmpty())
        return;
    QString out;
    out.reserve(s.size());
    bool quoted = false;
    for (qsizetype i = 0; i < s.size();) {
        if (!quoted && QStringView(s).mid(i).startsWith(oldPattern)) {
            out += newPattern;
            quoted = (oldPattern.count(u'"') % 2 == 1);
            i += oldPattern.size();
            continue;
        }
        if (s[i] == u'"')
            quoted = !quoted;
        out += s[i];
        ++i;
    }
    s = out;
}
