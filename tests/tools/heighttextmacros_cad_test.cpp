// The two BASIC macros of the height texts, run by the embedded MicroStation V8 and V7: the
// first reads the text elements of the selection, else of the fence, into the read file; the
// second sets the strings and heights the update file gives under one undo mark, counts what it
// could not change, and ends at the end of a file cut short instead of waiting for its "-1".

#include "tests/tools/toolcadfixture.h"

#include "cadbridge/commands/answerlines.h"
#include "cadbridge/commands/macros.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/ustn/filepositions.h"
#include "common/files.h"
#include "tools/heights/heighttextfiles.h"

#include <QFile>

namespace {

class HeightTextMacros : public ToolCadTest
{
protected:
    void SetUp() override
    {
        ToolCadTest::SetUp();
        // The macros' status lines.
        expectedMessages << "Czytanie zaznaczonych elementów..." << "Czytanie zawartości ogrodzenia..."
                         << "Trwa analiza elementów" << "Aktualizuję rzędne..." << "Zakończono";
    }
    cadhost::Handle addText(const QString& text, cadhost::Point3 at)
    {
        cadhost::Entity e = cadhost::Entity::text(text, at, 1.0);
        ustn->applyActiveSettings(e);
        return ustn->addElement(std::move(e));
    }
    qint64 positionOf(cadhost::Handle h) const
    {
        return cadhost::ustn::FilePositions::of(drawing()).positionOf(h);
    }
    std::vector<HeightTextElement> read()
    {
        const QString file = sandbox.root() + QStringLiteral("/odczyt.txt");
        QFile::remove(file);
        vkRunMacroLines(HeightTextReadMacro(file));
        const std::optional<QStringList> lines = vkReadAnswerLines(file);
        return lines ? ParseHeightTextReadFile(*lines) : std::vector<HeightTextElement>{};
    }
    const cadhost::TextData& text(cadhost::Handle h) const
    {
        const cadhost::Entity* e = drawing().entity(h);
        EXPECT_NE(e, nullptr);
        return *e->textData();
    }
};

TEST_P(HeightTextMacros, TheTextsOfTheSelectionElseOfTheFenceAreRead)
{
    const cadhost::Handle first = addText("123,45", {6500010.25, 5700020.5, 7.5});
    const cadhost::Handle line = addLine({{0, 0, 0}, {10, 0, 0}});
    const cadhost::Handle second = addText("ulica", {40, 40, 0});
    for (const cadhost::Handle h : {first, line, second})
        ustn->select({ustn->activeModel(), h});
    const std::vector<HeightTextElement> selected = read();
    ASSERT_EQ(selected.size(), 2u) << "the line is no text";
    EXPECT_EQ(selected[0].filePosition, positionOf(first));
    EXPECT_DOUBLE_EQ(selected[0].x, 6500010.25);
    EXPECT_DOUBLE_EQ(selected[0].y, 5700020.5);
    EXPECT_DOUBLE_EQ(selected[0].z, 7.5);
    EXPECT_EQ(selected[0].text, "123,45");
    EXPECT_EQ(selected[1].text, "ulica");

    ustn->clearSelection();
    ustn->setFence(std::nullopt);
    EXPECT_TRUE(read().empty()) << "neither a selection nor a fence";
    EXPECT_EQ(ustn->promptText(), "Proszę czekać");
    cadhost::BoundingBox fence;
    fence.add({30, 30, 0});
    fence.add({60, 60, 0});
    ustn->setFence(fence);
    const std::vector<HeightTextElement> fenced = read();
    ASSERT_EQ(fenced.size(), 1u);
    EXPECT_EQ(fenced[0].filePosition, positionOf(second));
}

TEST_P(HeightTextMacros, TheUpdateCountsWhatItCouldNotChangeAndOneUndoTakesItBack)
{
    const cadhost::Handle height = addText("123,45", {10, 20, 10});
    const cadhost::Handle line = addLine({{0, 0, 0}, {10, 0, 0}});
    const cadhost::Handle other = addText("99,5", {30, 20, 10});
    const QString update = sandbox.root() + QStringLiteral("/zmiany.txt");
    const QString answer = sandbox.root() + QStringLiteral("/wynik.txt");
    const std::vector<HeightTextChange> changes{
        {positionOf(height), "123,95", 113.95}, {positionOf(line), "1,0", 0}, {positionOf(other), "100,0", 90.5}};
    // Cut short after its last record: no "-1" to end the loop.
    QString file = HeightTextUpdateFile(changes, true);
    file.chop(QStringLiteral("-1\r\n").size());
    ASSERT_TRUE(SaveTextToFile(file, update));
    vkRunMacroLines(HeightTextUpdateMacro(update, answer, true));
    ASSERT_FALSE(ustn->macros().empty());
    EXPECT_TRUE(ustn->macros().back().ran) << ustn->macros().back().error.toStdString();
    EXPECT_EQ(vkReadAnswerLines(answer).value_or(QStringList()), (QStringList{" 2", " 1"}))
        << "two texts changed, the line refused";
    EXPECT_EQ(text(height).text, "123,95");
    EXPECT_DOUBLE_EQ(text(height).position.z, 123.95);
    EXPECT_DOUBLE_EQ(text(height).position.x, 10.0) << "moved up only";
    EXPECT_EQ(text(other).text, "100,0");

    ustn->keyin(QStringLiteral("undo mark"));
    EXPECT_EQ(text(height).text, "123,45");
    EXPECT_DOUBLE_EQ(text(height).position.z, 10.0);
    EXPECT_EQ(text(other).text, "99,5");
}

INSTANTIATE_TEST_SUITE_P(Cads, HeightTextMacros, ::testing::Values(ToolCad::V8, ToolCad::V7), ToolCadName);

} // namespace

// A read file's record counts only with a file position that is a whole number of the file's
// range and three finite coordinates; a number beyond that range is refused before it is made
// a whole number (undefined there).
TEST(HeightTextReadFile, OnlyRecordsOfAWholePositionAndFiniteCoordinatesCount)
{
    const struct {
        const char* position;
        const char* coordinates;
        bool kept;
    } cases[] = {
        {" 7", " 1.5 2 0", true},       {"1e20", "1 2 0", false}, {"-1", "1 2 0", false},
        {"2.5", "1 2 0", false},        {"2147483648", "1 2 0", false},
        {"2147483647", "1 2 0", true},  {"8", "1 2", false},      {"9", "1 nan 0", false},
    };
    for (const auto& c : cases) {
        const auto read = ParseHeightTextReadFile({c.position, c.coordinates, "123,45"});
        EXPECT_EQ(read.size(), c.kept ? 1u : 0u) << c.position << " / " << c.coordinates;
    }
}
