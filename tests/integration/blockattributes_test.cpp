// Block attributes turned into texts by the AutoLISP program the bridge sends, answered by the
// person in the embedded AutoCAD: what becomes a text and where, what stays in the blocks, the
// report, the settings given back and one undo for the whole run.

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/acad/commandline.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/handle.h"
#include "model/editing/blockattributes.h"
#include "tests/cadbridge/symbologyfixture.h"

#include <functional>

using cadhost::AttributeData;
using cadhost::Entity;
using cadhost::EntityKind;
using cadhost::Handle;
using cadhost::InsertData;
using cadhost::Point3;
using cadhost::TextData;

namespace {

// The settings the program changes and gives back, with values other than the CAD's defaults.
const struct
{
    const char* name;
    cadhost::GroupValue value;
} kSettings[] = {
    {"CLAYER", QString("Opisy")},  {"OSMODE", qint64(33)},       {"BLIPMODE", qint64(1)},
    {"ATTDIA", qint64(1)},         {"REGENMODE", qint64(0)},     {"SNAPBASE", Point3{1, 2, 0}},
    {"SNAPANG", 0.25},             {"CECOLOR", QString("3")},    {"CELTYPE", QString("Continuous")},
    {"FILEDIA", qint64(0)},        {"CELWEIGHT", qint64(25)},
};

struct AttributeRow
{
    const char* tag;
    const char* text;
    Point3 at;
    double height = 2.0;
    double rotation = 0.0;
    bool invisible = false;
    int horizontal = 0; // with vertical 2: middle centre, placed by its alignment point
    int vertical = 0;
};

class BlockAttributes : public SymbologyTest
{
protected:
    void attach(int kind)
    {
        if (kind == CadKind::Icad)
            attachAcad(cadhost::AcadIdentity::zwCad(), CadKind::Icad);
        else
            attachAcad();
        drawing().addLayer({.name = "Opisy"});
        drawing().addLayer({.name = "Numery"});
        drawing().addBlock("ZNAK");
    }
    Handle block(Point3 at, const std::vector<AttributeRow>& rows)
    {
        Entity insert = Entity::insert("ZNAK", at);
        for (const AttributeRow& s : rows) {
            Entity a(EntityKind::Attribute);
            a.layer = "Numery";
            auto& data = a.data<AttributeData>();
            data.tag = s.tag;
            data.flags = s.invisible ? 1 : 0;
            data.text.text = s.text;
            data.text.height = s.height;
            data.text.rotation = s.rotation;
            data.text.horizontal = s.horizontal;
            data.text.vertical = s.vertical;
            // An aligned attribute hangs on its alignment point; its insertion point lies left
            // of it, as the CAD computes it.
            data.text.alignmentPoint = s.at;
            data.text.position = s.horizontal || s.vertical ? s.at - Point3{3, 1, 0} : s.at;
            insert.data<InsertData>().attributes.push_back(a);
        }
        return drawing().add(std::move(insert));
    }
    // Two blocks: one with a visible, an invisible and an empty attribute, one with an attribute
    // aligned middle centre.
    void twoBlocks()
    {
        first = block({10, 10, 0}, {{"NR", "12", {11, 12, 0}, 2.0, 0.5},
                                    {"KOD", "X1", {11, 9, 0}, 1.5, 0.0, true},
                                    {"OPIS", "", {11, 6, 0}}});
        second = block({30, 30, 0}, {{"ULICA", "Lipowa", {31, 33, 0}, 3.0, 1.0, false, 1, 2}});
    }
    void setSettings()
    {
        for (const auto& s : kSettings)
            ASSERT_EQ(drawing().setVariable(s.name, s.value), cadhost::SetVariableResult::Done) << s.name;
        drawing().setVariable("TILEMODE", qint64(0));
        drawing().setHostVariable("WORLDUCS", qint64(0));
        drawing().setHostVariable("UCSORG", Point3{100, 0, 0});
    }
    QStringList settings() const
    {
        QStringList values;
        for (const auto& s : kSettings)
            values << QString("%1=%2").arg(s.name, variableText(s.name));
        return values;
    }
    // Each entity of the model space with what the program may change of it, one line each;
    // a block reference with its attributes.
    QStringList snapshot() const
    {
        QStringList lines;
        const auto& space = drawing().modelSpace();
        for (int i = 0; i < space.count(); ++i) {
            const Entity& e = space.at(i);
            QString line = cadhost::handleText(e.handle) + u' ' + cadhost::dxfTypeName(e.kind());
            if (e.kind() == EntityKind::Insert)
                for (const Entity& a : e.data<InsertData>().attributes)
                    line += u' ' + a.data<AttributeData>().tag + u'=' + textLine(a);
            else if (e.textData())
                line += u' ' + textLine(e);
            lines << line;
        }
        return lines;
    }
    static QString textLine(const Entity& e)
    {
        const TextData& t = *e.textData();
        return QString("%1@%2,%3/%4,%5 h%6 r%7 %8,%9 %10")
            .arg(t.text)
            .arg(t.position.x)
            .arg(t.position.y)
            .arg(t.alignmentPoint.x)
            .arg(t.alignmentPoint.y)
            .arg(t.height)
            .arg(t.rotation)
            .arg(t.horizontal)
            .arg(t.vertical)
            .arg(e.layer.name());
    }
    std::vector<const Entity*> texts() const
    {
        std::vector<const Entity*> found;
        const auto& space = drawing().modelSpace();
        for (int i = 0; i < space.count(); ++i)
            if (space.at(i).kind() == EntityKind::Text)
                found.push_back(&space.at(i));
        return found;
    }
    QStringList tagsOf(Handle insert) const
    {
        QStringList tags;
        for (const Entity& a : drawing().entity(insert)->data<InsertData>().attributes)
            tags << a.data<AttributeData>().tag;
        return tags;
    }
    bool reported(const QString& line) const { return user.messages().contains(line); }

