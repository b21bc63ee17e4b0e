/*
 * Defines the shared ticket counter, which is zero at program start.
 */
#include "events/minigames/ItemWishWheelTicket.h"

int ItemWishWheelTicket::count = 0;
