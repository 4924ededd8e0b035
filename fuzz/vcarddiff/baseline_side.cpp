// The baseline's side of the differential check.
#define VCARDDIFF_SIDE BaselineOutcome
#include "side.inc"
