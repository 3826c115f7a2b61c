/*
 * Checks that drawings survive being written as DXF and read back, and that foreign, merged and
 * damaged input gives the expected drawing or message. The helpers in the unnamed namespace
 * flatten a drawing into text, so a round trip is judged by comparing two strings and a failure
 * prints the lines that differ. Two more sources stand beside the program's own writer: Python
 * scripts using ezdxf, which run when that package is found, and DXF text typed into the tests.
 * That typed text is both merged into an existing drawing and cut or altered to provoke errors.
 * Positions, handles and counts in the assertions depend on the order of records in those sources,
 * so a change there has to be followed in the tests.
 */
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"
#include "cadhost/dxf/entitycodes.h"
#include "platform/codepage.h"
#include "tests/support/pythonoracle.h"
#include "sampledrawing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace cadhost;

namespace {

// Gives the groups as "code=value" separated by spaces, in the order they arrive, so reordered
// groups count as a difference. Reals and points replace the generic text with nine fixed
// decimals: 0.5 becomes 0.500000000, and noise far below the ninth decimal does not fail a
// comparison.
QString describeGroups(const GroupList& groups)
{
    QStringList parts;
    for (const Group& g : groups) {
        QString value = groupText(g.value);
        if (const auto* d = std::get_if<double>(&g.value)) {
            value = QString::number(*d, 'f', 9);
        } else if (const auto* p = std::get_if<Point3>(&g.value)) {
            value = QStringLiteral("(%1 %2 %3)")
                        .arg(p->x, 0, 'f', 9)
                        .arg(p->y, 0, 'f', 9)
                        .arg(p->z, 0, 'f', 9);
        }
        parts << QStringLiteral("%1=%2").arg(g.code).arg(value);
    }
    return parts.join(QLatin1Char(' '));
}

// Builds on the same entityToGroups conversion for both sides of a comparison, followed by the
// extended data after a bar. What an entity owns follows on indented lines, so a lost vertex or
// attribute shows up under its owner.
QString describeEntity(const Entity& e, const Drawing& d)
{
    QString text = describeGroups(entityToGroups(e, &d)) + QLatin1String(" | ") +
                   describeGroups(xdataToGroups(e.xdata));
    // For these two kinds the vertices and the closing record have group functions of their own,
    // so they are asked for one by one here.
    if (e.kind() == EntityKind::Polyline2d || e.kind() == EntityKind::Polyline3d) {
        for (size_t i = 0; i < e.data<PolylineData>().vertices.size(); ++i) {
            text +=
                QLatin1String("\n    ") + describeGroups(vertexToGroups(e, static_cast<int>(i)));
        }
        text += QLatin1String("\n    ") + describeGroups(seqEndToGroups(e));
    }
    // An attribute is an entity itself, so the recursion brings in its extended data as well.
    if (e.kind() == EntityKind::Insert) {
        for (const Entity& a : e.data<InsertData>().attributes) {
            text += QLatin1String("\n    ") + describeEntity(a, d);
        }
    }
    return text;
}

// Everything a drawing holds that a file must keep, as text to compare.
QString describe(const Drawing& d)
{
    // Lines follow the drawing's own order of tables, blocks and entities; an object that moved is
    // reported just like one that changed.
    QStringList lines;
    for (const Layer& l : d.layers()) {
        lines << QStringLiteral("LAYER %1 %2 c%3 on%4 fr%5 %6 w%7")
                     .arg(handleText(l.handle), l.name)
                     .arg(l.color)
                     .arg(l.on)
                     .arg(l.frozen)
                     .arg(l.linetype)
                     .arg(l.lineweight);
    }
    for (const Linetype& lt : d.linetypes()) {
        QStringList dashes;
        for (double dash : lt.pattern) {
            // Without a format QString::number gives six significant digits, so dash lengths are
            // compared more coarsely than the nine decimals used for entity groups.
            dashes << QString::number(dash);
        }
        lines << QStringLiteral("LTYPE %1 %2 %3").arg(lt.name, lt.description, dashes.join(','));
    }
    for (const TextStyle& s : d.textStyles()) {
        lines << QStringLiteral("STYLE %1 %2 %3").arg(s.name, s.font).arg(s.widthFactor);
    }
    for (const MLineStyle& s : d.mlineStyles()) {
        // A multiline style is compared by its name and its number of elements; the elements' own
        // values do not enter the text.
        lines << QStringLiteral("MLSTYLE %1 %2").arg(s.name).arg(s.elements.size());
    }
    for (const RegisteredApplication& a : d.applications()) {
        lines << QStringLiteral("APPID %1").arg(a.name);
    }
    for (const EntityGroup& g : d.groups()) {
        QStringList members;
        // Members are listed by handle, so a group compares equal only if the reader gives the
        // entities the handles they were saved with.
        for (Handle h : g.members) {
            members << handleText(h);
        }
        lines << QStringLiteral("GROUP %1 %2 %3").arg(g.name, g.description, members.join(','));
    }
    for (int b = 0; b < d.blockCount(); ++b) {
        const Block& block = d.blockAt(b);
        lines << QStringLiteral("BLOCK %1 %2 %3 | %4")
                     .arg(block.name, handleText(block.recordHandle))
                     .arg(block.flags)
                     .arg(describeGroups(xdataToGroups(block.xdata)));
        for (int i = 0; i < block.count(); ++i) {
            lines << QLatin1String("  ") + describeEntity(block.at(i), d);
        }
    }
    // The result of variable() is dereferenced unchecked, so a name added to this list must be one
    // that both compared drawings know.
    for (const char* name :
         {"CLAYER", "TEXTSIZE", "CECOLOR", "CELWEIGHT", "LTSCALE", "TEXTSTYLE"}) {
        lines << QStringLiteral("%1=%2").arg(QLatin1String(name),
                                             groupText(*d.variable(QLatin1String(name))));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Takes the sample drawing through a real file. The text comparison covers the content; the checks
// after it cover what describe() leaves out: the path, the modified flag, the undo history and the
// handle seed.
TEST(DxfFile, SaveThenOpenKeepsEverything)
{
    QTemporaryDir dir;
    Drawing original;
    fillSampleDrawing(original);
    const QString path = dir.filePath(QStringLiteral("plan.dxf"));
    ASSERT_TRUE(saveDxf(original, path).ok);

    DxfResult result;
    std::unique_ptr<Drawing> opened = openDxf(path, &result);
    ASSERT_TRUE(opened) << result.message.toStdString();
    // An entity type that the reader passes over is listed here by name, which explains a failure
    // better than the long text comparison after it.
    EXPECT_TRUE(result.skippedTypes.isEmpty()) << result.skippedTypes.join(',').toStdString();
    EXPECT_EQ(describe(*opened), describe(original));
    EXPECT_EQ(opened->fullName(), QFileInfo(path).absoluteFilePath());
    EXPECT_FALSE(opened->isModified());
    EXPECT_FALSE(opened->canUndo()) << "opening is no step to undo";
    // The seed is the next handle to give out. If it came back lower, a new object could get a
    // handle that an entity of the file already has.
    EXPECT_GE(opened->handSeed(), original.handSeed());

    // New objects of the opened drawing never take a handle of the file.
    const Handle next = opened->add(Entity::point({1, 1, 0}));
    EXPECT_GE(next, original.handSeed());
}

// Reads two spellings of the same drawing and saves each once more. Comparing the second reading
// with the original, not with the first reading, shows any loss that builds up from save to save.
TEST(DxfFile, AFileReadsTheSameBeforeAndAfterSaving)
{
    Drawing original;
    fillSampleDrawing(original);
    // Upper-case pairs such as "ÓŁ" are code-page bytes that pass as UTF-8.
    Layer north;
    // In code page 1250 "ÓŁ" is the bytes D3 A3, which is also a well-formed two-byte UTF-8
    // sequence for one Cyrillic letter. A reader that tried UTF-8 first would take it without an
    // error and return the wrong name, so the declared code page has to decide.
    north.name = QString::fromUtf8("PÓŁNOC 500");
    original.addLayer(north);
    original.add(Entity::text(QString::fromUtf8("ÓŻ ÓŁ"), {1, 1, 0}, 2.0));
    const QByteArray saved = dxfBytes(original);

    // The words of group 0 in lower case: "attrib" and "seqend" belong to their INSERT as
    // "insert" is one, whatever case they are in.
    QList<QByteArray> lines = saved.split('\n');
    // DXF alternates a line with the code and a line with the value, so codes sit at even indexes.
    // Stepping by two keeps a value that happens to be "0" from being taken for a code, and the
    // bound leaves out the empty piece after the last newline.
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        // Codes may be padded with spaces and end in a carriage return, hence the trim before
        // comparing.
        if (lines[i].trimmed() == "0") {
            lines[i + 1] = lines[i + 1].toLower();
        }
    }
    for (const QByteArray& bytes : {saved, lines.join('\n')}) {
        DxfResult result;
        const std::unique_ptr<Drawing> opened = readDxf(bytes, &result);
        ASSERT_TRUE(opened) << result.message.toStdString();
        EXPECT_EQ(describe(*opened), describe(original));
        const std::unique_ptr<Drawing> again = readDxf(dxfBytes(*opened), &result);
        ASSERT_TRUE(again) << result.message.toStdString();
        EXPECT_EQ(describe(*again), describe(original));
    }
}

// Lets an independent reader judge the writer. Reading back with the program's own code could hide
// a mistake that the reader and the writer share.
TEST(DxfFile, SavedFileAuditsCleanInEzdxf)
{
    // The package is optional on a developer's machine, so its absence skips the test and does not
    // fail it.
    if (pythonWithEzdxf().isEmpty()) {
        GTEST_SKIP() << "python3 with ezdxf is missing (scripts/deps.sh installs python3-ezdxf)";
    }
    QTemporaryDir dir;
    Drawing drawing;
    fillSampleDrawing(drawing);
    // An entity on a layer and linetype that the tables lack must still give a clean file.
    Entity stray = Entity::line({0, 0, 0}, {1, 1, 0});
    // Neither name is added to a table here; the audit's exit code below is what shows that the
    // writer copes with such references.
    stray.layer = QStringLiteral("BRAK");
    stray.linetype = QStringLiteral("KRESKA");
    drawing.add(stray);
    const QString path = dir.filePath(QStringLiteral("audit.dxf"));
    ASSERT_TRUE(saveDxf(drawing, path).ok);

    QString output;
    EXPECT_EQ(runOracle(QStringLiteral("cadhost/ezdxf_audit.py"), {path}, &output), 0)
        << output.toStdString();
    // The expected number is taken from the drawing, so the sample can grow without a change here,
    // and the stray line is counted too.
    EXPECT_TRUE(output.contains(QStringLiteral("entities: %1").arg(drawing.modelSpace().count())))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("xdata: LWPOLYLINE ['kod=A;LINK='")))
        << output.toStdString();
    // The whole list is matched with both brackets, so an additional block in the script's output
    // fails the check as well as a missing one.
    EXPECT_TRUE(output.contains(QStringLiteral("blocks: ['SLUP', 'ZNAK']")))
        << output.toStdString();
}

