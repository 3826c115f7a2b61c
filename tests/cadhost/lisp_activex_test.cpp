/*
 * Runs LISP code that uses the ActiveX functions against a small object model built on the test's
 * own drawing. The host is given a FakeApplication, from which LISP reaches the document, its
 * model space and the block references. These objects keep no copies of entities: they look them
 * up in the Drawing by handle or index, so a change made through LISP can be checked directly on
 * the drawing.
 */
#include "lisptesthost.h"

#include "platform/autoobject.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace cadhost;
using platform::AutoArgs;
using platform::AutoValue;

namespace {

// Just enough of an object model: the application, its document and block references whose
// Rotation is the drawing's.
class FakeReference : public platform::AutoObject
{
public:
    // The accessors capture the drawing by reference and the handle by value, so the Drawing must
    // outlive this object. The entity is looked up afresh on each call, and no pointer to it is
    // held between calls.
    FakeReference(Drawing& d, Handle h)
        : AutoObject(QStringLiteral("BlockReference"))
    {
        addProperty("Handle", [h] { return AutoValue(handleText(h)); });
        addProperty(
            "Rotation", [&d, h] { return AutoValue(d.entity(h)->data<InsertData>().rotation); },
            [&d, h](const AutoValue& v) {
                // Writes go through modify, the same way as any other change to a stored entity.
                d.modify(h, [&](Entity& e) { e.data<InsertData>().rotation = v.toDouble(); });
            });
        addProperty("InsertionPoint", [&d, h] {
            const Point3 p = d.entity(h)->data<InsertData>().position;
            return AutoValue::point(p.x, p.y, p.z);
        });
        addProperty("HasAttributes", [] { return AutoValue(false); });
        addMethod("Move", [&d, h](AutoArgs& a) {
            // Shifts by the difference of the two points in x and y and leaves z alone. From
            // (0,0,0) to (10,0,0), a reference at (1,2,0) goes to (11,2,0).
            const platform::Point3 from = platform::argument(a, 0).toPoint();
            const platform::Point3 to = platform::argument(a, 1).toPoint();
            d.modify(h, [&](Entity& e) {
                e.data<InsertData>().position =
                    e.data<InsertData>().position + Point3{to[0] - from[0], to[1] - from[1], 0};
            });
            return AutoValue();
        });
    }
};

// A live view of model space: both the count and the items are read from the drawing at the time
// of the call, so entities added later are seen.
class FakeModelSpace : public platform::AutoCollection
{
public:
    explicit FakeModelSpace(Drawing& d)
        : AutoCollection(QStringLiteral("ModelSpace"), 0)
        , m_drawing(d)
    {
    }
    int count() const override { return m_drawing.modelSpace().count(); }

protected:
    AutoValue itemAt(int index) const override
    {
        // Builds a new wrapper each time; two wrappers for one entity are tied together only by
        // its handle.
        return AutoValue(
            std::make_shared<FakeReference>(m_drawing, m_drawing.modelSpace().at(index).handle));
    }

private:
    Drawing& m_drawing;
};

// Gives access to references by handle and to model space. A text that is no handle, or a handle
// the drawing does not know, ends in an AutomationError instead of an empty value.
class FakeDocument : public platform::AutoObject
{
public:
    explicit FakeDocument(Drawing& d)
        : AutoObject(QStringLiteral("Document"))
    {
        addMethod("HandleToObject", [&d](AutoArgs& a) {
            // The optional has to be tested before it is dereferenced for the lookup.
            const auto h = parseHandle(platform::argument(a, 0).toText());
            if (!h || !d.entity(*h)) {
                throw platform::AutomationError(platform::AutomationError::Kind::Failed,
                                                QStringLiteral("Nieznany uchwyt"));
            }
            return AutoValue(std::make_shared<FakeReference>(d, *h));
        });
        addProperty("ModelSpace", [&d] { return AutoValue(std::make_shared<FakeModelSpace>(d)); });
    }
};

// The root that the host hands to LISP; each read of ActiveDocument makes a new FakeDocument over
// the same drawing.
class FakeApplication : public platform::AutoObject
{
public:
    explicit FakeApplication(Drawing& d)
        : AutoObject(QStringLiteral("Application"))
    {
        addProperty("ActiveDocument",
                    [&d] { return AutoValue(std::make_shared<FakeDocument>(d)); });
        addProperty("LocaleId", [] { return AutoValue(1045); });
    }
};

} // namespace

