// Loads fine but offers no engine.
extern "C" int fixtureProxyMarker()
{
    return 1;
}
