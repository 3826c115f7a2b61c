#pragma once

#include "cadhost/lisp/value.h"

#include <QHash>

#include <deque>

namespace cadhost::lisp {

// The symbols of one interpreter, without regard to case. Symbols live as long as the table;
// clearing it drops every value first, so that lists naming symbols release themselves.
class SymbolTable
{
public:
    SymbolTable();
    ~SymbolTable();
    SymbolTable(const SymbolTable&) = delete;
    SymbolTable& operator=(const SymbolTable&) = delete;

    Symbol* intern(const QString& name);
    Symbol* find(const QString& name) const; // nullptr when never named

    Symbol* t() const { return m_t; }
    Symbol* quote() const { return m_quote; }
    Symbol* empty() const { return m_empty; } // what (princ) returns

    template <class F>
    void forEach(F f) const
    {
        for (const Symbol& s : m_symbols) {
            f(s);
        }
    }

private:
    std::deque<Symbol> m_symbols;
    QHash<QString, Symbol*> m_byName;
    Symbol* m_t = nullptr;
    Symbol* m_quote = nullptr;
    Symbol* m_empty = nullptr;
};

} // namespace cadhost::lisp
