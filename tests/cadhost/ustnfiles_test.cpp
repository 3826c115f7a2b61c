/*
 * Follows design files through creating, switching, referencing and reopening, using key-ins and
 * automation calls on the same host. Files are made in the sandbox, so each test builds what it
 * opens. The recurring rule is that an element object is bound to its open file: after a switch or
 * a close the old object raises an error, and the element has to be fetched again.
 */
#include "tests/cadhost/ustnfixture.h"

#include <QFileInfo>

using platform::AutoArray;
using platform::AutomationError;
using platform::AutoValue;

TEST_F(UstnTest, DesignFilesKeepElementsIdsAndTheirData)
{
    const QString plan = sandbox.root() + "/plan.dgn";
    const QString other =
        writeDesignFile(sandbox.root() + "/inny.dgn", cadhost::Entity::line({0, 0, 0}, {1, 1, 0}));
    host->newDesignFile(plan);
    EXPECT_TRUE(QFileInfo::exists(plan)) << "a named design file is written at once";
    EXPECT_EQ(app.get("ActiveDesignFile").get("FullName").toText(), plan);

    // One key-in carries several commands separated by semicolons. The level and colour become
    // active before the line is placed, so the line takes them, and nocommand ends the placing
    // tool.
    keyin("level create Woda;lv=Woda;co=5;place line;xy=0,0;xy=10,0;nocommand");
    AutoValue line = newest();
    // The ID is the one thing that can be carried over the switch of files; the element object
    // itself cannot.
    const qint64 id = line.get("ID").toInt64();
    line.call("SetXData", {"OVRA", AutoArray{AutoArray{1000, "kod=W"}}});
    // Rewrite follows SetXData so that the data belongs to the stored element, which is read back
    // by ID after reopening.
    line.call("Rewrite");

    // No save is called before this key-in, so the checks after reopening prove that the switch
    // itself stores the work.
    keyin("rd=" + other); // leaving a design file keeps what was done in it
    EXPECT_EQ(app.get("ActiveDesignFile").get("FullName").toText(), other);
    EXPECT_THROW(line.get("Color"), AutomationError) << "its file is closed";

    app.call("OpenDesignFile", {plan});
    line = model().call("GetElementByID", {id});
    EXPECT_EQ(read(line, "Level.Name").toText(), "Woda");
    EXPECT_EQ(line.get("Color").toInt(), 5);
    EXPECT_EQ(line.call("GetXData", {"OVRA"}).toArray().at(0).get("Value").toText(), "kod=W");
    EXPECT_EQ(read(settings(), "Level.Name").toText(), "Woda") << "the active level is the file's";

    // The failed open must leave the current file in place, so a missing file has to be noticed
    // before the current one is closed for good.
    EXPECT_THROW(app.call("OpenDesignFile", {sandbox.root() + "/brak.dgn"}), AutomationError);
    EXPECT_EQ(app.get("ActiveDesignFile").get("FullName").toText(), plan)
        << "a file that cannot be opened changes nothing";
}

TEST_F(UstnTest, XdKeepsTheViewAndRdTakesTheFiles)
{
    const QString other =
        writeDesignFile(sandbox.root() + "/inny.dgn", cadhost::Entity::line({0, 0, 0}, {1, 1, 0}));
    // Two data points frame the new view and reset leaves the tool. This gives a view unlike that
    // of the file opened next, so keeping it can be told from loading the file's own.
    keyin("WINDOW AREA EXTENDED;xy=100,100;xy=200,150;reset");
    EXPECT_TRUE(host->activeTool().isDefault());
    const cadhost::View view = host->drawing().view();
    keyin("xd=" + other);
    EXPECT_EQ(host->drawing().fullName(), other);
    // The file's drawing has replaced the old one, so an equal centre and height mean the view was
    // carried over.
    EXPECT_EQ(host->drawing().view().centre, view.centre);
    EXPECT_DOUBLE_EQ(host->drawing().view().height, view.height);
}

