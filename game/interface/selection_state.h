// The interface's selection: the selected units, the primary unit, what the pointer hovers and the targeting mode.
#pragma once
