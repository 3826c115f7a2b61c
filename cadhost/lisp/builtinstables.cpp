/*
 * Looks up and walks the drawing's symbol tables for LISP and registers application names. Records
 * come as group lists and leave as lists of (code . value) pairs. TBLSEARCH and TBLNEXT share a
 * per-table cursor kept by the interpreter, so a search can set where the walk goes on.
 */
#include "cadhost/lisp/builtins.h"
#include "cadhost/lisp/entitylists.h"

#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/tablecodes.h"

namespace cadhost::lisp {

namespace {

Value recordList(const GroupList& groups)
{
    ListBuilder list;
    for (const Group& g : groups) {
        list.add(groupToPair(g));
    }
    return list.take();
}

Value tblsearchSubr(Interpreter& in, Arguments& a)
{
    a.expect(2, 3);
    const GroupList groups = tableRecordToGroups(in.drawing(), a.string(0), a.string(1));
    if (groups.empty()) {
        return Value();
    }
    // A true third argument moves the walk just past the record found: a match at index 2 sets the
    // cursor to 3, so the next TBLNEXT gives the record after it.
    if (a[2].isTrue()) {
        const QStringList names = tableRecordNames(in.drawing(), a.string(0));
        for (int i = 0; i < names.size(); ++i) {
            if (names[i].compare(a.string(1), Qt::CaseInsensitive) == 0) {
                in.tableCursor(a.string(0)) = i + 1;
            }
        }
    }
    return recordList(groups);
}

Value tblnextSubr(Interpreter& in, Arguments& a)
{
    a.expect(1, 2);
    // A reference, so the reset and the increment below last until the next call.
    int& cursor = in.tableCursor(a.string(0));
    if (a[1].isTrue()) {
        cursor = 0;
    }
    const QStringList names = tableRecordNames(in.drawing(), a.string(0));
    // At the end the cursor stays put, and further calls give nil until a true second argument
    // rewinds it or the table grows.
    if (cursor >= names.size()) {
        return Value();
    }
    return recordList(tableRecordToGroups(in.drawing(), a.string(0), names[cursor++]));
}

// The name when it was registered now, nil when it was already.
Value regappSubr(Interpreter& in, Arguments& a)
{
    a.expect(1, 1);
    const QString& name = a.string(0);
    // A blank name gives nil as well, so nil alone does not mean that the name is registered.
    if (name.trimmed().isEmpty() || in.drawing().applications().contains(name)) {
        return Value();
    }
    in.drawing().registerApplication(name);
    return a[0];
}

const Builtin tablesTable[] = {
    {"TBLSEARCH", tblsearchSubr},
    {"TBLNEXT", tblnextSubr},
    {"REGAPP", regappSubr},
};

} // namespace

std::span<const Builtin> tableBuiltins()
{
    return tablesTable;
}

} // namespace cadhost::lisp
