// The embedded MicroStation's key-ins: any line of key-ins runs, or leaves a message, without
// bringing the CAD down. Paths stay in the harness's folder: inputs naming another folder are
// passed over, since key-ins open, write and run files.
#include "cadhost/input/scripteduser.h"
#include "cadhost/ustn/ustnhost.h"
#include "support/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    guiApplication();
    folder(); // the working folder
    const QString text = textOf(data, size);
    if (text.contains(u'/') || text.contains(u'\\') || text.contains(u':')) {
        return 0;
    }
    cadhost::ustn::UstnHost host;
    cadhost::ScriptedUser person; // cancels whatever it is asked, so no key-in waits for a window
    host.setUserInput(&person);
    cadhost::basic::MacroLimits limits;
    limits.steps = 20'000;
    limits.milliseconds = 200;
    host.setMacroLimits(limits);
    for (const QString& line : text.split(u'\n')) {
        host.keyin(line);
    }
    // The CAD still answers and its drawing can be walked.
    check(host.hasDesignFile() == (host.activeDrawing() != nullptr));
    (void)host.activeLevel();
    return 0;
}
