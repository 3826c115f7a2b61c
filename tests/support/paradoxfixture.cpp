/*
 * Turns a ParadoxSpec into a table file: the columns become pxlib's field list, the document is
 * created at the path, code page and key count are set, and the rows are inserted one at a time as
 * arrays of pxval_t. CGeoSpec and CGeoRow keep the same column order, because a row's values are
 * matched to columns by position alone.
 */
#include "tests/support/paradoxfixture.h"

extern "C" {
#include <paradox.h>
}

#include <QFile>

#include <cstdlib>
#include <cstring>

namespace {

// Allocated with malloc, so it must be released with free, not delete. The extra byte holds the
// terminator, which memcpy does not bring along.
char* copyOf(const QByteArray& text)
{
    char* p = static_cast<char*>(std::malloc(std::size_t(text.size()) + 1));
    std::memcpy(p, text.constData(), std::size_t(text.size()));
    p[text.size()] = '\0';
    return p;
}

} // namespace

bool WriteParadoxFixture(const QString& path, const ParadoxSpec& spec)
{
    PX_boot();
    QFile::remove(path);
    pxdoc_t* doc = PX_new();
    if (!doc)
        return false;
    // pxlib owns the field list it is given.
    const int n = int(spec.columns.size());
    auto* fields = static_cast<pxfield_t*>(std::malloc(sizeof(pxfield_t) * std::size_t(n)));
    for (int i = 0; i < n; ++i) {
        fields[i].px_fname = copyOf(spec.columns[std::size_t(i)].name);
        fields[i].px_ftype = char(spec.columns[std::size_t(i)].type);
        fields[i].px_flen = spec.columns[std::size_t(i)].size;
        fields[i].px_fdc = 0;
    }
    const QByteArray file = QFile::encodeName(path);
    // With keyFields at 0 the table is created without an index and numprimkeys is left alone.
    const int type = spec.keyFields > 0 ? pxfFileTypIndexDB : pxfFileTypNonIndexDB;
    if (PX_create_file(doc, fields, n, file.constData(), type) < 0) {
        PX_delete(doc);
        return false;
    }
    PX_set_value(doc, "codepage", float(spec.codePage));
    if (spec.keyFields > 0)
        PX_set_value(doc, "numprimkeys", float(spec.keyFields));
    bool ok = true;
    for (const ParadoxRow& row : spec.rows) {
        auto** values = static_cast<pxval_t**>(std::malloc(sizeof(pxval_t*) * std::size_t(n)));
        for (int i = 0; i < n; ++i) {
            auto* v = static_cast<pxval_t*>(std::calloc(1, sizeof(pxval_t)));
            v->type = spec.columns[std::size_t(i)].type;
            // A row may be shorter than the column list: with 5 columns and 3 values the last two
            // fields become null. Values beyond the last column are ignored.
            const ParadoxValue& value = i < int(row.size()) ? row[std::size_t(i)] : ParadoxValue{};
            if (const auto* text = std::get_if<QByteArray>(&value)) {
                v->value.str.val = copyOf(*text);
                v->value.str.len = int(text->size());
            } else if (const auto* number = std::get_if<double>(&value)) {
                // The column's type, not the value's, picks the union member: 12.7 is cut to 12 in
                // a pxfLong column and stays 12.7 in a pxfNumber one.
                const int type = spec.columns[std::size_t(i)].type;
                if (type == pxfShort || type == pxfLong || type == pxfAutoInc)
                    v->value.lval = long(*number);
                else
                    v->value.dval = *number;
            } else {
                v->isnull = 1;
            }
            values[i] = v;
        }
        // The insert stands left of &&, so it runs even after an earlier row failed; one failure
        // makes the result false while the later rows are still tried.
        ok = PX_insert_record(doc, values) >= 0 && ok;
        for (int i = 0; i < n; ++i) {
            // The type is tested first because the union may hold a number where the pointer would
            // be. A null text has a null pointer from calloc and is skipped.
            if (values[i]->type == pxfAlpha && values[i]->value.str.val)
                std::free(values[i]->value.str.val);
            std::free(values[i]);
        }
        std::free(values);
    }
    PX_close(doc);
    PX_delete(doc);
    return ok;
}

ParadoxSpec CGeoSpec(int numberSize)
{
    ParadoxSpec spec;
    spec.columns = {{"numer", pxfAlpha, numberSize},
                    {"x", pxfNumber, 8},
                    {"y", pxfNumber, 8},
                    {"h", pxfNumber, 8},
                    {"kod", pxfAlpha, 10}};
    return spec;
}

ParadoxRow CGeoRow(const char* number, double x, double y, double h, const char* code)
{
    return {QByteArray(number), x, y, h, QByteArray(code)};
}
