/*
 * Keeps one shared hooks object, created empty on first use.
 */
#include "LauncherHooks.h"

LauncherHooks& launcherHooks()
{
    static LauncherHooks hooks;
    return hooks;
}
