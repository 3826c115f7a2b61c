// Configuration files: the option controls restored from any file, saved into a new file and
// restored from that into fresh controls hold the same states, so that a configuration saved
// and opened again is the one that was saved.
#include "common/controlstates.h"
#include "mainwindow/configoptions.h"
#include "platform/profilefile.h"
#include "support/fuzzinput.h"


extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    guiApplication();
    const QString path = writeFile(QStringLiteral("fuzz.cfg"), bytesOf(data, size));
    ConfigOptions options;
    RestoreControlStates(platform::ProfileFile(path), options.ConfigOptionControls());

    const QString saved = writeFile(QStringLiteral("saved.cfg"), QByteArray());
    {
        platform::ProfileFile out(saved);
        check(SaveControlStates(out, options.ConfigOptionControls()));
    }
    const platform::ProfileFile in(saved);
    check(ControlStatesUnchanged(in, options.ConfigOptionControls()));
    ConfigOptions back;
    RestoreControlStates(in, back.ConfigOptionControls());
    check(ControlStatesUnchanged(in, back.ConfigOptionControls()));
    return 0;
}
