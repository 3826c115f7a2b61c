/*
 * Runs the program dump.lsp over a sample drawing and checks the text file it writes. dumpDrawing
 * evaluates the program with a selection given as LISP source and returns the file's path.
 * readDump turns that file into code and value pairs, from which entityPairs cuts out one entity
 * and valueOf one group. The first test dumps the whole drawing and compares the entity order and
 * chosen values, the second dumps a single block reference. The temporary directory has to live
 * until the file is read, because the dump lies inside it.
 */
#include "lisptesthost.h"
#include "sampledrawing.h"

#include "platform/codepage.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cadhost;

namespace {

// Both halves stay text, so the tests compare the exact printed form: "2.50000000" would not match
// "2.5".
struct Pair
{
    QString code;
    QString value;
};

// The dump as group/value line pairs, the way its reader takes it.
std::vector<Pair> readDump(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    // The file is opened without text translation, so a carriage return would stay at the end of a
    // value and fail the comparisons. The bytes are code page 1250; another decoding would spoil
    // values such as "Łódź 12".
    const QStringList lines = platform::fromCp1250(f.readAll()).split('\n');
    std::vector<Pair> pairs;
    for (int i = 0; i + 1 < lines.size(); i += 2) {
        pairs.push_back({lines[i], lines[i + 1]});
    }
    // Two pairs with a final line end split into five parts, the last one empty. An empty file
    // splits into one empty part and passes too, so a caller has to check for an empty dump
    // itself.
    EXPECT_TRUE(lines.size() % 2 == 1 && lines.last().isEmpty())
        << "whole pairs, ended by a line end";
    return pairs;
}

// The pairs of the n-th entity of a type.
std::vector<Pair> entityPairs(const std::vector<Pair>& dump, const QString& type, int nth = 0)
{
    // Starts at 1 because the entity's name, group -1, stands before its group 0 and is fetched as
    // dump[i - 1].
    for (size_t i = 1; i < dump.size(); ++i) {
        // The count falls only when code and type both match, as && stops earlier otherwise.
        if (dump[i].code == "0" && dump[i].value == type && nth-- == 0) {
            std::vector<Pair> own{dump[i - 1]};
            // The next -1 begins another entity, so an owner's pairs do not include those of its
            // vertices or attributes.
            for (size_t j = i; j < dump.size() && dump[j].code != "-1"; ++j) {
                own.push_back(dump[j]);
            }
            return own;
        }
    }
    return {};
}

// The first match wins: for a code that repeats, such as 10 in an LWPOLYLINE, this is the first
// vertex. A missing code gives a visible marker instead of an empty text.
QString valueOf(const std::vector<Pair>& pairs, const QString& code)
{
    for (const Pair& p : pairs) {
        if (p.code == code) {
            return p.value;
        }
    }
    return QStringLiteral("<none>");
}

QString dumpDrawing(LispFixture& f, const QTemporaryDir& dir, const QString& selection)
{
    const QString file = dir.filePath(QStringLiteral("dump"));
    EXPECT_TRUE(
        f.lisp.evaluate(lispFixture("dump.lsp", {{"selection", selection}, {"file", file}})).ok);
    return file;
}

} // namespace

