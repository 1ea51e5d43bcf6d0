#pragma once

// One client per user at a time. The lock is an advisory file lock, so the
// kernel drops it when the holder dies: a crashed client never blocks the
// next start, which a named-object scheme with stale files would.
bool acquireSingleInstance();
void releaseSingleInstance();

// The lock file used for the user; exposed so tests can point it elsewhere.
void setSingleInstanceLockPath(const char* path);