    Handle first = 0;
    Handle second = 0;
};

struct AnswerCase
{
    const char* what;
    int kind;
    std::function<void(cadhost::ScriptedUser&, Handle first)> answer;
    QStringList texts;        // strings of the new texts, in order
    QStringList firstKeeps;   // tags left in the first block
    QStringList secondKeeps;  // tags left in the second
    const char* report;
};

// Each answer of the person, in AutoCAD and in an IntelliCAD: the texts stand where the
// attributes stood (an aligned one by its alignment point) with their height, layer and turn,
// the attributes are gone, the counts are reported, the settings come back, and one undo takes
// the run back exactly.
TEST_F(BlockAttributes, TheAnswersDecideWhatBecomesATextAndOneUndoTakesItBack)
{
    const AnswerCase runs[] = {
        {"all, invisible ones too", CadKind::Acad,
         [](cadhost::ScriptedUser& u, Handle) {
             u.expecting("Wybierz opcję - wSzystkie/[Wybrane]:").type("S");
             u.expecting("Przetwarzać atrybuty niewidoczne?").type("T");
         },
         {"12", "X1", "Lipowa"}, {"OPIS"}, {}, "Przetworzonych 3 atrybutów na teksty, w 2 blokach."},
        {"all in an IntelliCAD, invisible ones refused", CadKind::Icad,
         [](cadhost::ScriptedUser& u, Handle) {
             u.expecting("Wybierz opcję").type("wSzystkie");
             u.expecting("Przetwarzać atrybuty niewidoczne?").type("Nie");
         },
         {"12", "Lipowa"}, {"KOD", "OPIS"}, {}, "Przetworzonych 2 atrybutów na teksty, w 2 blokach."},
        {"the selected block by default, Enter refuses invisible ones", CadKind::Acad,
         [](cadhost::ScriptedUser& u, Handle first) {
             u.expecting("Wybierz opcję").enter();
             u.expecting("Wybierz obiekty").pick(first, {10, 10, 0}).enter();
             u.expecting("Przetwarzać atrybuty niewidoczne?").enter();
         },
         {"12"}, {"KOD", "OPIS"}, {"ULICA"}, "Przetworzonych 1 atrybutów na teksty, w 1 blokach."},
        {"chosen by name, nothing selected", CadKind::Acad,
         [](cadhost::ScriptedUser& u, Handle) {
             u.expecting("Wybierz opcję").type("Wybrane");
             u.expecting("Wybierz obiekty").enter();
         },
         {}, {"NR", "KOD", "OPIS"}, {"ULICA"}, "Przetworzonych 0 atrybutów na teksty, w 0 blokach."},
    };
    for (const AnswerCase& run : runs) {
        SCOPED_TRACE(run.what);
        attach(run.kind);
        twoBlocks();
        setSettings();
        const QStringList before = snapshot();
        const QStringList settingsBefore = settings();
        run.answer(user, first);
        EXPECT_EQ(ExplodeBlockAttributes(), vkDone);
        EXPECT_EQ(user.pending(), 0);
        EXPECT_TRUE(reported(run.report)) << user.messages().join('\n').toStdString();

        QStringList made;
        for (const Entity* t : texts())
            made << t->textData()->text;
        EXPECT_EQ(made, run.texts);
        for (const Entity* t : texts()) {
            const TextData& d = *t->textData();
            SCOPED_TRACE(d.text.toStdString());
            EXPECT_EQ(t->layer.name(), "Numery");
            if (d.text == "12") {
                EXPECT_EQ(d.position, (Point3{11, 12, 0}));
                EXPECT_EQ(d.height, 2.0);
                EXPECT_EQ(d.rotation, 0.5);
                EXPECT_EQ(d.horizontal, 0);
            } else if (d.text == "X1") {
                EXPECT_EQ(d.position, (Point3{11, 9, 0}));
                EXPECT_EQ(d.height, 1.5);
            } else {
                EXPECT_EQ(d.alignmentPoint, (Point3{31, 33, 0})) << "placed by its alignment point";
                EXPECT_EQ(d.height, 3.0);
                EXPECT_EQ(d.rotation, 1.0);
                EXPECT_EQ(d.horizontal, 1);
                EXPECT_EQ(d.vertical, 2);
            }
        }
        EXPECT_EQ(tagsOf(first), run.firstKeeps);
        EXPECT_EQ(tagsOf(second), run.secondKeeps);
        EXPECT_EQ(settings(), settingsBefore);
        EXPECT_EQ(variableText("WORLDUCS"), "1") << "the world system at the end";
        EXPECT_EQ(variableText("TILEMODE"), "1");
        EXPECT_EQ(variableText("CMDECHO"), "0");

        acad->commandLine().type("_.UNDO 1\r");
        EXPECT_EQ(snapshot(), before) << "one undo takes the whole run back";
        EXPECT_EQ(settings(), settingsBefore);
        forgetCad();
    }
}

// Esc at the first question: nothing changes, the settings come back, the handler shows no
// error of its own and the undo group is closed (the next two points are two steps).
TEST_F(BlockAttributes, EscapeAtTheQuestionLeavesTheDrawingAsItWas)
{
    attach(CadKind::Acad);
    twoBlocks();
    setSettings();
    const QStringList before = snapshot();
    const QStringList settingsBefore = settings();
    user.expecting("Wybierz opcję").escape();
    EXPECT_EQ(ExplodeBlockAttributes(), vkDone);
    EXPECT_EQ(user.pending(), 0);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(settings(), settingsBefore);
    for (const QString& line : user.messages())
        EXPECT_FALSE(line.contains("Błąd") || line.contains("błąd")) << line.toStdString();
    EXPECT_FALSE(reported("Przetworzonych 0 atrybutów na teksty, w 0 blokach."));

    acad->commandLine().type("_POINT 50,50\r_POINT 60,60\r_.UNDO 1\r");
    EXPECT_EQ(drawing().modelSpace().count(), before.size() + 1);
}

// A CAD that names itself by #GSTAR has the texts placed through their entity lists.
TEST_F(BlockAttributes, ACadNamedByGstarPlacesTheTextsThroughTheirEntityLists)
{
    attach(CadKind::Acad);
    twoBlocks();
    acad->commandLine().evaluateLisp("(setq #GSTAR T)");
    user.expecting("Wybierz opcję").type("S");
    user.expecting("Przetwarzać atrybuty niewidoczne?").type("N");
    EXPECT_EQ(ExplodeBlockAttributes(), vkDone);
    EXPECT_EQ(user.pending(), 0);
    ASSERT_EQ(texts().size(), 2u);
    EXPECT_EQ(texts()[0]->textData()->position, (Point3{11, 12, 0}));
    EXPECT_EQ(texts()[1]->textData()->alignmentPoint, (Point3{31, 33, 0}));
}

TEST_F(BlockAttributes, OtherKindsAreNotSupportedAndGetNothing)
{
    for (const bool connect : {false, true}) {
        SCOPED_TRACE(connect ? "CONNECT" : "V8");
        attachV8OrConnect(connect);
        EXPECT_EQ(ExplodeBlockAttributes(), vkNotSupported);
        EXPECT_TRUE(seam.transcript().lines().isEmpty()) << seam.transcript().lines().join('\n').toStdString();
        forgetCad();
    }
}

} // namespace
