// A top-down picture of the world for looking at a run: each cell 8 x 8
// pixels coloured by its terrain (ground by height, water, cliffs, resource
// objects, building footprints), each unit a 3 x 3 dot in its owner's
// colour (Sky units with a white centre).
#pragma once

#include "testsupport/png_writer.h"

testsupport::RgbImage WorldPicture();
