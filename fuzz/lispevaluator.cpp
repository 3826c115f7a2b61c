// The embedded CAD's LISP: any program ends (by its value, an error or the step limit)
// without bringing the CAD down. Files stay out of reach: the file functions are unbound and
// the harness works in a folder of its own.
#include "cadhost/drawing/drawing.h"
#include "cadhost/lisp/interpreter.h"
#include "cadhost/lisp/lisphost.h"
#include "support/fuzzinput.h"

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
    folder(); // the working folder
    cadhost::Drawing drawing;
    CancellingHost host;
    cadhost::lisp::Interpreter lisp(drawing, host);
    lisp.setStepLimit(20000);
    check(lisp.evaluate(QStringLiteral("(setq open nil load nil vl-file-delete nil "
                                       "vl-file-rename nil vl-file-copy nil startapp nil)"))
              .ok);
    lisp.evaluate(textOf(data, size));
    lisp.evaluate(QStringLiteral("(+ 1 2)"));
    return 0;
}
