// The current side of the differential check.
#define VCARDDIFF_SIDE CurrentOutcome
#include "side.inc"
