/*
 * Provides the LISP functions that build, take apart and search lists. Apart from list and append,
 * which take any number of arguments, each checks its argument count first. Searches that find
 * nothing return nil and raise no error. The table at the end ties the LISP names to the
 * functions, and the car and cdr family shares one function that reads its steps out of the name.
 */
#include "cadhost/lisp/builtins.h"
#include "cadhost/lisp/lisperror.h"

namespace cadhost::lisp {

namespace {

// car, cdr and their combinations up to four letters: the letters act from the right.
Value carCdrSubr(Interpreter&, Arguments& a)
{
    a.expect(1, 1);
    const QByteArray name(a.function());
    Value v = a[0];
    // The outer C and R are skipped. For CADR the loop sees D and then A, so (1 2 3) becomes (2 3)
    // and then 2. Each step checks the value reached so far, but the error names argument 0, the
    // only one there is.
    for (qsizetype i = name.size() - 2; i >= 1; --i) {
        if (!v.isList()) {
            a.badType("consp", 0);
        }
        v = name[i] == 'A' ? v.car() : v.cdr();
    }
    return v;
}

Value consSubr(Interpreter&, Arguments& a)
{
    a.expect(2, 2);
    return Value::cons(a[0], a[1]);
}

Value listSubr(Interpreter&, Arguments& a)
{
    return makeList(a.values());
}

Value appendSubr(Interpreter&, Arguments& a)
{
    // The elements of all the lists go one by one into a new list, so the arguments stay
    // unchanged.
    ListBuilder out;
    for (int i = 0; i < a.count(); ++i) {
        for (const Value& v : ListRange(a.list(i))) {
            out.add(v);
        }
    }
    return out.take();
}

Value reverseSubr(Interpreter&, Arguments& a)
{
    a.expect(1, 1);
    Value out;
    for (const Value& v : ListRange(a.list(0))) {
        // Putting each element in front turns the order round: (1 2) gives (1), then (2 1).
        out = Value::cons(v, std::move(out));
    }
    return out;
}

Value lengthSubr(Interpreter&, Arguments& a)
{
    a.expect(1, 1);
    return Value::integer(listLength(a.list(0)));
}

Value nthSubr(Interpreter&, Arguments& a)
{
    a.expect(2, 2);
    qint64 n = a.integer(0);
    if (n < 0) {
        return Value();
    }
    for (const Value& v : ListRange(a.list(1))) {
        // The test uses n before lowering it, so index 0 hits the first element. An index past the
        // end runs out of the loop and gives nil.
        if (n-- == 0) {
            return v;
        }
    }
    return Value();
}

Value lastSubr(Interpreter&, Arguments& a)
{
    a.expect(1, 1);
    Value last;
    for (const Value& v : ListRange(a.list(0))) {
        last = v;
    }
    return last;
}

Value assocSubr(Interpreter&, Arguments& a)
{
    a.expect(2, 2);
    for (const Value& item : ListRange(a.list(1))) {
        // Items that are not pairs are passed over, so a mixed list does no harm.
        if (item.isCons() && equalValues(item.car(), a[0])) {
            return item;
        }
    }
    return Value();
}

// Replaces every element equal to old, at the top of the list.
Value substSubr(Interpreter&, Arguments& a)
{
    a.expect(3, 3);
    ListBuilder out;
    for (const Value& v : ListRange(a.list(2))) {
        // The arguments come as new, old, list. A nested list is compared as a whole and not
        // searched inside.
        out.add(equalValues(v, a[1]) ? a[0] : v);
    }
    return out.take();
}

Value memberSubr(Interpreter&, Arguments& a)
{
    a.expect(2, 2);
    // Walks the cells themselves because the result is the rest of the list from the match on: 2
    // in (1 2 3) gives (2 3).
    for (const Value* at = &a.list(1); at->isCons(); at = &at->cdr()) {
        if (equalValues(at->car(), a[0])) {
            return *at;
        }
    }
    return Value();
}

const Builtin listsTable[] = {
    {"CAR", carCdrSubr},      {"CDR", carCdrSubr},    {"CAAR", carCdrSubr},
    {"CADR", carCdrSubr},     {"CDAR", carCdrSubr},   {"CDDR", carCdrSubr},
    {"CAAAR", carCdrSubr},    {"CAADR", carCdrSubr},  {"CADAR", carCdrSubr},
    {"CADDR", carCdrSubr},    {"CDAAR", carCdrSubr},  {"CDADR", carCdrSubr},
    {"CDDAR", carCdrSubr},    {"CDDDR", carCdrSubr},  {"CADDDR", carCdrSubr},
    {"CONS", consSubr},       {"LIST", listSubr},     {"APPEND", appendSubr},
    {"REVERSE", reverseSubr}, {"LENGTH", lengthSubr}, {"NTH", nthSubr},
    {"LAST", lastSubr},       {"ASSOC", assocSubr},   {"SUBST", substSubr},
    {"MEMBER", memberSubr},
};

} // namespace

std::span<const Builtin> listBuiltins()
{
    return listsTable;
}

} // namespace cadhost::lisp