TEST_F(UstnTest, ReferencesAreAttachedLocatedAndKept)
{
    const QString plan = sandbox.root() + "/plan.dgn";
    const QString reference = writeDesignFile(sandbox.root() + "/ewidencja.dgn",
                                              cadhost::Entity::text("dz. 12", {50, 50, 0}, 2.0));
    host->newDesignFile(plan);
    // The path is quoted, the logical name follows the comma and the remaining fields are left
    // empty.
    keyin("RF=\"" + reference + "\",ewid,,,,,");
    const AutoValue attachments = model().get("Attachments");
    ASSERT_EQ(attachments.get("Count").toInt(), 1);
    // Attachments are counted from 1.
    const AutoValue attachment = attachments.call("Item", {1});
    EXPECT_TRUE(attachment.get("IsAttachment").toBool());
    EXPECT_EQ(attachment.get("AttachName").toText(), "ewid");
    EXPECT_EQ(read(attachment, "DesignFile.FullName").toText(), reference);

    // A data point on the reference's text selects it there.
    queue().call("SendDataPoint", {point(50.5, 50.5), 1});
    const AutoValue selected = attachment.call("GetSelectedElements");
    ASSERT_TRUE(selected.call("MoveNext").toBool());
    const AutoValue text = selected.get("Current");
    EXPECT_TRUE(read(text, "ModelReference.IsAttachment").toBool());
    // The model reference travels as a plain number. Turning it back into a model and finding the
    // same text by ID shows that the number leads to the reference and not to the active model.
    const qint64 refValue = read(text, "ModelReference.MdlModelRefP").toInt64();
    const AutoValue again = app.call("MdlGetModelReferenceFromModelRefP", {refValue})
                                .call("GetElementByID", {text.get("ID")});
    EXPECT_EQ(again.get("Text").toText(), "dz. 12");
    EXPECT_THROW(attachment.call("RemoveElement", {text}), AutomationError) << "read only";
    // The active model clears the selection even though the text belongs to the attachment.
    model().call("UnselectElement", {text});
    EXPECT_FALSE(model().get("AnyElementsSelected").toBool());

    host->saveDesignFile();
    app.call("OpenDesignFile",
             {writeDesignFile(sandbox.root() + "/pusty.dgn", cadhost::Entity::point({0, 0, 0}))});
    // The attachment belongs to plan.dgn, so a different file must show none before plan.dgn is
    // opened again.
    EXPECT_EQ(model().get("Attachments").get("Count").toInt(), 0);
    app.call("OpenDesignFile", {plan});
    ASSERT_EQ(model().get("Attachments").get("Count").toInt(), 1) << "kept with the file";
    EXPECT_EQ(read(model().get("Attachments").call("Item", {1}), "DesignFile.FullName").toText(),
              reference);
}

// A file opened for the program does not replace the active design file, so its elements can be
// copied into the active model while both are open.
TEST_F(UstnTest, FilesOpenedForTheProgramStandBeside)
{
    const QString source =
        writeDesignFile(sandbox.root() + "/zrodlo.dxf", cadhost::Entity::circle({3, 3, 0}, 2.0));
    const AutoValue file = app.call("OpenDesignFileForProgram", {source, true});
    const AutoValue elements = file.get("DefaultModelReference").call("Scan");
    ASSERT_TRUE(elements.call("MoveNext").toBool());
    const AutoValue copy =
        model().call("CopyElement", {elements.get("Current"),
                                     app.call("CreateObject", {"MicroStationDGN.CopyContext"})});
    EXPECT_EQ(copy.get("Type").toInt(), 15);
    // The copy is the active model's one element, so nothing else of the source file came along.
    EXPECT_EQ(elementCount(), 1);
    file.call("Close");
    // Closing the source cuts off its elements but not the copy, which lives in the active model.
    EXPECT_THROW(elements.get("Current").get("Type"), AutomationError);
    EXPECT_EQ(newest().get("Type").toInt(), 15) << "the copy stays";
}
