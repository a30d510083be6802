#include "game/interface/panel_state.h"
