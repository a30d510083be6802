/*
 * Gives the shared map properties their storage, all zero at start-up.
 */
#include "world/state/map_properties_block.h"

MapPropertiesBlock gMapProperties;
