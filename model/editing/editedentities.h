#pragma once

#include "platform/autovalue.h"

#include <optional>
#include <vector>

class EntityMatrix;
class QString;

// What the editing operations share on the CAD's automation objects, on the caller's link.

// The members of an automation array, or of a collection with Count and Item (from
// vkIndexBase). Raises AutomationError when the collection cannot be read.
std::vector<platform::AutoValue> AutomationMembers(const platform::AutoValue& list);

// The element filter of the scale and rotate operations: 0 any, 1 texts (kind code 33), 2 block
// references (6), 3 either. Kinds above 3 take every entity, as no test is made for them.
bool PassesKindFilter(int kind, int entityKindCode);

// The point an entity is scaled and turned about: its InsertionPoint, Center, Coordinate or
// Centroid, the first it has. Nothing for an entity without any of them.
std::optional<platform::AutoValue> EntityOrigin(const platform::AutoValue& entity);

// An AutoCAD-family text placed by an alignment other than left on the baseline moves its
// insertion point to its alignment point when it is updated: it is updated and moved back to
// the alignment point it had, so that it stays in place before it is scaled or turned. Not on
// progeCAD, whose texts keep their place. Automation errors are the caller's.
void KeepAlignedTextInPlace(const platform::AutoValue& entity);

// Scales or turns an entity about its own origin: by the CAD's own `method` (ScaleEntity or
// Rotate) with `amount`, or, where the CAD refuses that, by `matrix` moved so that the origin
// stays; then updates it. An aligned text is kept in place first when `keepAlignedText`.
// Nothing for an entity without an origin. Automation errors are the caller's.
void TransformAboutOrigin(const platform::AutoValue& entity, bool keepAlignedText, const QString& method,
                          double amount, EntityMatrix& matrix);

// MicroStation's selected elements of the active model (CONNECT and V8 over automation).
std::vector<platform::AutoValue> UstnSelectedElements();

// AutoCAD-family entity kind codes (vkGetEntityTypeCode) the filters test.
inline constexpr int kAcadBlockReferenceCode = 6;
inline constexpr int kAcadTextCode = 33;

// MicroStation element types the operations test.
inline constexpr int kUstnCellHeader = 2;
inline constexpr int kUstnTextNode = 7;
inline constexpr int kUstnText = 17;
