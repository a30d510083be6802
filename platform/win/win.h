// The whole window system in one include, for code written against it.
#pragma once

#include "platform/win/accelerators.h"
#include "platform/win/desktop.h"
#include "platform/win/message_box.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/modal_loop.h"
#include "platform/win/styles.h"
#include "platform/win/timers.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"