// Goes the other way: the script writes the file and the program opens it. The entities are picked
// by position, so the indexes below must follow the order in which the script adds them.
TEST(DxfFile, OpensWhatEzdxfWrites)
{
    if (pythonWithEzdxf().isEmpty()) {
        GTEST_SKIP() << "python3 with ezdxf is missing (scripts/deps.sh installs python3-ezdxf)";
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ezdxf.dxf"));
    QString output;
    // This is an assertion and not an expectation because nothing after it makes sense without the
    // file.
    ASSERT_EQ(runOracle(QStringLiteral("cadhost/ezdxf_write.py"), {path}, &output), 0)
        << output.toStdString();

    DxfResult result;
    std::unique_ptr<Drawing> d = openDxf(path, &result);
    ASSERT_TRUE(d) << result.message.toStdString();
    const Block& space = d->modelSpace();
    ASSERT_EQ(space.count(), 6);
    const Entity& line = space.at(0);
    EXPECT_EQ(line.layer, "BUDYNKI");
    EXPECT_EQ(line.color, 1);
    const XData* x = line.findXData(QStringLiteral("OVRA"));
    ASSERT_NE(x, nullptr);
    ASSERT_EQ(x->items.size(), 2u);
    // Opening keeps the handles of the file, so an item that names its own entity must still match
    // that entity's handle. Merging gives new ones and is tested separately.
    EXPECT_EQ(groupText(x->items[1].value), handleText(line.handle)) << "its own handle, kept";
    const auto& lw = space.at(1).data<PolylineData>();
    EXPECT_TRUE(lw.closed);
    ASSERT_EQ(lw.vertices.size(), 3u);
    EXPECT_DOUBLE_EQ(lw.vertices[0].bulge, 0.5);
    EXPECT_EQ(space.at(2).data<TextData>().text, QStringLiteral("Zażółć"));
    EXPECT_EQ(space.at(3).data<MTextData>().lines(), (QStringList{"Jeden", "Dwa"}));
    const auto& insert = space.at(4).data<InsertData>();
    EXPECT_EQ(insert.block, "KRZYZ");
    // DXF stores this angle in degrees and the entity holds radians, so 90 becomes pi/2. The
    // conversion rounds, hence a tolerance in place of exact equality.
    EXPECT_NEAR(insert.rotation, M_PI / 2, 1e-12);
    ASSERT_EQ(insert.attributes.size(), 1u);
    EXPECT_EQ(insert.attributes[0].data<AttributeData>().text.text, "7");
    ASSERT_NE(d->block(QStringLiteral("KRZYZ")), nullptr);
    EXPECT_EQ(d->block(QStringLiteral("KRZYZ"))->count(), 2);
    EXPECT_NEAR(space.at(5).data<ArcData>().endAngle, M_PI / 2, 1e-12);
}

// The form the program's own DXF writer uses: padded codes and values, placeholder blocks,
// scientific numbers, code page 1250, extended data with handle items.
static const char* const programDxf =
    "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n"
    "  9\r\n$DWGCODEPAGE\r\n  3\r\nansi_1250\r\n9\r\n$HANDSEED\r\n  5\r\n12C\r\n"
    "  0\r\nENDSEC\r\n"
    "  0\r\nSECTION\r\n  2\r\nTABLES\r\n"
    "  0\r\nTABLE\r\n  2\r\nLAYER\r\n  5\r\n70\r\n100\r\nAcDbSymbolTable\r\n"
    "  0\r\nLAYER\r\n  5\r\n71\r\n100\r\nAcDbSymbolTableRecord\r\n100\r\nAcDbLayerTableRecord\r\n"
    "  2\r\nOGRODZENIA\r\n 70\r\n     0\r\n 62\r\n     7\r\n  6\r\nCONTINUOUS\r\n370\r\n    -3\r\n"
    "  0\r\nENDTAB\r\n"
    "   0\r\nTABLE\r\n  2\r\nSTYLE\r\n  5\r\n72\r\n100\r\nAcDbSymbolTable\r\n"
    " 0\r\nSTYLE\r\n  "
    "5\r\n73\r\n100\r\nAcDbSymbolTableRecord\r\n100\r\nAcDbTextStyleTableRecord\r\n"
    "  2\r\nStandard\r\n 70\r\n     0\r\n 40\r\n0.0\r\n 41\r\n0.9\r\n  3\r\narial.ttf\r\n  "
    "4\r\n\r\n"
    "  0\r\nENDTAB\r\n  0\r\nENDSEC\r\n"
    "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n"
    "  0\r\nBLOCK\r\n  5\r\n80\r\n330\r\n7F\r\n100\r\nAcDbEntity\r\n  "
    "8\r\n0\r\n100\r\nAcDbBlockBegin\r\n"
    "  2\r\nZNAK\r\n 70\r\n     0\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 30\r\n0.0\r\n  3\r\nZNAK\r\n  "
    "1\r\n\r\n"
    "  0\r\nCIRCLE\r\n  5\r\n81\r\n100\r\nAcDbEntity\r\n  "
    "8\r\n0\r\n370\r\n15\r\n100\r\nAcDbCircle\r\n"
    " 10\r\n 0.00000000000000E+0000\r\n 20\r\n 0.00000000000000E+0000\r\n 40\r\n "
    "1.00000000000000E-0001\r\n"
    "  0\r\nENDBLK\r\n  5\r\n82\r\n330\r\n7F\r\n100\r\nAcDbEntity\r\n  "
    "8\r\n0\r\n100\r\nAcDbBlockEnd\r\n"
    "  0\r\nENDSEC\r\n"
    "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
    "  0\r\nLWPOLYLINE\r\n  5\r\n64\r\n100\r\nAcDbEntity\r\n  8\r\nOGRODZENIA\r\n  "
    "6\r\nCONTINUOUS\r\n"
    " 62\r\n  3\r\n370\r\n35\r\n100\r\nAcDbPolyline\r\n 90\r\n  3\r\n 70\r\n     1\r\n"
    " 10\r\n100.00000\r\n 20\r\n200.00000\r\n 42\r\n0.00000\r\n 10\r\n110.00000\r\n "
    "20\r\n200.00000\r\n"
    " 42\r\n0.41421\r\n 10\r\n110.00000\r\n 20\r\n210.00000\r\n 42\r\n0.00000\r\n"
    "1001\r\nOVRA\r\n1000\r\nkod=OT01;obiekt=\r\n1005\r\n65\r\n1000\r\n;opis=\xb3\xb9ka\r\n"
    "  0\r\nMTEXT\r\n  5\r\n65\r\n100\r\nAcDbEntity\r\n  8\r\nOGRODZENIA\r\n  6\r\nCONTINUOUS\r\n"
    "100\r\nAcDbMText\r\n 10\r\n105.00000\r\n 20\r\n205.00000\r\n 30\r\n0.00000\r\n "
    "40\r\n2.00000\r\n"
    " 1\r\nP\xb3ot\r\n 7\r\nStandard\r\n 41\r\n0.0\r\n 46\r\n0.0\r\n 71\r\n     5\r\n 72\r\n     "
    "1\r\n"
    " 73\r\n     1\r\n 11\r\n0.0\r\n 21\r\n0.0\r\n 31\r\n0.0\r\n 73\r\n     1\r\n 44\r\n1.0\r\n"
    " 90\r\n        3\r\n 63\r\n     9\r\n421\r\n 13158600\r\n 45\r\n1.07\r\n441\r\n        0\r\n"
    "1001\r\nOVRA\r\n1000\r\nLINK=\r\n1005\r\n66\r\n"
    "  0\r\nINSERT\r\n  5\r\n66\r\n100\r\nAcDbEntity\r\n  "
    "8\r\nOGRODZENIA\r\n100\r\nAcDbBlockReference\r\n"
    "66\r\n1\r\n  2\r\nZNAK\r\n 50\r\n270.00000000\r\n 10\r\n120.00000\r\n 20\r\n220.00000\r\n "
    "30\r\n0.00000\r\n"
    "1001\r\nOVRA\r\n1000\r\nkod=S1\r\n"
    "  0\r\nATTRIB\r\n  5\r\n67\r\n100\r\nAcDbEntity\r\n  8\r\nOGRODZENIA\r\n  6\r\nCONTINUOUS\r\n"
    "100\r\nAcDbText\r\n 10\r\n121.00000\r\n 20\r\n221.00000\r\n 30\r\n0.00000\r\n "
    "40\r\n1.50000\r\n"
    " 1\r\n12\r\n 7\r\nStandard\r\n 72\r\n     1\r\n 11\r\n121.00000\r\n 21\r\n221.00000\r\n "
    "31\r\n0.00000\r\n"
    "100\r\nAcDbAttribute\r\n 74\r\n     2\r\n2\r\nNR\r\n70\r\n0\r\n"
    "  0\r\nSEQEND\r\n  5\r\n68\r\n100\r\nAcDbEntity\r\n  8\r\nOGRODZENIA\r\n"
    "  0\r\nMLINE\r\n  5\r\n69\r\n100\r\nAcDbEntity\r\n  8\r\nOGRODZENIA\r\n  6\r\nCONTINUOUS\r\n"
    "100\r\nAcDbMline\r\n  2\r\nSTANDARD\r\n340\r\n6F\r\n 40\r\n1.0\r\n 70\r\n     1\r\n 71\r\n    "
    " 1\r\n"
    " 72\r\n     2\r\n 73\r\n     2\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 30\r\n0.0\r\n"
    " 11\r\n0.0\r\n 21\r\n0.0\r\n 31\r\n0.0\r\n 12\r\n1.0\r\n 22\r\n0.0\r\n 32\r\n0.0\r\n"
    " 13\r\n0.0\r\n 23\r\n1.0\r\n 33\r\n0.0\r\n74\r\n2\r\n41\r\n0.25\r\n41\r\n0.0\r\n75\r\n0\r\n"
    "74\r\n2\r\n41\r\n-0.25\r\n41\r\n0.0\r\n75\r\n0\r\n"
    " 11\r\n10.0\r\n 21\r\n0.0\r\n 31\r\n0.0\r\n 12\r\n-1.0\r\n 22\r\n0.0\r\n 32\r\n0.0\r\n"
    " 13\r\n0.0\r\n 23\r\n-1.0\r\n 33\r\n0.0\r\n74\r\n2\r\n41\r\n0.25\r\n41\r\n0.0\r\n75\r\n0\r\n"
    "74\r\n2\r\n41\r\n-0.25\r\n41\r\n0.0\r\n75\r\n0\r\n"
    "  0\r\nARC\r\n  5\r\n6A\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n100\r\nAcDbCircle\r\n"
    " 10\r\n0.00000\r\n 20\r\n0.00000\r\n 30\r\n0.00000\r\n 40\r\n5.00000\r\n 50\r\n0.00000\r\n "
    "51\r\n90.00000\r\n"
    "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

// Merges the text above into a drawing that already has one line, a block of the same name and
// used-up handles. It follows one entity of each kind through the import: values are converted,
// handles are replaced, and references between entities move along with them.
TEST(DxfFile, ImportMergesTheProgramsFileAfterTheDrawing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("model.dxf"));
    {
        // The inner scope closes the file, which flushes it, before importDxf opens the same path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Writing from a plain char pointer stops at the first zero byte, so the text must not
        // contain one.
        file.write(programDxf);
    }
    Drawing drawing;
    // The drawing's block holds a line and the file's block of the same name holds a circle, so
    // the kind of the first entity tells later which definition won.
    drawing.addBlock(QStringLiteral("ZNAK"));
    drawing.add(Entity::line({-1, -1, 0}, {1, 1, 0}), QStringLiteral("ZNAK"));
    drawing.add(Entity::line({0, 0, 0}, {1, 0, 0}));
    const Handle before = drawing.newest()->handle;
    // The drawing has handles of its own where the file has its: they must not clash.
    for (int i = 0; i < 0x70; ++i) {
        // The file's drawn records use the hexadecimal handles 64 to 6A, that is 100 to 106, while
        // this loop uses up 0x70, or 112, handles of the drawing.
        drawing.allocateHandle();
    }

    const DxfResult result = importDxf(drawing, path);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    // The five are the polyline, the text, the insert, the multiline and the arc. ATTRIB and
    // SEQEND belong to the insert and are not counted, and the circle belongs to the block.
    ASSERT_EQ(result.created.size(), 5u);
    const Block& space = drawing.modelSpace();
    ASSERT_EQ(space.count(), 6);
    // What was there before keeps its place and its handle; merged entities come after it, so
    // created[i] is found at position i + 1.
    EXPECT_EQ(space.at(0).handle, before);
    for (size_t i = 0; i < result.created.size(); ++i) {
        EXPECT_EQ(space.at(static_cast<int>(i) + 1).handle, result.created[i]) << "creation order";
        EXPECT_GT(result.created[i], before);
    }
    const Entity& polyline = space.at(1);
    EXPECT_EQ(polyline.kind(), EntityKind::LwPolyline);
    EXPECT_EQ(polyline.layer, "OGRODZENIA");
    EXPECT_EQ(polyline.color, 3);
    EXPECT_EQ(polyline.lineweight, 35);
    EXPECT_TRUE(polyline.data<PolylineData>().closed);
    // Each group 10 starts a vertex and the following 42 belongs to it, so the second 42 lands on
    // vertex 1 at (110, 200). A bulge of 0.41421 is tan(22.5°), a quarter circle.
    EXPECT_DOUBLE_EQ(polyline.data<PolylineData>().vertices[1].bulge, 0.41421);
    // The file spells the application name in upper case; the lookup has to ignore case.
    const XData* x = polyline.findXData(QStringLiteral("ovra"));
    ASSERT_NE(x, nullptr);
    ASSERT_EQ(x->items.size(), 3u);
    // The bytes B3 and B9 are "ł" and "ą" in the code page that the file's header declares.
    EXPECT_EQ(groupText(x->items[2].value), QStringLiteral(";opis=łąka")) << "code page 1250";
    // The polyline names handle 65, the text that follows it in the file. The text has another
    // handle after the merge, so leaving the item unchanged would point it at an unrelated object.
    EXPECT_EQ(groupText(x->items[1].value), handleText(result.created[1]))
        << "a handle item names the merged text by its new handle";

    const auto& mtext = space.at(2).data<MTextData>();
    EXPECT_EQ(mtext.text, QStringLiteral("Płot"));
    EXPECT_EQ(mtext.backgroundFlags, 3);
    EXPECT_EQ(mtext.backgroundColor, 9);
    // The value is 0xC8C8C8: 200 for each of red, green and blue.
    EXPECT_EQ(mtext.backgroundTrueColor, 13158600);
    EXPECT_DOUBLE_EQ(mtext.backgroundScale, 1.07);
    // The text names the insert, which comes later in the file, so the replacement must also work
    // for an entity not yet read when the reference is met.
    EXPECT_EQ(groupText(space.at(2).findXData("OVRA")->items[1].value),
              handleText(result.created[2]));

    const auto& insert = space.at(3).data<InsertData>();
    EXPECT_NEAR(insert.rotation, 1.5 * M_PI, 1e-12);
    ASSERT_EQ(insert.attributes.size(), 1u);
    EXPECT_EQ(insert.attributes[0].data<AttributeData>().tag, "NR");
    // Attributes carry their vertical alignment in group 74, where plain text uses 73; the file
    // has 74 with the value 2.
    EXPECT_EQ(insert.attributes[0].data<AttributeData>().text.vertical, 2);
    EXPECT_NE(insert.seqEnd, 0u);
    // An attribute is not an entry of the model space, so looking up its handle must lead to the
    // insert that owns it. Comparing addresses makes sure it is the stored insert and not a copy.
    EXPECT_EQ(drawing.locate(insert.attributes[0].handle).entity, &space.at(3));
    EXPECT_EQ(drawing.block(QStringLiteral("ZNAK"))->at(0).kind(), EntityKind::Line)
        << "the drawing's block definition stays; the file's placeholder does not replace it";

    const auto& mline = space.at(4).data<MLineData>();
    // Group 72 of the multiline announces two vertices, each followed by direction, miter and the
    // parameters of two elements; losing step in those would give a wrong count here.
    EXPECT_EQ(mline.vertices.size(), 2u);
    EXPECT_EQ(mline.justification, 1);
    EXPECT_NEAR(space.at(5).data<ArcData>().endAngle, M_PI / 2, 1e-12);
    EXPECT_TRUE(drawing.layers().contains(QStringLiteral("OGRODZENIA")));

    // One undo step takes the whole merge back.
    EXPECT_EQ(drawing.undo(1), 1);
    // The line drawn before the merge is left, and the layer that the merge brought goes in the
    // same step as the entities.
    EXPECT_EQ(drawing.modelSpace().count(), 1);
    EXPECT_FALSE(drawing.layers().contains(QStringLiteral("OGRODZENIA")));
}

