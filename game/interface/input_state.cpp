#include "game/interface/input_state.h"
