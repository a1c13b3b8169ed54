// What thread_storage.cmake refuses: a file with thread-local storage.
thread_local int perThread = 0;

int& PerThread() { return perThread; }
