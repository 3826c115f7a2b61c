/*
 * Keeps one Symbol for each upper-case name, so symbols can be compared by address.
 */
#include "cadhost/lisp/symbols.h"

namespace cadhost::lisp {

SymbolTable::SymbolTable()
{
    m_t = intern(QStringLiteral("T"));
    // The value of T is T itself.
    m_t->value = Value::symbol(m_t);
    m_quote = intern(QStringLiteral("QUOTE"));
    m_empty = intern(QString());
}

SymbolTable::~SymbolTable()
{
    for (Symbol& s : m_symbols) {
        s.value = Value();
    }
}

Symbol* SymbolTable::intern(const QString& name)
{
    const QString upper = name.toUpper();
    if (Symbol* s = m_byName.value(upper)) {
        return s;
    }
    // A deque does not move its elements when it grows at the end, so the pointers in m_byName
    // stay valid.
    m_symbols.push_back(Symbol{upper, Value()});
    Symbol* s = &m_symbols.back();
    m_byName.insert(upper, s);
    return s;
}

Symbol* SymbolTable::find(const QString& name) const
{
    return m_byName.value(name.toUpper());
}

} // namespace cadhost::lisp
