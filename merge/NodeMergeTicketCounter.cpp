#include "merge/NodeMergeTicketCounter.h"

int NodeMergeTicketCounter::count = 0;
