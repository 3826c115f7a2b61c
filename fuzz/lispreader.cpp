// The embedded CAD's LISP reader: any text is read or refused without failing, and what was
// read prints without failing.
#include "cadhost/lisp/printer.h"
#include "cadhost/lisp/reader.h"
#include "cadhost/lisp/symbols.h"
#include "support/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    cadhost::lisp::SymbolTable symbols;
    const cadhost::lisp::ReadResult read =
        cadhost::lisp::readExpressions(textOf(data, size), symbols);
    check(read.ok() || read.forms.empty());
    for (const cadhost::lisp::Value& form : read.forms)
        cadhost::lisp::printedForm(form, true);
    cadhost::lisp::readNumber(textOf(data, size));
    return 0;
}
