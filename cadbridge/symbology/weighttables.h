#pragma once

// Line weights cross the bridge's interface as MicroStation weight numbers (0 to 15, -1 by
// level); the AutoCAD family has line weights in hundredths of a millimetre (-1 by layer).

int vkLineWeightFromUstnWeight(int weight);
int vkUstnWeightFromLineWeight(int lineWeight);
