#pragma once

// What libproxy.so exports. GetClient and DelClient are the engine's entry
// points as the client resolves them; the call-log functions are for tests.

class CClient;

extern "C" {

// A new engine object on each call (a test may run several in one process).
__attribute__((visibility("default"))) CClient* GetClient();
// Releases every engine object GetClient made.
__attribute__((visibility("default"))) void DelClient();

// The operations the client called on that engine, one per line, oldest
// first, each as "Name(arg,...)" with texts quoted and values as JSON
// ("OpenUserAudio(7)"). Copies at most size - 1 bytes and a terminating zero
// into buffer (when size > 0) and returns the length of the whole log, so a
// caller can ask with size 0 first. -1 for an engine that is not known.
__attribute__((visibility("default"))) int ProxyCallLog(CClient* client, char* buffer, int size);
__attribute__((visibility("default"))) void ProxyClearCallLog(CClient* client);

// Plugs a synthetic camera named `name` (UTF-8) in at the position of the
// engine's camera list, clamped to the list, offering only 640 x 480, and
// returns that position; unplugs the camera at the position and returns it,
// or -1 when there is none. Either is then reported to the client as
// OnVideoDeviceChange(position, plugged) from the engine's thread. -1 for an
// engine that is not known.
__attribute__((visibility("default"))) int ProxyPlugCamera(CClient* client, int index, const char* name);
__attribute__((visibility("default"))) int ProxyUnplugCamera(CClient* client, int index);
}
