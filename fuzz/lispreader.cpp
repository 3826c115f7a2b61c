// The embedded CAD's LISP reader: any text is read or refused without failing, and every form
// read prints as a text that reads back as that same form.
#include "cadhost/lisp/printer.h"
#include "cadhost/lisp/reader.h"
#include "cadhost/lisp/symbols.h"
#include "support/fuzzinput.h"

namespace {

using cadhost::lisp::Value;

// Reals print with six digits, as the CAD prints them: they are the same when they print alike.
bool sameForm(const Value& a, const Value& b)
{
    const Value* x = &a;
    const Value* y = &b;
    while (x->isCons() && y->isCons()) {
        if (!sameForm(x->car(), y->car()))
            return false;
        x = &x->cdr();
        y = &y->cdr();
    }
    if (x->type() != y->type())
        return false;
    switch (x->type()) {
    case Value::Type::Nil: return true;
    case Value::Type::Integer: return x->integerValue() == y->integerValue();
    case Value::Type::Real:
        return cadhost::lisp::realText(x->realValue()) == cadhost::lisp::realText(y->realValue());
    case Value::Type::String: return x->stringValue() == y->stringValue();
    case Value::Type::Symbol: return x->symbolValue() == y->symbolValue();
    default: return false; // the reader makes nothing else
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    cadhost::lisp::SymbolTable symbols;
    const QString text = textOf(data, size);
    const cadhost::lisp::ReadResult read = cadhost::lisp::readExpressions(text, symbols);
    check(read.ok() || read.forms.empty());
    for (const Value& form : read.forms) {
        const QString printed = cadhost::lisp::printedForm(form, true);
        const cadhost::lisp::ReadResult again = cadhost::lisp::readExpressions(printed, symbols);
        check(again.ok() && again.forms.size() == 1 && sameForm(form, again.forms.front()));
    }
    cadhost::lisp::readNumber(text);
    return 0;
}
