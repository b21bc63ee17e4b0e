/*
 * Gives the shared ticket counter its one definition, starting at zero.
 */
#include "events/minigames/ItemMagicPairTicket.h"

int ItemMagicPairTicket::count = 0;