// The conversion program has to add its rotation to the one each reference already has, not
// replace it.
TEST(LispActiveX, ConversionTurnsTheSelectedReferences)
{
    LispFixture f;
    f.host.applicationObject = std::make_shared<FakeApplication>(f.drawing);
    f.drawing.addBlock("DRZEWO");
    const Handle a = f.drawing.add(Entity::insert("DRZEWO", {0, 0, 0}, 1.0, 0.5));
    const Handle b = f.drawing.add(Entity::insert("DRZEWO", {5, 0, 0}, 1.0, 1.0));
    // The selection stays in the variable ss of this LISP session, so it must be made before the
    // program is evaluated.
    f.run("(setq ss (ssget \"_X\" '((0 . \"INSERT\"))))");
    ASSERT_TRUE(f.lisp
                    .evaluate(lispFixture("convertfinalsymbol.lsp", {{"rotation", "5.783185"},
                                                                     {"layer", "DRZEWA"},
                                                                     {"linetype", "CONTINUOUS"},
                                                                     {"color", "3"},
                                                                     {"weight", "0.25"}}))
                    .ok);
    EXPECT_NEAR(f.drawing.entity(a)->data<InsertData>().rotation, 0.5 + 5.783185, 1e-9);
    // 1.0 + 5.783185 = 6.783185 is more than a full turn and is expected as it is, not reduced
    // below 2 pi.
    EXPECT_NEAR(f.drawing.entity(b)->data<InsertData>().rotation, 1.0 + 5.783185, 1e-9);
    // One command is expected for the two references together.
    ASSERT_EQ(f.host.commandTexts().size(), 1);
    EXPECT_TRUE(f.host.commandTexts()[0].startsWith("_.change|<"));
}

TEST(LispActiveX, VlaFunctionsNeedVlLoadComAndReachTheObjectModel)
{
    LispFixture f;
    f.host.applicationObject = std::make_shared<FakeApplication>(f.drawing);
    f.drawing.addBlock("B");
    const Handle h = f.drawing.add(Entity::insert("B", {1, 2, 0}));
    // Must run before vl-load-com: until then the vla functions are undefined.
    EXPECT_EQ(f.run("(vla-get-rotation nil)"), "error: brak definicji funkcji: VLA-GET-ROTATION");
    // run returns the value of the last expression, here the type. The variable o stays defined
    // for all the calls that follow.
    EXPECT_EQ(f.run("(vl-load-com) (setq o (vlax-ename->vla-object (entlast))) (type o)"),
              "VLA-OBJECT");
    EXPECT_EQ(f.run("(vla-get-HasAttributes o)"), ":VLAX-FALSE");
    // vlax-get hands the point over as a plain list, while the vla-get form below returns a
    // variant around a safearray that has to be unpacked first.
    EXPECT_EQ(f.run("(vlax-get o 'InsertionPoint)"), "(1.0 2.0 0.0)");
    EXPECT_EQ(f.run("(vlax-safearray->list (vlax-variant-value (vla-get-InsertionPoint o)))"),
              "(1.0 2.0 0.0)");
    // Only a non-empty result is required here; the move itself is verified on the drawing, where
    // x goes from 1 to 11.
    EXPECT_EQ(f.run("(vla-move o (vlax-3d-point 0 0 0) (vlax-3d-point '(10 0 0)))"
                    "(vlax-get-property o \"insertionpoint\")") != "",
              true);
    EXPECT_EQ(f.drawing.entity(h)->data<InsertData>().position, (Point3{11, 2, 0}));
    EXPECT_EQ(f.run("(vla-put-Rotation o 0.25) (vla-get-rotation o)"), "0.25");
    // The property functions must also work as quoted symbols passed to mapcar.
    EXPECT_EQ(f.run("(mapcar 'vla-get-Rotation (list o))"), "(0.25)");
    EXPECT_EQ(f.run("(equal (vlax-vla-object->ename o) (entlast))"), "T");
    EXPECT_EQ(
        f.run(
            "(list (vlax-property-available-p o 'Rotation) (vlax-method-applicable-p o 'Nosuch))"),
        "(T nil)");
    EXPECT_EQ(f.run("(vla-get-LocaleId (vlax-get-acad-object))"), "1045");
    // Model space holds one reference, turned to 0.25 above, so the sum 0 + 0.25 also shows that
    // the loop ran exactly once.
    EXPECT_EQ(f.run("(setq n 0) (vlax-for e (vla-get-ModelSpace (vla-get-ActiveDocument"
                    " (vlax-get-acad-object))) (setq n (+ n (vla-get-Rotation e)))) n"),
              "0.25");
    // Errors of the object model are LISP errors, which vl-catch-all-apply catches.
    EXPECT_EQ(f.run("(vla-get-Nosuch o)").left(26), "error: błąd automatyzacji:");
    EXPECT_EQ(f.run("(vl-catch-all-error-p (vl-catch-all-apply 'vla-get-Nosuch (list o)))"), "T");
    // Comes last, since o and every check above need the object model. vlax-get-acad-object asks
    // the host at the time of the call, so taking the object away turns it into an error.
    f.host.applicationObject.reset();
    EXPECT_EQ(f.run("(vlax-get-acad-object)"), "error: model obiektów CAD nie jest dostępny");
}
