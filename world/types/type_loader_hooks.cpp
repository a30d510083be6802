/*
 * Holds the loaders' shared hooks and puts back their defaults.
 */
#include "world/types/type_loader_hooks.h"

TypeLoaderHooks gTypeLoaderHooks;

void TypeLoaderHooksReset() { gTypeLoaderHooks = TypeLoaderHooks{}; }
