// Points up: the lower library includes the higher one's header.
#include "tallyport/low/Low.h"
#include "tallyport/high/High.h"

int Low() { return 1; }
