/*
 * Recognises a request for help among the arguments and supplies the Polish text that answers it.
 * Both functions need no application object, so main calls them before it creates one.
 */
#include "app/commandlinehelp.h"

bool AsksForHelp(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        // The match is exact and case-sensitive: "-H" does not count, and an empty list gives
        // false.
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")
            || argument == QLatin1String("/?"))
            return true;
    }
    return false;
}

QString CommandLineHelpText()
{
    // This text is not derived from the parsing, so a switch or name changed in EmbeddedCadKind or
    // in the bridge must be changed here too. It ends with a newline because fputs adds none.
    return QStringLiteral(
        "Użycie: velmar [USTN7 | USTNXM | przełączniki]\n"
        "\n"
        "Velmar kreśli mapę zasadniczą w programie CAD. Bez argumentów uruchamia CAD\n"
        "pierwszy z listy preferowanych platform w ustawieniach (domyślnie MicroStation CONNECT).\n"
        "\n"
        "Pierwszy argument (wielkość liter ma znaczenie):\n"
        "  USTN7               MicroStation V7\n"
        "  USTNXM              MicroStation V8 XM\n"
        "\n"
        "Przełączniki (wielkość liter bez znaczenia):\n"
        "  /cad:<rodzaj>       rodzaj programu CAD: 1 MicroStation V7, 2 MicroStation V8\n"
        "                      i CONNECT, 12 AutoCAD i BricsCAD, 21 IntelliCAD,\n"
        "                      31 TurboCAD, 41 DesignCAD, 60 Corel DRAW\n"
        "  /cadddde            bez automatyzacji COM (tylko z /cad:)\n"
        "  /cadnoprefervba     makra VBA nie są preferowane (tylko z /cad:)\n"
        "  /cadnousevba        bez makr VBA (tylko z /cad:)\n"
        "  /vksvr:<nr>         CAD przekazany przez serwer mostu, pozycja <nr> od 0\n"
        "  --help, -h, /?      ten opis\n"
        "\n"
        "Inny argument bez przełącznika /cad: wybiera MicroStation CONNECT.\n");
}
