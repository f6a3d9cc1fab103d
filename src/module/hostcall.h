#pragma once

// The calling convention of the host's entry points: on 32-bit x86 the first three
// arguments travel in EAX, EDX and ECX.
#if defined(__i386__)
#define HOST_CALL __attribute__((regparm(3)))
#else
#define HOST_CALL
#endif
