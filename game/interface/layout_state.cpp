#include "game/interface/layout_state.h"
