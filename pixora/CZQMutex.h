#pragma once

#include <pthread.h>

// Recursive, because the draw callback runs inside a call that already holds
// the port's mutex and may call back into the library on the same handle.
class CZQMutex {
public:
    CZQMutex();
    ~CZQMutex();
    CZQMutex(const CZQMutex&) = delete;
    CZQMutex& operator=(const CZQMutex&) = delete;

    void Lock();
    void UnLock();

private:
    pthread_mutex_t m_mutex;
};
