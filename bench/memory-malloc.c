// SPDX-License-Identifier: MIT
/* Preloaded into the game by bench/memory: a thread that reads glibc's malloc totals
 * (mallinfo2, summed over every arena) every 20 ms and, each time the heap's footprint (the
 * arenas' pages plus mmapped blocks) passes its high by a MiB, rewrites PATH.txt with the totals
 * and PATH.xml with malloc_info's per-arena report (PATH from MEMORY_MALLOC). Both files are
 * opened, with buffers of their own, before the game starts, so the sampler never allocates and
 * adds no arena of its own to what it reports. */
#define _GNU_SOURCE
#include <malloc.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static FILE *txt, *xml;
static char txt_buffer[4096], xml_buffer[1 << 16];

static void rewrite(FILE* f) {
    fflush(f);
    if (ftruncate(fileno(f), ftell(f)) != 0) return;
}

static void record(const struct mallinfo2* m) {
    rewind(txt);
    fprintf(txt,
            "arena_bytes %zu\nmmapped_bytes %zu\nmmapped_blocks %zu\nin_use_bytes %zu\n"
            "free_in_arenas_bytes %zu\nreleasable_top_bytes %zu\n",
            m->arena, m->hblkhd, m->hblks, m->uordblks + m->hblkhd, m->fordblks, m->keepcost);
    rewrite(txt);
    rewind(xml);
    malloc_info(0, xml);
    rewrite(xml);
}

static void* sample(void* unused) {
    (void)unused;
    size_t high = 0;
    for (;;) {
        struct mallinfo2 m = mallinfo2();
        size_t footprint = m.arena + m.hblkhd;
        if (footprint > high + (1u << 20)) {
            high = footprint;
            record(&m);
        }
        struct timespec pause = {0, 20 * 1000 * 1000};
        nanosleep(&pause, NULL);
    }
    return NULL;
}

__attribute__((constructor)) static void start(void) {
    const char* base = getenv("MEMORY_MALLOC");
    char path[4096];
    if (!base || strlen(base) > sizeof path - 8) return;
    snprintf(path, sizeof path, "%s.txt", base);
    txt = fopen(path, "w");
    snprintf(path, sizeof path, "%s.xml", base);
    xml = fopen(path, "w");
    if (!txt || !xml) return;
    setvbuf(txt, txt_buffer, _IOFBF, sizeof txt_buffer);
    setvbuf(xml, xml_buffer, _IOFBF, sizeof xml_buffer);
    /* Only the game itself, not what it might start. */
    unsetenv("LD_PRELOAD");
    pthread_t thread;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_create(&thread, &attr, sample, NULL);
}
