/*
 * Strips, trims and pads blanks in strings, either in place or as a new string.
 */
#include "common/spaces.h"

#include <cstdlib>

void RemoveSpaces(QString& s)
{
    s.remove(u' ');
}

QString TrimSpaces(const QString& s)
{
    qsizetype first = 0;
    qsizetype last = s.size();
    while (first < last && s[first] == u' ')
        ++first;
    while (last > first && s[last - 1] == u' ')
        --last;
    return s.mid(first, last - first);
}

QString PadSpaces(const QString& s, int n)
{
    // Widened to 64 bits first, since the absolute value of the smallest int does not fit an int.
    const qsizetype width = std::abs(qint64(n));
    if (s.size() >= width)
        return s;
    const QString blanks(width - s.size(), u' ');
    return n > 0 ? s + blanks : blanks + s;
}