// Loading a file as a block defines it without placing a reference. The second call names a path
// that does not exist and still succeeds, which shows that a block already present is enough and
// the file is not needed.
TEST(DxfFile, InsertingAFileMakesABlockOfItsModelSpace)
{
    QTemporaryDir dir;
    Drawing source;
    source.add(Entity::circle({5, 5, 0}, 2));
    source.add(Entity::line({0, 0, 0}, {10, 0, 0}));
    const QString path = dir.filePath(QStringLiteral("STUDNIA.dxf"));
    ASSERT_TRUE(saveDxf(source, path).ok);

    Drawing drawing;
    ASSERT_TRUE(loadDxfAsBlock(drawing, path, QStringLiteral("STUDNIA")).ok);
    // Block names are matched without regard to case, so the lower-case spelling finds the block
    // loaded in capitals.
    const Block* block = drawing.block(QStringLiteral("studnia"));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->count(), 2);
    EXPECT_EQ(drawing.modelSpace().count(), 0);
    // A second load keeps the definition it has.
    ASSERT_TRUE(loadDxfAsBlock(drawing, dir.filePath(QStringLiteral("missing.dxf")),
                               QStringLiteral("STUDNIA"))
                    .ok);
}

// Covers failures of opening, parsing, merging and saving. The fixed parts of the messages are
// compared literally, so a changed wording has to be changed here too.
TEST(DxfFile, UnreadableFilesAreReportedInPolish)
{
    QTemporaryDir dir;
    DxfResult missing;
    EXPECT_EQ(openDxf(dir.filePath(QStringLiteral("brak.dxf")), &missing), nullptr);
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.message.startsWith(QStringLiteral("Nie można otworzyć pliku")));
    EXPECT_TRUE(missing.message.contains(QStringLiteral("brak.dxf")));

    DxfResult broken;
    EXPECT_EQ(readDxf("  0\nSECTION\nxyz\nHEADER\n", &broken), nullptr);
    EXPECT_TRUE(broken.message.contains(QStringLiteral("wiersz 3")))
        << broken.message.toStdString();

    Drawing drawing;
    drawing.add(Entity::point({}));
    const DxfResult import = importDxf(drawing, dir.filePath(QStringLiteral("brak.dxf")));
    EXPECT_FALSE(import.ok);
    EXPECT_EQ(drawing.modelSpace().count(), 1) << "a failed merge changes nothing";
    // Saving does not create missing folders; it reports failure.
    EXPECT_FALSE(saveDxf(drawing, dir.filePath(QStringLiteral("no/such/folder/x.dxf"))).ok);
}

