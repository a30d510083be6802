#include "game/interface/selection_state.h"
