/*
 * Two fixed switches translate between weight numbers and line weights, and they are not exact
 * inverses of each other.
 */
#include "cadbridge/symbology/weighttables.h"

int vkLineWeightFromUstnWeight(int weight)
{
    switch (weight) {
    case -1: return -1;
    case 0: return 15;
    case 1: return 18;
    case 2: return 25;
    case 3: return 35;
    case 4: return 50;
    case 5: return 70;
    case 6: return 100;
    case 7: return 120;
    case 8: return 140;
    case 9:
    case 10:
    case 11:
    case 12:
    case 13: return 158;
    case 14: return 200;
    // Takes 15 and above, but also anything below -1.
    default: return 211;
    }
}

// Neighbouring line weights share a number, so a round trip can change the value: 30 gives 2,
// which goes back as 25.
int vkUstnWeightFromLineWeight(int lineWeight)
{
    switch (lineWeight) {
    case -1: return -1;
    case 18:
    case 20: return 1;
    case 25:
    case 30: return 2;
    case 35:
    case 40: return 3;
    case 50:
    case 53:
    case 60: return 4;
    case 70:
    case 80: return 5;
    case 90:
    case 100:
    case 106: return 6;
    case 120: return 7;
    case 140: return 8;
    case 158: return 9;
    case 200: return 14;
    case 211: return 15;
    default: return 0;
    }
}
