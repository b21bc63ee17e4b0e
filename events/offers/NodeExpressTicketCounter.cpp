/*
 * Gives the shared ticket count its storage and its start at 0.
 */
#include "events/offers/NodeExpressTicketCounter.h"

int NodeExpressTicketCounter::count = 0;
