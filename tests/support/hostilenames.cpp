#include "tests/support/hostilenames.h"

#include <QChar>

const QStringList& HostileNames()
{
    static const QStringList names = {
        "plain",
        "with blank",
        "quote\"inside",
        "C:\\maps\\layer\\",
        "semi;colon",
        "\") (command \"_ERASE\" \"_ALL\" \"\") (princ \"",
        "line\rbreak\nand\ttab",
        QString("escape") + QChar(27) + QChar(1) + "end",
        "\\\"",
        "zażółć gęślą jaźń",
        // What a command line reads as syntax at the start of an answer.
        "(entdel (entlast))",
        "!kasuj",
        "'_ERASE",
        "^C_ERASE",
    };
    return names;
}
