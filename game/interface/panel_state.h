// The interface's panel: its buttons, the pressed button and the panel page.
#pragma once
