#include "platform/TextConv.h"

// Builds without Qt have no user locale to follow: text uses '.'.
char DecimalSeparator() { return '.'; }
