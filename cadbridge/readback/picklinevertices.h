#pragma once

#include <QString>

#include <vector>

// Lets the user pick a line, line string, polyline or multiline and returns its vertices in
// interface coordinates, at most as many as the arrays hold (Y and Z at least as long as X);
// Count is the number stored. 1 when at least two came back, 0 when the pick failed or the
// element is of another kind or has fewer, -100 when the CAD cannot do it (no automation
// outside MicroStation before CONNECT).
int vkPickLineVertices(const QString& prompt, std::vector<double>& X, std::vector<double>& Y,
                       std::vector<double>& Z, int& count);