TEST(LispDump, WritesTheGroupValueLinesTheDumpReaderReads)
{
    QTemporaryDir dir;
    LispFixture f;
    fillSampleDrawing(f.drawing);
    const std::vector<Pair> dump = readDump(dumpDrawing(f, dir, "(ssget \"_X\")"));
    ASSERT_FALSE(dump.empty());

    QStringList types;
    for (size_t i = 0; i < dump.size(); ++i) {
        if (dump[i].code == "0") {
            types << dump[i].value;
            // Guards dump[i - 1] below, since i is unsigned and 0 - 1 would wrap round.
            ASSERT_GT(i, 0u);
            EXPECT_EQ(dump[i - 1].code, "-1") << "every entity begins with its name";
            EXPECT_TRUE(dump[i - 1].value.startsWith("<Entity name: "))
                << dump[i - 1].value.toStdString();
        }
    }
    EXPECT_EQ(types,
              (QStringList{"LINE",     "LWPOLYLINE", "POLYLINE", "VERTEX", "VERTEX", "VERTEX",
                           "POLYLINE", "VERTEX",     "VERTEX",   "VERTEX", "MLINE",  "POINT",
                           "CIRCLE",   "ARC",        "ELLIPSE",  "SPLINE", "TEXT",   "MTEXT",
                           "SOLID",    "HATCH",      "INSERT",   "ATTRIB"}))
        << "vertices and attributes follow their owner; no SEQEND is written";

    const auto line = entityPairs(dump, "LINE");
    const QString lineHandle = valueOf(line, "5");
    EXPECT_EQ(valueOf(line, "8"), "DROGI");
    EXPECT_EQ(valueOf(line, "62"), "1");
    EXPECT_EQ(valueOf(line, "370"), "50");
    EXPECT_EQ(valueOf(line, "6"), "DASHED");
    EXPECT_EQ(valueOf(line, "10"), "(0.000000 0.000000 0.000000)");
    EXPECT_EQ(valueOf(line, "11"), "(100.000000 50.000000 0.000000)");

    const auto lw = entityPairs(dump, "LWPOLYLINE");
    EXPECT_EQ(valueOf(lw, "10"), "(10.000000 10.000000)") << "2-D vertices have two coordinates";
    EXPECT_EQ(valueOf(lw, "42"), "0.50000000") << "reals with 8 decimals";
    EXPECT_EQ(valueOf(lw, "38"), "2.50000000");
    EXPECT_EQ(valueOf(lw, "70"), "1");
    EXPECT_EQ(valueOf(lw, "-3"),
              QStringLiteral("((OVRA (1000 . kod=A;LINK=) (1005 . %1) (1000 . ;opis=zażółć)))")
                  .arg(lineHandle))
        << "extended data as printed, strings without quotes";

    // Counted from zero over the whole dump: 0 to 2 belong to the first POLYLINE and 3 to 5 to the
    // second, so 4 is the second one's middle vertex.
    const auto vertex = entityPairs(dump, "VERTEX", 4);
    EXPECT_EQ(valueOf(vertex, "42"), "-1.00000000");
    EXPECT_EQ(valueOf(vertex, "10"), "(40.000000 30.000000 0.000000)");

    const auto text = entityPairs(dump, "TEXT");
    EXPECT_EQ(valueOf(text, "1"), "Łódź 12");
    // 30 degrees: pi / 6 = 0.52359878.
    EXPECT_EQ(valueOf(text, "50"), "0.52359878") << "angles in radians through LISP";
    EXPECT_EQ(valueOf(text, "72"), "1");
    EXPECT_EQ(valueOf(text, "73"), "2");
    EXPECT_EQ(valueOf(text, "7"), "Opisy");

    const auto mtext = entityPairs(dump, "MTEXT");
    EXPECT_EQ(valueOf(mtext, "71"), "5");
    EXPECT_EQ(valueOf(mtext, "90"), "3");
    EXPECT_EQ(valueOf(mtext, "63"), "9");
    // A true colour packs red, green and blue into one integer: 200 * 65536 + 200 * 256 + 200 =
    // 13158600.
    EXPECT_EQ(valueOf(mtext, "421"), "13158600");
    EXPECT_EQ(valueOf(mtext, "45"), "1.07000000");

    const auto insert = entityPairs(dump, "INSERT");
    EXPECT_EQ(valueOf(insert, "66"), "1");
    EXPECT_EQ(valueOf(insert, "2"), "SLUP");
    EXPECT_EQ(valueOf(insert, "41"), "2.00000000");
    EXPECT_EQ(valueOf(insert, "50"), "0.78539816");
    const auto attribute = entityPairs(dump, "ATTRIB");
    EXPECT_EQ(valueOf(attribute, "1"), "17");
    EXPECT_EQ(valueOf(attribute, "2"), "NR");
    EXPECT_EQ(valueOf(attribute, "8"), "DROGI");
    EXPECT_EQ(valueOf(attribute, "40"), "1.50000000");

    const auto arc = entityPairs(dump, "ARC");
    EXPECT_EQ(valueOf(arc, "50"), "0.00000000");
    EXPECT_EQ(valueOf(arc, "51"), "1.57079633");
}

TEST(LispDump, OneEntityByHandle)
{
    QTemporaryDir dir;
    LispFixture f;
    fillSampleDrawing(f.drawing);
    Handle insert = 0;
    for (int i = 0; i < f.drawing.modelSpace().count(); ++i) {
        if (f.drawing.modelSpace().at(i).kind() == EntityKind::Insert) {
            // There is no break, so the last block reference in model space is the one used.
            insert = f.drawing.modelSpace().at(i).handle;
        }
    }
    const auto dump = readDump(
        dumpDrawing(f, dir, QStringLiteral("(ssadd (handent \"%1\"))").arg(handleText(insert))));
    QStringList types;
    for (const Pair& p : dump) {
        if (p.code == "0") {
            types << p.value;
        }
    }
    // Only the reference is in the selection set, yet its attribute is written after it.
    EXPECT_EQ(types, (QStringList{"INSERT", "ATTRIB"}));
    EXPECT_EQ(f.user.messages(), QStringList{}) << "(princ) ends quietly";
}
