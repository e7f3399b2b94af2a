// Lock annotations for clang's thread-safety analysis (-Wthread-safety): a
// member GUARDED_BY a lock may only be touched while that lock is held, a
// function that REQUIRES one may only be called with it held. The clang
// build makes a broken rule an error; other compilers ignore the marks.
#pragma once

#if defined(__clang__)
#define ORVO_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define ORVO_THREAD_ANNOTATION(x)
#endif

#define CAPABILITY(x) ORVO_THREAD_ANNOTATION(capability(x))
#define SCOPED_CAPABILITY ORVO_THREAD_ANNOTATION(scoped_lockable)
#define GUARDED_BY(x) ORVO_THREAD_ANNOTATION(guarded_by(x))
#define PT_GUARDED_BY(x) ORVO_THREAD_ANNOTATION(pt_guarded_by(x))
#define REQUIRES(...) ORVO_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define ACQUIRE(...) ORVO_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define RELEASE(...) ORVO_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define TRY_ACQUIRE(...) ORVO_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
#define EXCLUDES(...) ORVO_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define RETURN_CAPABILITY(x) ORVO_THREAD_ANNOTATION(lock_returned(x))
#define NO_THREAD_SAFETY_ANALYSIS ORVO_THREAD_ANNOTATION(no_thread_safety_analysis)
