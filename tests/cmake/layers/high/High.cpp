// Points down: the higher library includes the lower one's header.
#include "tallyport/high/High.h"
#include "tallyport/low/Low.h"

int High() { return Low() + 1; }