// Each case damages a copy of a text that reads well, so the damage is the sole reason for
// refusal. No partly read drawing may come back: the result is null and the message gives a line
// number and the cause.
TEST(DxfFile, DamagedFilesAreRefusedWithTheirLine)
{
    const QByteArray good(programDxf);
    const qsizetype entities = good.indexOf("ENTITIES");
    // ENTITIES is the last section of the text, so the last ENDSEC is the one that closes it.
    const qsizetype endEntities = good.lastIndexOf("  0\r\nENDSEC");
    const qsizetype radius = good.indexOf("1.00000000000000E-0001");
    // indexOf gives -1 when the text is not found. Stopping here keeps a later edit of the sample
    // from turning the offsets below into nonsense.
    ASSERT_GT(entities, 0);
    ASSERT_GT(radius, 0);
    // The newlines before the value count the lines above it; adding one gives the value's own
    // line, counted from 1.
    const int radiusLine = static_cast<int>(good.left(radius).count('\n')) + 1;
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QString reason;
    };
    QByteArray notNumber = good;
    // 22 is the length of the number being replaced. The line breaks around it stay, so radiusLine
    // remains right for the damaged copy.
    notNumber.replace(radius, 22, "abc");
    QByteArray badInteger = good;
    // The ten bytes are the code line and the value line of the polyline's vertex count. The
    // text's group 90 is padded differently and does not match this pattern.
    badInteger.replace(badInteger.indexOf(" 90\r\n  3\r\n"), 10, " 90\r\nabc\r\n");
    // The first cut drops the newline and the space before the radius, so the input ends in code
    // 40 with no value. The second and third end after a whole code and value pair, so just the
    // missing ENDSEC or EOF can reveal them. The last removes the bytes from ENDBLK up to the
    // following ENDSEC, so the section closes while its block is still open.
    const Case cases[] = {
        {"cut in a value", good.left(radius - 2), QStringLiteral("plik urywa się")},
        {"cut between entities", good.left(endEntities),
         QStringLiteral("sekcja ENTITIES nie kończy się grupą ENDSEC")},
        {"no EOF", good.left(good.lastIndexOf("  0\r\nEOF")), QStringLiteral("EOF")},
        {"a text where a real belongs", notNumber,
         QStringLiteral("wiersz %1: \"abc\" nie jest liczbą").arg(radiusLine)},
        {"a text where an integer belongs", badInteger, QStringLiteral("\"abc\" nie jest liczbą")},
        {"a block without its end",
         good.left(good.indexOf("  0\r\nENDBLK")) + good.mid(good.indexOf("  0\r\nENDSEC", good.indexOf("ENDBLK"))),
         QStringLiteral("blok ZNAK nie kończy się grupą ENDBLK")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DxfResult result;
        EXPECT_EQ(readDxf(c.bytes, &result), nullptr);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.message.startsWith(QStringLiteral("Błędny plik DXF: wiersz ")))
            << result.message.toStdString();
        EXPECT_TRUE(result.message.contains(c.reason)) << result.message.toStdString();
    }
    DxfResult result;
    // The undamaged text must still be accepted; otherwise the refusals above would prove nothing.
    ASSERT_NE(readDxf(good, &result), nullptr) << result.message.toStdString();
    EXPECT_NE(readDxf(good + "\r\n", &result), nullptr) << "one empty last line is no tag";
}

