/*
 * Maps many numbers to one code: 0 and 3 both give 0, while numbers without a case, such as 2 and
 * 5, give 25.
 */
#include "model/textjustification.h"

int UstnJustificationToCode(int ustnJustification)
{
    switch (ustnJustification) {
    case 0:
    case 3: return 0;
    case 1:
    case 4: return 24;
    case 6: return 6;
    case 7: return 30;
    case 8: return 31;
    case 9:
    case 12: return 2;
    case 10:
    case 13: return 26;
    case 11:
    case 14: return 27;
    case 16: return 8;
    case 20: return 14;
    case 24: return 10;
    default: return 25;
    }
}
