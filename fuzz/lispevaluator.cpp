// The embedded CAD's LISP: any program ends (by its value, or an error with its message, or the
// step limit) without bringing the CAD down, and a text written to a file reads back the same.
// OPEN and LOAD reach only the harness's own folder.
#include "cadbridge/commands/escaping.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/lisp/interpreter.h"
#include "cadhost/lisp/lisphost.h"
#include "platform/codepage.h"
#include "support/fuzzinput.h"

#include <algorithm>

namespace {

// A CAD whose person cancels every question and which has no command processor.
class CancellingHost : public cadhost::lisp::LispHost
{
public:
    cadhost::InputAnswer ask(const cadhost::InputRequest&) override
    {
        return cadhost::InputAnswer::cancel();
    }
    std::optional<std::vector<cadhost::Handle>> selectObjects(const cadhost::Drawing&,
                                                              const QString&) override
    {
        return std::nullopt;
    }
    void message(const QString&) override {}
    bool command(const std::vector<cadhost::lisp::CommandArgument>&) override { return false; }
    std::shared_ptr<platform::AutoObject> application() override { return nullptr; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    const QString text = textOf(data, size);
    {
        cadhost::Drawing drawing;
        CancellingHost host;
        cadhost::lisp::Interpreter lisp(drawing, host);
        lisp.setStepLimit(20000);
        lisp.setFileFolder(folder());
        check(lisp.evaluate(QStringLiteral("(setq startapp nil)")).ok);
        const cadhost::lisp::Interpreter::Result result = lisp.evaluate(text);
        check(result.ok || !result.error.isEmpty());
    }

    // The first line, written with WRITE-LINE and read with READ-LINE, is the same text (the
    // code page holds it whole; what it lacks the CAD writes as \U+XXXX).
    const QString line = text.section(u'\n', 0, 0);
    if (platform::fitsCp1250(line) && !line.contains(QLatin1String("\\U+")) &&
        std::none_of(line.cbegin(), line.cend(), [](QChar c) { return c.unicode() < 32; })) {
        cadhost::Drawing drawing;
        CancellingHost host;
        cadhost::lisp::Interpreter lisp(drawing, host);
        lisp.setFileFolder(folder());
        const cadhost::lisp::Interpreter::Result back = lisp.evaluate(
            QStringLiteral("(setq f (open \"rt.txt\" \"w\")) (write-line %1 f) (close f) "
                           "(setq f (open \"rt.txt\" \"r\")) (setq s (read-line f)) (close f) s")
                .arg(vkLispString(line)));
        check(back.ok && back.value.isString() && back.value.stringValue() == line);
    }
    return 0;
}
