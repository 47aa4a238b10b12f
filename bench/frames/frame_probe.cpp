// Preloaded into a windowed game by scripts/bench, so that ours and the
// comparison game are measured the same way without touching either: frames
// are counted at the buffer swap, the first swap is timed from the launch
// time the harness hands over, the CPU of the process is read at the first
// and the last swap (so start-up stays out of the per-frame figure), and an
// occlusion query over each frame counts the samples that passed, which over
// the pixels of the window is the overdraw.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

typedef unsigned int GLenum;
typedef unsigned int GLuint;
typedef int GLint;
typedef uint64_t GLuint64;
typedef int GLsizei;

#define GL_SAMPLES_PASSED 0x8914
#define GL_QUERY_RESULT 0x8866
#define GL_VIEWPORT 0x0BA2

typedef void (*SwapFn)(void*);
typedef void* (*ProcFn)(const char*);
typedef void (*GenQueriesFn)(GLsizei, GLuint*);
typedef void (*QueryFn)(GLenum, GLuint);
typedef void (*EndQueryFn)(GLenum);
typedef void (*GetQueryU64Fn)(GLuint, GLenum, GLuint64*);
typedef void (*GetIntegervFn)(GLenum, GLint*);
typedef void (*GetWindowSizeFn)(void*, int*, int*);

static uint64_t frames;
static double first_swap_s = -1;
static double cpu_first, cpu_last;
static double samples_total;
static double pixels_total;
static uint64_t queried_frames;
static int query_ready;
static int query_open;
static GLuint query_id;
static GenQueriesFn gen_queries;
static QueryFn begin_query;
static EndQueryFn end_query;
static GetQueryU64Fn get_query_u64;
static GetWindowSizeFn drawable_size;

static double now_s() {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + t.tv_nsec / 1e9;
}

static double cpu_s() {
    struct rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

// The report is formatted in the swap (ordinary code, where stdio is safe)
// into one of two buffers and published by index; writing it out uses only
// open, write, rename and close, which a signal handler may call. Formatting
// or fopen inside the SIGTERM handler could take the allocator's or stdio's
// lock that the interrupted code already held, and hang the game for good.
static char reports[2][512];
static volatile sig_atomic_t report_len[2];
static volatile sig_atomic_t published = -1;
static char out_path[4096];
static char tmp_path[4096 + 8];

static void format_report() {
    int slot = published == 0 ? 1 : 0;
    double per_frame = frames > 1 ? (cpu_last - cpu_first) / (double)(frames - 1) : 0;
    double overdraw = pixels_total > 0 ? samples_total / pixels_total : -1;
    int n = snprintf(reports[slot], sizeof reports[slot],
                     "{\"frames\":%llu,\"first_swap_s\":%.4f,\"cpu_per_frame_s\":%.6f,"
                     "\"overdraw\":%.4f,\"queried_frames\":%llu}\n",
                     (unsigned long long)frames, first_swap_s, per_frame, overdraw,
                     (unsigned long long)queried_frames);
    if (n <= 0 || n >= (int)sizeof reports[slot]) return;
    report_len[slot] = n;
    published = slot;
}

// Async-signal-safe. The whole report lands at once (a temporary file
// renamed over the last), so the harness never reads half of one.
static void write_report() {
    int slot = published;
    if (!out_path[0] || slot < 0) return;
    int fd = open(tmp_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    ssize_t done = write(fd, reports[slot], (size_t)report_len[slot]);
    close(fd);
    if (done == report_len[slot]) rename(tmp_path, out_path);
}

static void on_term(int sig) {
    (void)sig;
    write_report();
    _exit(0);
}

static void at_exit() {
    format_report();
    write_report();
}

__attribute__((constructor)) static void probe_start() {
    const char* path = getenv("FRAME_PROBE_OUT");
    if (path && strlen(path) < sizeof out_path) {
        strcpy(out_path, path);
        strcpy(tmp_path, path);
        strcat(tmp_path, ".part");
    }
    format_report();
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_term;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, NULL);
    atexit(at_exit);
}

static void setup_query() {
    if (query_ready) return;
    query_ready = -1;
    ProcFn proc = (ProcFn)dlsym(RTLD_DEFAULT, "SDL_GL_GetProcAddress");
    drawable_size = (GetWindowSizeFn)dlsym(RTLD_DEFAULT, "SDL_GL_GetDrawableSize");
    if (!proc || !drawable_size || getenv("FRAME_PROBE_NO_QUERY")) return;
    gen_queries = (GenQueriesFn)proc("glGenQueries");
    begin_query = (QueryFn)proc("glBeginQuery");
    end_query = (EndQueryFn)proc("glEndQuery");
    get_query_u64 = (GetQueryU64Fn)proc("glGetQueryObjectui64v");
    if (!gen_queries || !begin_query || !end_query || !get_query_u64) return;
    gen_queries(1, &query_id);
    query_ready = 1;
}

extern "C" void SDL_GL_SwapWindow(void* window) {
    static SwapFn real_swap;
    if (!real_swap) real_swap = (SwapFn)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    setup_query();
    if (query_ready == 1 && query_open) {
        end_query(GL_SAMPLES_PASSED);
        query_open = 0;
        GLuint64 samples = 0;
        get_query_u64(query_id, GL_QUERY_RESULT, &samples);
        int w = 0, h = 0;
        drawable_size(window, &w, &h);
        samples_total += (double)samples;
        pixels_total += (double)w * h;
        ++queried_frames;
    }
    real_swap(window);
    ++frames;
    double c = cpu_s();
    if (frames == 1) {
        const char* launch = getenv("FRAME_PROBE_LAUNCH");
        first_swap_s = launch ? now_s() - atof(launch) : -1;
        cpu_first = c;
    }
    cpu_last = c;
    format_report();
    // Also written as it goes: a game may leave without running atexit.
    if (frames % 30 == 0) write_report();
    if (query_ready == 1) {
        begin_query(GL_SAMPLES_PASSED, query_id);
        query_open = 1;
    }
}