// Hatch boundaries may be given as separate edges, but the drawing keeps vertices with bulges.
// Every edge gives its start and, for an ellipse, points along it; its end is left to the start of
// the next edge, which avoids doubled points.
TEST(DxfFile, HatchEdgesAreReadAsEdges)
{
    // A square of edges: a line, a counter-clockwise half circle, an elliptic quarter and a
    // clockwise arc, then a polyline path; seed points after 98 are no elevation.
    const QByteArray hatch =
        "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
        "  0\r\nHATCH\r\n  5\r\n2A\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n100\r\nAcDbHatch\r\n"
        " 10\r\n0.0\r\n 20\r\n0.0\r\n 30\r\n5.0\r\n210\r\n0.0\r\n220\r\n0.0\r\n230\r\n1.0\r\n"
        "  2\r\nSOLID\r\n 70\r\n1\r\n 71\r\n0\r\n 91\r\n2\r\n"
        " 92\r\n1\r\n 93\r\n4\r\n"
        " 72\r\n1\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 11\r\n10.0\r\n 21\r\n0.0\r\n"
        " 72\r\n2\r\n 10\r\n10.0\r\n 20\r\n5.0\r\n 40\r\n5.0\r\n 50\r\n270.0\r\n 51\r\n90.0\r\n 73\r\n1\r\n"
        " 72\r\n3\r\n 10\r\n10.0\r\n 20\r\n15.0\r\n 11\r\n0.0\r\n 21\r\n5.0\r\n 40\r\n0.5\r\n"
        " 50\r\n180.0\r\n 51\r\n270.0\r\n 73\r\n1\r\n"
        " 72\r\n2\r\n 10\r\n0.0\r\n 20\r\n10.0\r\n 40\r\n2.5\r\n 50\r\n0.0\r\n 51\r\n90.0\r\n 73\r\n0\r\n"
        " 97\r\n0\r\n"
        " 92\r\n2\r\n 72\r\n1\r\n 73\r\n1\r\n 93\r\n2\r\n 10\r\n1.0\r\n 20\r\n1.0\r\n 42\r\n1.0\r\n"
        " 10\r\n3.0\r\n 20\r\n1.0\r\n 42\r\n1.0\r\n 97\r\n0\r\n"
        " 75\r\n1\r\n 76\r\n1\r\n 98\r\n1\r\n 10\r\n7.0\r\n 20\r\n7.0\r\n"
        "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    DxfResult result;
    const std::unique_ptr<Drawing> d = readDxf(hatch, &result);
    ASSERT_TRUE(d) << result.message.toStdString();
    ASSERT_EQ(d->modelSpace().count(), 1);
    const auto& h = d->modelSpace().at(0).data<HatchData>();
    // Group 30 comes once, before the loops. The later pairs of 10 and 20, for edges and for the
    // seed point, must not disturb it.
    EXPECT_EQ(h.elevation, 5.0);
    EXPECT_EQ(h.style, 1);
    // The seed point (7, 7) follows the last loop and must become neither a loop nor a vertex of
    // one.
    ASSERT_EQ(h.loops.size(), 2u);
    const auto& edges = h.loops[0].vertices;
    // The line's start, the half circle's start with a bulge of 1, 9 points of the elliptic
    // quarter (10 degrees each), the clockwise arc's start with a negative bulge.
    ASSERT_EQ(edges.size(), 1u + 1u + 9u + 1u);
    EXPECT_EQ(edges[0].point, (Point3{0, 0, 0}));
    EXPECT_EQ(edges[0].bulge, 0.0);
    // The centre is (10, 5) with radius 5, and 270 degrees points straight down, which gives (10,
    // 0). The sweep to 90 degrees is 180, and the bulge is tan(180°/4) = 1.
    EXPECT_NEAR(edges[1].point.x, 10.0, 1e-12);
    EXPECT_NEAR(edges[1].point.y, 0.0, 1e-12);
    EXPECT_NEAR(edges[1].bulge, 1.0, 1e-12);
    EXPECT_NEAR(edges[2].point.x, 10.0, 1e-12) << "the ellipse starts below its centre";
    EXPECT_NEAR(edges[2].point.y, 10.0, 1e-12);
    // The major axis is (0, 5) and the ratio 0.5, so the minor axis is (-2.5, 0). Points run from
    // 180 degrees in steps of 10, so index 10 is at 260 degrees: x = 10 + 2.5 sin 80°, y = 15 - 5
    // cos 80°. The end at 270 is not stored.
    EXPECT_NEAR(edges[10].point.x, 10.0 + 2.5 * std::sin(80.0 * M_PI / 180), 1e-9);
    EXPECT_NEAR(edges[10].point.y, 15.0 - 5.0 * std::cos(80.0 * M_PI / 180), 1e-9);
    // Clockwise with the file's mirrored angles 0 and 90: from (2.5, 10) round to (0, 7.5).
    EXPECT_NEAR(edges[11].point.x, 2.5, 1e-12);
    EXPECT_NEAR(edges[11].point.y, 10.0, 1e-12);
    // The sweep is 90 degrees, so the size is tan(22.5°), about 0.414; the minus sign marks the
    // clockwise direction.
    EXPECT_NEAR(edges[11].bulge, -std::tan(M_PI / 8), 1e-12);
    const auto& polyline = h.loops[1].vertices;
    ASSERT_EQ(polyline.size(), 2u);
    EXPECT_EQ(polyline[1].point, (Point3{3, 1, 0}));
    EXPECT_EQ(polyline[1].bulge, 1.0);
}

