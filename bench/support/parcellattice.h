#pragma once

#include "common/planepoint.h"

#include <array>
#include <cmath>
#include <random>
#include <vector>

// A town's parcels as a square lattice: rows of side + 1 corners 25 m apart from `origin`, each
// corner moved by up to 6 m either way, so no two parcels are alike.
class ParcelLattice
{
public:
    ParcelLattice(int parcels, PointXY origin, std::mt19937& random)
        : side(int(std::ceil(std::sqrt(double(parcels)))))
    {
        std::uniform_real_distribution<double> jitter(-6, 6);
        for (int j = 0; j <= side; ++j)
            for (int i = 0; i <= side; ++i)
                corners.push_back({origin.x + i * 25.0 + jitter(random), origin.y + j * 25.0 + jitter(random)});
    }

    // The n-th parcel's corners, counter-clockwise from its lower left one.
    std::array<PointXY, 4> parcel(int n) const
    {
        const int i = n % side, j = n / side;
        return {corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1)};
    }

    const int side;
    std::vector<PointXY> corners;

private:
    PointXY corner(int i, int j) const { return corners[std::size_t(j * (side + 1) + i)]; }
};
