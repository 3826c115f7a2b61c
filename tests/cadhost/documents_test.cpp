/*
 * Follows a list of open drawings through adding, saving, opening and closing, and checks after
 * the steps which drawing is active and how many remain. The same file is used throughout: it is
 * saved first, opened while still open, and opened again after its drawing was closed.
 */
#include "cadhost/documents.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace cadhost;

TEST(Documents, OpenDrawingsWithOneActive)
{
    QTemporaryDir dir;
    Documents documents;
    QSignalSpy activated(&documents, &Documents::activeChanged);
    Drawing* first = documents.add();
    Drawing* second = documents.add();
    EXPECT_EQ(first->name(), "Rysunek1.dwg"); // as the Polish AutoCAD names them
    EXPECT_EQ(second->name(), "Rysunek2.dwg");
    EXPECT_EQ(documents.active(), second);
    // Adding makes the new drawing active, so two additions give two signals.
    EXPECT_EQ(activated.count(), 2);
    EXPECT_FALSE(documents.save(second).ok) << "a drawing without a file is saved with a name";

    second->add(Entity::circle({1, 1, 0}, 1));
    const QString path = dir.filePath(QStringLiteral("plan.dxf"));
    ASSERT_TRUE(documents.saveAs(second, path).ok);
    EXPECT_EQ(second->name(), "plan.dxf");
    EXPECT_FALSE(second->isModified());

    // Moves the active mark away first, so that opening the path has something to change.
    documents.setActive(first);
    EXPECT_EQ(documents.open(path), second) << "an open file is only made active";
    EXPECT_EQ(documents.count(), 2);
    EXPECT_EQ(documents.active(), second);

    DxfResult missing;
    EXPECT_EQ(documents.open(dir.filePath(QStringLiteral("brak.dxf")), &missing), nullptr);
    EXPECT_FALSE(missing.message.isEmpty());
    EXPECT_EQ(documents.active(), second) << "a failed open leaves the active drawing";

    EXPECT_TRUE(documents.close(second));
    EXPECT_EQ(documents.active(), first);
    // The untitled start-up drawing, unchanged but for a setting, goes when a file is opened.
    first->setVariable(QStringLiteral("CLAYER"), GroupValue(QStringLiteral("0")));
    // The untitled drawing leaves the list in this call, which is why the count below is 1 and
    // closing first answers false.
    Drawing* reopened = documents.open(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->modelSpace().count(), 1);
    EXPECT_EQ(documents.count(), 1);
    EXPECT_FALSE(documents.close(first)) << "already closed";
    EXPECT_TRUE(documents.close(reopened));
    EXPECT_EQ(documents.active(), nullptr);

    // One the person drew in stays.
    Documents others;
    Drawing* drawn = others.add();
    // The added circle marks this drawing as worked in; opening a file now adds a second drawing
    // and does not replace it.
    drawn->add(Entity::circle({1, 1, 0}, 1));
    ASSERT_NE(others.open(path), nullptr);
    EXPECT_EQ(others.count(), 2);
}
