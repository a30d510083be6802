// The interface's layout: the local tribe, the panel's top and the view's limits.
#pragma once
