/* Identifiers, texts and version numbers of the module's resources. Plain #defines only:
 * the Windows resource compiler reads this file as well as the C++ sources. */
#ifndef GROX_RESOURCE_IDS_H
#define GROX_RESOURCE_IDS_H

#include "groxmath_version.h"

#define GROX_VERSION_COMMENTS "Arbitrary precision arithmetic"
#define GROX_MODULE_FILE "groxmath.dll"

#define IDS_ILLEGAL_OPERATION 234
#define IDS_DISPLAY_NAME 1000
/* Asked for on an unknown function number; deliberately absent, so the text is empty. */
#define IDS_UNKNOWN_FUNCTION 901

#endif