// An XCLIP boundary is kept as AutoCAD keeps it: a spatial filter in the reference's extension
// dictionary, a rectangle by two corners, any other boundary by its vertices; ezdxf reads it,
// and the drawing opened again has the same boundary, shown or not.
TEST(DxfFile, AClipBoundaryIsKeptAsTheReferencesSpatialFilter)
{
    // The first part of the test lets ezdxf read the filters, the second opens the same file with
    // the program's own reader.
    QTemporaryDir dir;
    Drawing drawing;
    // The base point away from the origin, with the scale of 2 and the differing positions below,
    // makes a boundary moved into other coordinates visible: it must come back in the block's own.
    drawing.addBlock(QStringLiteral("PODKLAD"), {10, 0, 0});
    drawing.add(Entity::line({0, 0, 0}, {100, 100, 0}), QStringLiteral("PODKLAD"));
    // The first boundary is an upright rectangle, kept in the file as (10, 20) and (60, 70), so
    // reading has to rebuild four corners in this order. The second has five vertices and is kept
    // in full.
    const std::vector<std::vector<Point3>> boundaries{
        {{10, 20, 0}, {60, 20, 0}, {60, 70, 0}, {10, 70, 0}},
        {{0, 0, 0}, {50, 0, 0}, {60, 30, 0}, {20, 40, 0}, {0, 20, 0}},
    };
    std::vector<Handle> inserts;
    for (size_t i = 0; i < boundaries.size(); ++i) {
        Entity insert = Entity::insert(QStringLiteral("PODKLAD"), {100.0 * double(i), 5, 0}, 2.0);
        insert.data<InsertData>().clip = boundaries[i];
        insert.data<InsertData>().clipOn = i == 0;
        inserts.push_back(drawing.add(insert));
    }
    drawing.add(Entity::insert(QStringLiteral("PODKLAD"), {0, 0, 0}));
    const QString path = dir.filePath(QStringLiteral("przyciete.dxf"));
    ASSERT_TRUE(saveDxf(drawing, path).ok);

    // There is no skip here, because the round trip below needs no Python and should run on every
    // machine.
    if (!pythonWithEzdxf().isEmpty()) {
        QString output;
        EXPECT_EQ(runOracle(QStringLiteral("cadhost/ezdxf_audit.py"), {path}, &output), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("clip: PODKLAD 10,20 60,70 shown")) << output.toStdString();
        EXPECT_TRUE(output.contains("clip: PODKLAD 0,0 50,0 60,30 20,40 0,20 hidden")) << output.toStdString();
        EXPECT_EQ(output.count("clip:"), 2) << "the reference without a boundary has none";
    }
    DxfResult result;
    const std::unique_ptr<Drawing> opened = openDxf(path, &result);
    ASSERT_TRUE(opened) << result.message.toStdString();
    for (size_t i = 0; i < inserts.size(); ++i) {
        // Opening keeps handles, so each reference is found by the one it got when it was added.
        const Entity* insert = opened->entity(inserts[i]);
        ASSERT_NE(insert, nullptr);
        const InsertData& data = insert->data<InsertData>();
        EXPECT_EQ(data.clipOn, i == 0);
        ASSERT_EQ(data.clip.size(), boundaries[i].size());
        for (size_t v = 0; v < data.clip.size(); ++v) {
            EXPECT_DOUBLE_EQ(data.clip[v].x, boundaries[i][v].x);
            EXPECT_DOUBLE_EQ(data.clip[v].y, boundaries[i][v].y);
        }
    }
    // The reference without a boundary was added last, so it is the newest entity after opening
    // too.
    EXPECT_TRUE(opened->newest()->data<InsertData>().clip.empty());
}
