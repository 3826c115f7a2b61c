/*
 * Lets a script ask the person for points and entities in the middle of a call, and does simple
 * point arithmetic. Input methods reach the host's UserInput through the weakly held document,
 * wait for an answer and pass it to expect(), which turns the wrong kind into an error; the
 * answer's fields are read only after that.
 */
#include "cadhost/acad/acadutility.h"

#include "cadhost/acad/acaddocument.h"
#include "cadhost/acad/acadvalues.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/input/userinput.h"

#include <cmath>

namespace cadhost {

using platform::AutoArgs;
using platform::AutoValue;

namespace {

// The wanted kind of answer, or the error the automation model raises for another one.
void expect(const InputAnswer& answer, InputStatus wanted)
{
    if (answer.status == wanted) {
        return;
    }
    // The raise functions throw, so the cases do not run into each other.
    switch (answer.status) {
    case InputStatus::Cancel: raiseFailed(QStringLiteral("Wprowadzanie anulowane"));
    case InputStatus::Enter: raiseFailed(QStringLiteral("Puste wejście"));
    case InputStatus::Text: raiseFailed(QStringLiteral("Wprowadzono słowo kluczowe"));
    default: raiseFailed(QStringLiteral("Nieprawidłowe wejście"));
    }
}

// A missing or empty prompt becomes a null string, so scripts may leave it out.
QString promptOf(const AutoArgs& a, size_t index)
{
    const AutoValue p = optionalArgument(a, index, AutoValue());
    return p.isEmpty() ? QString() : p.toText();
}

} // namespace

AcadUtility::AcadUtility(std::shared_ptr<AcadDocument> document)
    : AutoObject(QStringLiteral("Utility"))
    , m_document(document)
{
    auto input = [this]() -> UserInput& { return lockDocument(m_document)->host().userInput(); };
    addMethod(QStringLiteral("Prompt"), [input](AutoArgs& a) {
        input().message(argument(a, 0).toText());
        return AutoValue();
    });
    addMethod(QStringLiteral("GetPoint"), [input](AutoArgs& a) {
        const AutoValue base = optionalArgument(a, 0, AutoValue());
        std::optional<Point3> from;
        // The base point is optional: without it from stays unset, whereas GetCorner requires its
        // first point.
        if (!base.isEmpty()) {
            from = pointOf(base);
        }
        const InputAnswer answer = input().getPoint(promptOf(a, 1), from);
        expect(answer, InputStatus::Point);
        return pointValue(answer.point);
    });
    addMethod(QStringLiteral("GetCorner"), [input](AutoArgs& a) {
        const InputAnswer answer = input().getCorner(promptOf(a, 1), pointOf(argument(a, 0)));
        expect(answer, InputStatus::Point);
        return pointValue(answer.point);
    });
    addMethod(QStringLiteral("GetEntity"), [this, input](AutoArgs& a) {
        const auto doc = lockDocument(m_document);
        const InputAnswer answer = input().getEntity(promptOf(a, 2), doc->drawing());
        expect(answer, InputStatus::Entity);
        if (!answer.entity) {
            raiseFailed(QStringLiteral("Nie wskazano obiektu"));
        }
        // The results go back through the script's first two arguments, which is why the prompt is
        // third. They are set after both checks, so a failed pick leaves the script's variables
        // alone.
        setArgument(a, 0, doc->entityObject(answer.entity));
        setArgument(a, 1, pointValue(answer.point));
        return AutoValue();
    });
    // One coordinate system: world and user coordinates are the same.
    addMethod(QStringLiteral("TranslateCoordinates"),
              [](AutoArgs& a) { return pointValue(pointOf(argument(a, 0))); });
    // The angle is in radians and z is kept: from (1, 2, 5) with angle 0 and distance 3 the result
    // is (4, 2, 5).
    addMethod(QStringLiteral("PolarPoint"), [](AutoArgs& a) {
        const Point3 p = pointOf(argument(a, 0));
        const double angle = argument(a, 1).toDouble();
        const double distance = argument(a, 2).toDouble();
        return pointValue(p + Point3{distance * std::cos(angle), distance * std::sin(angle), 0.0});
    });
}

} // namespace cadhost
