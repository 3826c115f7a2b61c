#pragma once

#include <QStringList>

class CmEntities;

// The distinct layers of a model in first-seen order, each as first met: each direct member's,
// after a symbol its attributes', after a text its leader's (leaders of attributes are not
// visited). Names are compared without regard to case, Polish letters included.
QStringList GetEntityLayers(const CmEntities& model);
