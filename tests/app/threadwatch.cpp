// Preloaded into the app by tst_appstart (LD_PRELOAD): says when a thread starts while no
// application object exists. The first thread that reaches Qt becomes Qt's main thread, so
// such a thread can leave the application object on a thread Qt does not take for the main one.
#include <QCoreApplication>
#include <cstdio>
#include <dlfcn.h>
#include <pthread.h>

namespace {
using CreateThread = int (*)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);

__attribute__((constructor)) void announce()
{
    std::fputs("thread watch: on\n", stderr);
}
} // namespace

extern "C" int pthread_create(pthread_t *thread, const pthread_attr_t *attributes, void *(*run)(void *),
                              void *argument)
{
    static const auto next = reinterpret_cast<CreateThread>(dlsym(RTLD_NEXT, "pthread_create"));
    if (!QCoreApplication::instance())
        std::fputs("thread watch: a thread started before the application object\n", stderr);
    return next(thread, attributes, run, argument);
}
