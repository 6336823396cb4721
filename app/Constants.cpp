/*
 * Defines the one program-wide flag, which is false at start.
 */
#include "app/Constants.h"

bool AppClosing = false;
