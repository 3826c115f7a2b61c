#include "cadhost/acad/commandline.h"
#include "cadhost/acad/commands.h"
#include "cadhost/drawing/drawing.h"

namespace cadhost {

// UCS: World (also Enter) brings the world coordinate system back. The drawing keeps no
// coordinate system of its own beside it, so the options that would make one are refused.
CommandRoutine ucsCommand(CommandContext& c)
{
    Drawing& d = c.drawing();
    const Reply r = co_await ask(Prompt::point(
        QStringLiteral("Określ początek LUW lub "
                       "[ŚCiana/NAzwany/OBiekt/POprzedni/Widok/Globalny/X/Y/Z/OśZ] <Globalny>:"),
        keywords(Keyword{QStringLiteral("Face"), QStringLiteral("ŚCiana")},
                 Keyword{QStringLiteral("NAmed"), QStringLiteral("NAzwany")},
                 Keyword{QStringLiteral("OBject"), QStringLiteral("OBiekt")},
                 Keyword{QStringLiteral("Previous"), QStringLiteral("POprzedni")},
                 Keyword{QStringLiteral("View"), QStringLiteral("Widok")},
                 Keyword{QStringLiteral("World"), QStringLiteral("Globalny")},
                 Keyword{QStringLiteral("X"), QStringLiteral("X")},
                 Keyword{QStringLiteral("Y"), QStringLiteral("Y")},
                 Keyword{QStringLiteral("Z"), QStringLiteral("Z")},
                 Keyword{QStringLiteral("ZAxis"), QStringLiteral("OśZ")})));
    if (r.is(Reply::Type::Enter) || r.isKeyword(QStringLiteral("World"))) {
        d.setWorldUcs();
    } else if (!r.is(Reply::Type::Cancel)) {
        c.error(QStringLiteral("Ten rysunek ma tylko globalny układ współrzędnych."));
    }
}

} // namespace cadhost
