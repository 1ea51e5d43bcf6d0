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
}
