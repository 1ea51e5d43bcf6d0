// Loaded by tst_pluginlibrary as a plugin would be.
extern "C" __attribute__((visibility("default"))) int probeAnswer()
{
    return 42;
}
