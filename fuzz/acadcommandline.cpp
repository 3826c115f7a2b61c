// The embedded AutoCAD-family command line: whatever text is typed, Esc then ends what it left
// running, and one "_POINT" afterwards adds exactly one entity, with no command left active.
// Paths stay in the harness's folder: inputs naming another folder, or saving, are passed
// over, and LISP (which can build any path) is left out: it has a harness of its own.
#include "cadhost/acad/acadhost.h"
#include "cadhost/acad/commandline.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/input/scripteduser.h"
#include "support/fuzzinput.h"


extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    guiApplication();
    folder(); // the working folder
    const QString text = textOf(data, size);
    if (text.contains(u'/') || text.contains(u'\\') || text.contains(u':') ||
        text.contains(QLatin1String("save"), Qt::CaseInsensitive)) {
        return 0;
    }
    cadhost::ScriptedUser person; // cancels whatever it is asked
    cadhost::AcadHost cad(cadhost::AcadIdentity::autoCad(19));
    cad.setUserInput(&person);
    cad.setLispHook(nullptr);
    cad.commandLine().type(text);

    cadhost::Drawing* drawing = cad.activeDrawing();
    if (!drawing) {
        return 0; // the text closed the drawing
    }
    const int before = drawing->modelSpace().count();
    cad.commandLine().type(QString(QChar(27)) + QStringLiteral("_POINT 1,1\r"));
    check(cad.activeDrawing() == drawing);
    check(drawing->modelSpace().count() == before + 1);
    check(!cad.commandLine().isActive());
    return 0;
}
