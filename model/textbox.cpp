/*
 * Estimates a text's box from font size and character count, without measuring glyphs. The
 * justification code gives the first corner, and the other three follow by adding and subtracting
 * the box's up and along vectors. At rotation 0 the corners run bottom left, top left, top right,
 * bottom right.
 */
#include "model/textbox.h"

#include "model/cadmodel.h"

#include <cmath>

namespace {

struct Offset
{
    double up;    // fractions of the up vector taken off the insertion point
    double along; // fractions of the along vector
};

// By justification code: how far below and behind the insertion point the box starts.
bool firstCornerOffset(int alignment, Offset& offset)
{
    // Code 25, for example, starts the box 0.2 of its height below the insertion point: with
    // FontHeight 10 the box is 12 high and starts 2.4 below.
    switch (alignment) {
    case 0: offset = {1, 0}; return true;
    case 2: offset = {1, 1}; return true;
    case 6: offset = {1, 0.5}; return true;
    case 8: offset = {0, 0}; return true;
    case 10: offset = {0, 1}; return true;
    case 14: offset = {0, 0.5}; return true;
    case 24: offset = {0.5, 0}; return true;
    case 25: offset = {0.2, 0}; return true;
    case 26: offset = {0.5, 1}; return true;
    case 27: offset = {0.2, 1}; return true;
    case 30: offset = {0.5, 0.5}; return true;
    case 31: offset = {0.2, 0.5}; return true;
    default: return false;
    }
}

} // namespace

bool GetTextBox(const CmTextEntity& text, std::array<PointXY, 4>& corners)
{
    const double rho = text.rotation;
    const double h = 1.2 * text.FontHeight;
    const double length = 0.75 * text.FontWidith * double(text.Text.size());
    // Rotation is in radians and turns clockwise with y upwards: at a quarter turn, up points
    // along +x and along points to -y.
    const PointXY up{h * std::sin(rho), h * std::cos(rho)};
    const PointXY along{length * std::cos(rho), -length * std::sin(rho)};

    PointXY first = corners[0];
    if (Offset o; firstCornerOffset(text.alignment, o))
        first = {text.x - o.up * up.x - o.along * along.x,
                 text.y - o.up * up.y - o.along * along.y};
    const PointXY second{first.x + up.x, first.y + up.y};
    const PointXY third{second.x + along.x, second.y + along.y};
    const PointXY fourth{third.x - up.x, third.y - up.y};
    // The caller's corners are written only after this check, so a false result leaves them
    // untouched.
    for (const PointXY& p : {first, second, third, fourth})
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    corners = {first, second, third, fourth};
    return true;
}
