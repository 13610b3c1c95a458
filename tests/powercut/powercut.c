// Preloaded into a client under test (LD_PRELOAD) to record what a power cut
// would undo in its data folder. Before every change of a file or folder
// entry under POWERCUT_DIR it appends to POWERCUT_LOG/log an undo record:
// the bytes a write overwrites and the size before it, the bytes a truncate
// cuts off, a new entry, a rename with the entry it replaces, a removal. A
// file that loses its last name is copied to POWERCUT_LOG/copy-<file> first.
// fsync and fdatasync (and writes through O_SYNC/O_DSYNC descriptors) append
// a sync record: what was logged for that file or folder before the sync
// began is on the disk. powercutrebuild.cpp reads the log back.
//
// Files are named by a file number of the log's own (an inode number seen in
// this process may be reused by the file system once its file is gone; a new
// file always gets a new number).
//
// POWERCUT_KILL_AT_SYNC=N kills the process (SIGKILL) at the N-th sync of a
// file or folder under POWERCUT_DIR, before the sync when
// POWERCUT_KILL_AFTER_SYNC is unset or 0, after it otherwise.
#define _GNU_SOURCE
#include "powercutlog.h"

#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

// Descriptor numbers are used directly as indexes into g_fds, so this bounds the numbers track()
// accepts.
#define MAX_FDS 4096
// Bindings are not freed during a run, so this counts the distinct inodes met. bindNew() aborts
// when the table is full, as a log that misses a file could not be rebuilt from.
#define MAX_FILES 65536

// One slot of g_fds, filled by track() and zeroed by forget(). The file number is kept here so
// that a write through the descriptor finds its file even after the name was renamed or removed.
struct tracked
{
    int used;
    uint64_t file;
    int syncWrites; // opened with O_SYNC or O_DSYNC
    int readFd;     // reads the bytes a write overwrites; -1 when the fd itself can
};

// Ties an inode to the file number it has now. A pair of device and inode has one slot at most:
// bindNew() overwrites the number in it when the inode is used for a new file.
struct binding
{
    dev_t dev;
    ino_t ino;
    uint64_t file;
};

// Guards the tables, the counters and the order of the log. It is held from the undo record to the
// change itself, so that records of changes made by several threads stand in the order of the
// changes. Being recursive, it lets a thread that holds it enter a wrapper again without blocking
// itself.
static pthread_mutex_t g_lock = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
static struct tracked g_fds[MAX_FDS];
static struct binding g_files[MAX_FILES];
static int g_fileCount;
// Starts at 1 because 0 means "no file": fileAt() returns it for a missing path, and a rename
// record holds it when nothing was replaced.
static uint64_t g_nextFile = 1;
// The number the next record will get. Read before a sync it marks the border between what the
// sync covers and what it may not.
static uint64_t g_seq = 1;
static int g_log = -1;
static char g_dir[PATH_MAX];
static size_t g_dirLength;
static char g_logDir[PATH_MAX];
static long g_killAtSync;
static int g_killAfter;
static long g_syncs;
// Set as the last step of start(). While it is 0 the wrappers go straight to the C library, which
// is also how the library behaves when its variables are not set.
static int g_ready;

// The functions of the C library under ours.
static int (*real_open)(const char *, int, ...);
static int (*real_openat)(int, const char *, int, ...);
static ssize_t (*real_write)(int, const void *, size_t);
static ssize_t (*real_pwrite)(int, const void *, size_t, off_t);
static ssize_t (*real_writev)(int, const struct iovec *, int);
static ssize_t (*real_pwritev)(int, const struct iovec *, int, off_t);
static int (*real_ftruncate)(int, off_t);
static int (*real_truncate)(const char *, off_t);
static int (*real_rename)(const char *, const char *);
static int (*real_renameat)(int, const char *, int, const char *);
static int (*real_renameat2)(int, const char *, int, const char *, unsigned int);
static int (*real_unlink)(const char *);
static int (*real_unlinkat)(int, const char *, int);
static int (*real_rmdir)(const char *);
static int (*real_mkdir)(const char *, mode_t);
static int (*real_mkdirat)(int, const char *, mode_t);
static int (*real_link)(const char *, const char *);
static int (*real_linkat)(int, const char *, int, const char *, int);
static int (*real_fsync)(int);
static int (*real_fdatasync)(int);
static int (*real_close)(int);

// RTLD_NEXT looks the name up in the objects after this library; a plain call by name would come
// back to the wrapper defined here and recurse without end.
#define RESOLVE(name) real_##name = dlsym(RTLD_NEXT, #name)

static void resolve(void)
{
    RESOLVE(open);
    RESOLVE(openat);
    RESOLVE(write);
    RESOLVE(pwrite);
    RESOLVE(writev);
    RESOLVE(pwritev);
    RESOLVE(ftruncate);
    RESOLVE(truncate);
    RESOLVE(rename);
    RESOLVE(renameat);
    RESOLVE(renameat2);
    RESOLVE(unlink);
    RESOLVE(unlinkat);
    RESOLVE(rmdir);
    RESOLVE(mkdir);
    RESOLVE(mkdirat);
    RESOLVE(link);
    RESOLVE(linkat);
    RESOLVE(fsync);
    RESOLVE(fdatasync);
    RESOLVE(close);
}

// Called first in the wrappers because other constructors may open or write files before start()
// has run. resolve() sets real_close last, so finding it set means the other lookups were made;
// keep it last when adding a function.
static void ensure(void)
{
    if (!real_close)
        resolve();
}

__attribute__((constructor)) static void start(void)
{
    ensure();
    const char *dir = getenv("POWERCUT_DIR");
    const char *log = getenv("POWERCUT_LOG");
    // The 32 spare bytes hold what is appended to the log folder: "/copy-" is 6 characters, a
    // 64-bit number at most 20 digits and the end mark 1, together 27.
    if (!dir || !log || strlen(dir) >= sizeof g_dir || strlen(log) + 32 >= sizeof g_logDir)
        return;
    strcpy(g_dir, dir);
    g_dirLength = strlen(g_dir);
    // inside() looks at the character right after the prefix, so "/data/" has to become "/data"
    // here. The folder must be given as an absolute path, because it is compared as text with what
    // absolute() returns.
    while (g_dirLength > 1 && g_dir[g_dirLength - 1] == '/')
        g_dir[--g_dirLength] = 0;
    strcpy(g_logDir, log);
    char path[PATH_MAX + 64];
    snprintf(path, sizeof path, "%s/log", g_logDir);
    // Opened through real_open, so the log's own descriptor is never tracked and writing a record
    // causes no further record.
    g_log = real_open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (g_log < 0) {
        fprintf(stderr, "powercut: cannot open the log %s\n", path);
        abort();
    }
    const char *kill = getenv("POWERCUT_KILL_AT_SYNC");
    g_killAtSync = kill ? atol(kill) : 0;
    const char *after = getenv("POWERCUT_KILL_AFTER_SYNC");
    g_killAfter = after && atoi(after) != 0;
    g_ready = 1;
}

// ---- the log

static void append(uint32_t kind, const void *a, size_t aLength, const void *b, size_t bLength)
{
    // The length counts what follows the 16-byte header: a write record with its 32-byte fixed
    // part and 30 saved bytes says 62. Taking the number here, under the lock, keeps numbers and
    // file order the same.
    struct PowercutRecord header = {kind, (uint32_t)(aLength + bLength), g_seq++};
    struct iovec parts[3] = {{&header, sizeof header}, {(void *)a, aLength}, {(void *)b, bLength}};
    size_t total = sizeof header + aLength + bLength;
    // Header, fixed part and bytes go out in one call, so a kill can leave a cut record at the end
    // of the log but none in its middle. The log needs no sync of its own: SIGKILL ends the
    // process, and the kernel keeps what was already written.
    ssize_t written = real_writev(g_log, parts, 3);
    // A missing record would make the rebuild produce a folder that never existed, so the run is
    // ended instead of going on with a gap in the log.
    if (written < 0 || (size_t)written != total) {
        fprintf(stderr, "powercut: cannot write the log\n");
        abort();
    }
}

// ---- paths

// 'path' made absolute against 'dirFd' (AT_FDCWD or an open folder), with
// "//" and "/./" folded; "" when it cannot be told.
static void absolute(int dirFd, const char *path, char *out)
{
    // Works on the text of the path and does not need the file to exist, as names about to be
    // created pass through here too. The buffer is twice PATH_MAX to hold a base folder and a
    // relative path.
    char joined[PATH_MAX * 2];
    out[0] = 0;
    if (!path)
        return;
    if (path[0] == '/') {
        snprintf(joined, sizeof joined, "%s", path);
    } else {
        char base[PATH_MAX];
        if (dirFd == AT_FDCWD) {
            if (!getcwd(base, sizeof base))
                return;
        } else {
            char link[64];
            // The link under /proc/self/fd names the folder the descriptor has open, which is the
            // base a relative path of the *at functions starts from.
            snprintf(link, sizeof link, "/proc/self/fd/%d", dirFd);
            ssize_t n = readlink(link, base, sizeof base - 1);
            if (n <= 0)
                return;
            base[n] = 0;
        }
        snprintf(joined, sizeof joined, "%s/%s", base, path);
    }
    size_t o = 0;
    for (size_t i = 0; joined[i] && o < PATH_MAX - 1; ++i) {
        if (joined[i] == '/'
            && (joined[i + 1] == '/' || (joined[i + 1] == '.' && (joined[i + 2] == '/' || !joined[i + 2]))))
            continue;
        out[o++] = joined[i];
    }
    // Without its trailing slash "/data/a/" becomes "/data/a", so that parentOf() cuts at the last
    // name and not after it. The root stays "/".
    while (o > 1 && out[o - 1] == '/')
        --o;
    out[o] = 0;
}

// The path below the data folder ("" for the folder itself), or NULL.
static const char *inside(const char *absolutePath)
{
    // With /data as the data folder, "/data/a" gives "a", "/data" gives "" and "/database" gives
    // NULL, because the character after the prefix is neither the end nor a slash. The result
    // points into the argument, so the caller's buffer has to stay alive while the name is used.
    if (!g_ready || strncmp(absolutePath, g_dir, g_dirLength) != 0)
        return NULL;
    if (absolutePath[g_dirLength] == 0)
        return absolutePath + g_dirLength;
    if (absolutePath[g_dirLength] == '/')
        return absolutePath + g_dirLength + 1;
    return NULL;
}

// Turns "/data/a" into "/data". A path whose sole slash is the leading one is left whole. 'out'
// must have room for the full path, as it is copied there first.
static void parentOf(const char *absolutePath, char *out)
{
    strcpy(out, absolutePath);
    char *slash = strrchr(out, '/');
    if (slash && slash != out)
        *slash = 0;
}

// ---- file numbers

static struct binding *bindingOf(dev_t dev, ino_t ino)
{
    for (int i = g_fileCount - 1; i >= 0; --i)
        if (g_files[i].dev == dev && g_files[i].ino == ino)
            return &g_files[i];
    return NULL;
}

// Gives the file a new number (a file just made, or one seen for the first time).
static uint64_t bindNew(const struct stat *st)
{
    // When an inode is used again its slot is kept and only the number changes. If inode 500 was
    // file 3, was removed and is then given to a new file, it becomes, say, file 9: older records
    // go on meaning 3 and later ones mean 9.
    struct binding *b = bindingOf(st->st_dev, st->st_ino);
    if (!b) {
        if (g_fileCount == MAX_FILES) {
            fprintf(stderr, "powercut: too many files\n");
            abort();
        }
        b = &g_files[g_fileCount++];
        b->dev = st->st_dev;
        b->ino = st->st_ino;
    }
    b->file = g_nextFile++;
    struct PowercutSee see = {b->file, (uint64_t)st->st_ino, S_ISDIR(st->st_mode) ? 1u : 0u, 0};
    // Appended before the number is returned, so the log introduces a number before any record
    // uses it. The rebuild needs the inode in it to match files in the folder with their records.
    append(PowercutSeeKind, &see, sizeof see, NULL, 0);
    return b->file;
}

// A file that was there before the run gets its number at first sight; until then no record can
// have named it, so nothing is lost by numbering it late.
static uint64_t fileOf(const struct stat *st)
{
    struct binding *b = bindingOf(st->st_dev, st->st_ino);
    return b ? b->file : bindNew(st);
}

// Uses lstat because an entry record is about the name itself: a symbolic link counts as its own
// file, not as its target.
static uint64_t fileAt(const char *absolutePath)
{
    struct stat st;
    if (lstat(absolutePath, &st) != 0)
        return 0;
    return fileOf(&st);
}

// ---- descriptors

static struct tracked *trackedFd(int fd)
{
    // The slot returned stays valid only while g_lock is held, since a close in another thread
    // zeroes it. Callers that ask without the lock use the answer just to let untracked
    // descriptors pass quickly, and ask again once they hold it.
    if (fd < 0 || fd >= MAX_FDS || !g_fds[fd].used)
        return NULL;
    return &g_fds[fd];
}

static void forget(int fd)
{
    struct tracked *t = trackedFd(fd);
    if (!t)
        return;
    if (t->readFd >= 0)
        real_close(t->readFd);
    memset(t, 0, sizeof *t);
}

static void track(int fd, int flags, int created)
{
    if (fd < 0 || fd >= MAX_FDS)
        return;
    // Whatever an earlier use of this number left in the slot is dropped first, including its
    // reading descriptor, which would otherwise stay open.
    forget(fd);
    struct stat st;
    if (fstat(fd, &st) != 0)
        return;
    struct tracked *t = &g_fds[fd];
    t->used = 1;
    // A file just made must not inherit the number its inode had before, so it goes to bindNew()
    // even if the inode is already known.
    t->file = created ? bindNew(&st) : fileOf(&st);
    t->syncWrites = (flags & (O_SYNC | O_DSYNC)) != 0;
    t->readFd = -1;
    if (!S_ISDIR(st.st_mode) && (flags & O_ACCMODE) == O_WRONLY) {
        char link[64];
        snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        // Bytes about to be overwritten cannot be read through a write-only descriptor. Opening
        // its /proc link gives a readable one for the same open file, which works for a file
        // without a name as well.
        t->readFd = real_open(link, O_RDONLY | O_CLOEXEC);
    }
}

// Records a new entry for the file 'fd' now names at 'absolutePath'.
static void recordCreate(const char *absolutePath, uint64_t file, int isDir)
{
    char parent[PATH_MAX];
    parentOf(absolutePath, parent);
    const char *name = inside(absolutePath);
    // The caller must have checked that the path is inside the data folder, since 'name' is used
    // unchecked. fileAt(parent) may number the parent here and append its own record, which then
    // stands before this one.
    struct PowercutEntry entry = {fileAt(parent), 0, file, 0, isDir ? 1u : 0u, (uint32_t)strlen(name), 0};
    append(PowercutCreateKind, &entry, sizeof entry, name, entry.nameLength);
}

// Keeps the content of the file named 'absolutePath' when that name is its last.
static void keepIfLastName(const char *absolutePath, uint64_t file)
{
    struct stat st;
    // While another name remains the content can still be read through it, and a folder has no
    // content of its own, so neither needs a copy.
    if (lstat(absolutePath, &st) != 0 || S_ISDIR(st.st_mode) || st.st_nlink > 1)
        return;
    char copy[PATH_MAX + 64];
    // The rebuild finds the copy by this name, built from the file number and not from the path,
    // which a later file may take.
    snprintf(copy, sizeof copy, "%s/copy-%llu", g_logDir, (unsigned long long)file);
    int from = real_open(absolutePath, O_RDONLY | O_CLOEXEC);
    int to = real_open(copy, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    char buffer[65536];
    ssize_t n;
    while (from >= 0 && to >= 0 && (n = read(from, buffer, sizeof buffer)) > 0)
        real_write(to, buffer, (size_t)n);
    if (from >= 0)
        real_close(from);
    if (to >= 0)
        real_close(to);
}

// ---- data

static void recordWrite(int fd, struct tracked *t, off_t offset, int atOffset, size_t length)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
        return;
    // A plain write does not say where it goes: in append mode that is the end of the file,
    // otherwise the current position. This has to be asked before the real write moves both.
    if (!atOffset)
        offset = (fcntl(fd, F_GETFL) & O_APPEND) ? st.st_size : lseek(fd, 0, SEEK_CUR);
    if (offset < 0)
        return;
    size_t before = 0;
    // Only bytes that exist can be overwritten. In a file of 80 bytes, a write of 50 at offset 60
    // replaces 20 and adds 30, so 20 are saved; at offset 80 or beyond none are.
    if (offset < st.st_size)
        before = (size_t)(st.st_size - offset) < length ? (size_t)(st.st_size - offset) : length;
    char *old = before ? malloc(before) : NULL;
    if (before) {
        ssize_t n = pread(t->readFd >= 0 ? t->readFd : fd, old, before, offset);
        before = n > 0 ? (size_t)n : 0;
    }
    // The length is the one asked for, recorded before the outcome is known. If the real write
    // stores less, the undo still holds: it puts back the saved bytes and the old size.
    struct PowercutWrite w = {t->file, (uint64_t)offset, (uint64_t)st.st_size, (uint64_t)length};
    append(PowercutWriteKind, &w, sizeof w, old, before);
    free(old);
}

// Cutting 100 bytes down to 40 saves the 60 from offset 40 on. Growing saves none, as going back
// to the old size is enough. 'readFd' must be open for reading, and the call has to come before
// the change.
static void recordTruncate(uint64_t file, int readFd, off_t newSize, off_t oldSize)
{
    size_t cut = newSize < oldSize ? (size_t)(oldSize - newSize) : 0;
    char *old = cut ? malloc(cut) : NULL;
    if (cut) {
        ssize_t n = pread(readFd, old, cut, newSize);
        cut = n > 0 ? (size_t)n : 0;
    }
    struct PowercutTruncate tr = {file, (uint64_t)oldSize, (uint64_t)newSize};
    append(PowercutTruncateKind, &tr, sizeof tr, old, cut);
    free(old);
}

// Killing here leaves no sync record, so what was written to the file since its last sync stays
// open to being undone, as if the power went just before the sync.
static void syncBegins(void)
{
    ++g_syncs;
    if (g_killAtSync > 0 && !g_killAfter && g_syncs >= g_killAtSync)
        kill(getpid(), SIGKILL);
}

// The record goes out before the kill, so the rebuild sees this sync as done. A sync that fails
// does not get here; comparing with >= lets the next one that completes do the kill if the N-th
// failed.
static void syncEnded(uint64_t file, uint64_t begin)
{
    struct PowercutSync s = {file, begin};
    append(PowercutSyncKind, &s, sizeof s, NULL, 0);
    if (g_killAtSync > 0 && g_killAfter && g_syncs >= g_killAtSync)
        kill(getpid(), SIGKILL);
}

// ---- the functions the client calls

static int openCommon(int dirFd, const char *path, int flags, mode_t mode, int at)
{
    ensure();
    char full[PATH_MAX];
    if (!g_ready)
        return at ? real_openat(dirFd, path, flags, mode) : real_open(path, flags, mode);
    absolute(dirFd, path, full);
    if (!inside(full))
        return at ? real_openat(dirFd, path, flags, mode) : real_open(path, flags, mode);
    pthread_mutex_lock(&g_lock);
    // O_TMPFILE contains the bit of O_DIRECTORY, so testing for any common bit would also match an
    // ordinary open of a folder; the whole mask has to be compared.
    const int unnamed = (flags & O_TMPFILE) == O_TMPFILE;
    struct stat st;
    // Asked before the open, because afterwards a file just made by O_CREAT looks like one that
    // was there already.
    const int existed = !unnamed && lstat(full, &st) == 0;
    int fd;
    // O_TRUNC cuts the file inside the open call itself, so this is the last moment its bytes can
    // be read. An empty file has nothing to save.
    if (existed && (flags & O_TRUNC) && st.st_size > 0 && !S_ISDIR(st.st_mode)) {
        // The cut-off bytes, read through a descriptor of our own.
        int reader = real_open(full, O_RDONLY | O_CLOEXEC);
        if (reader >= 0) {
            recordTruncate(fileOf(&st), reader, 0, st.st_size);
            real_close(reader);
        }
    }
    fd = at ? real_openat(dirFd, path, flags, mode) : real_open(path, flags, mode);
    if (fd >= 0) {
        const int created = unnamed || (!existed && (flags & O_CREAT));
        // track() comes first because it gives the file its number, which the entry record then
        // names. An unnamed file gets a number but no entry; linkCommon() records that when it
        // receives a name.
        track(fd, flags, created);
        if (created && !unnamed)
            recordCreate(full, g_fds[fd].file, 0);
    }
    pthread_mutex_unlock(&g_lock);
    return fd;
}

// The caller passes a mode only along with O_CREAT or O_TMPFILE. Fetching an argument that was not
// passed is undefined, so in the other cases 0 is used without looking.
static mode_t modeArgument(int flags, va_list args)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? (mode_t)va_arg(args, int) : 0;
}

int open(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openCommon(AT_FDCWD, path, flags, mode, 0);
}
// The 64-bit names are symbols of their own in the C library. A program built for large files
// calls these, so they have to be caught as well or its changes would be missing from the log.
int open64(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openCommon(AT_FDCWD, path, flags, mode, 0);
}
int openat(int dirFd, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openCommon(dirFd, path, flags, mode, 1);
}
int openat64(int dirFd, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openCommon(dirFd, path, flags, mode, 1);
}
// The fortified headers of glibc turn an open without a mode argument into a call of this
// function, so it needs catching too. The four of this kind pass 0, as no file is created through
// them.
int __open_2(const char *path, int flags)
{
    return openCommon(AT_FDCWD, path, flags, 0, 0);
}
int __open64_2(const char *path, int flags)
{
    return openCommon(AT_FDCWD, path, flags, 0, 0);
}
int __openat_2(int dirFd, const char *path, int flags)
{
    return openCommon(dirFd, path, flags, 0, 1);
}
int __openat64_2(int dirFd, const char *path, int flags)
{
    return openCommon(dirFd, path, flags, 0, 1);
}
// creat is by definition an open with these three flags, so existing content is saved by the
// O_TRUNC branch of openCommon().
int creat(const char *path, mode_t mode)
{
    return openCommon(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode, 0);
}
int creat64(const char *path, mode_t mode)
{
    return openCommon(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode, 0);
}

int close(int fd)
{
    ensure();
    if (g_ready && trackedFd(fd)) {
        pthread_mutex_lock(&g_lock);
        // The slot is cleared before the real close, since the kernel may hand the same number to
        // another open right after it. The lock keeps that open from filling the slot in between.
        forget(fd);
        int result = real_close(fd);
        pthread_mutex_unlock(&g_lock);
        return result;
    }
    return real_close(fd);
}

// A write through an O_SYNC or O_DSYNC descriptor counts as a sync, so it moves the count for
// POWERCUT_KILL_AT_SYNC forward like an fsync does.
static void afterSyncedWrite(struct tracked *t, uint64_t begin)
{
    if (t->syncWrites) {
        ++g_syncs;
        syncEnded(t->file, begin);
    }
}

ssize_t write(int fd, const void *buffer, size_t length)
{
    ensure();
    if (!g_ready || !trackedFd(fd))
        return real_write(fd, buffer, length);
    pthread_mutex_lock(&g_lock);
    // Looked up again because another thread may have closed the descriptor between the check
    // above and taking the lock.
    struct tracked *t = trackedFd(fd);
    ssize_t result;
    if (t) {
        // The old bytes are gone once the write has run, so the record has to come first. A kill
        // between the two does no harm: undoing a write that never happened puts back the same
        // bytes and size.
        recordWrite(fd, t, 0, 0, length);
        result = real_write(fd, buffer, length);
        // g_seq is read after the write's own record was appended and so lies above it: if the
        // write is record 7, 'begin' is 8, and the rebuild counts 7 as on the disk.
        afterSyncedWrite(t, g_seq);
    } else {
        result = real_write(fd, buffer, length);
    }
    pthread_mutex_unlock(&g_lock);
    return result;
}

static ssize_t pwriteCommon(int fd, const void *buffer, size_t length, off_t offset)
{
    ensure();
    if (!g_ready || !trackedFd(fd))
        return real_pwrite(fd, buffer, length, offset);
    pthread_mutex_lock(&g_lock);
    struct tracked *t = trackedFd(fd);
    ssize_t result;
    if (t) {
        // The caller names the offset, so recordWrite() takes it as given and does not ask for the
        // descriptor's position, which this call leaves unmoved.
        recordWrite(fd, t, offset, 1, length);
        result = real_pwrite(fd, buffer, length, offset);
        afterSyncedWrite(t, g_seq);
    } else {
        result = real_pwrite(fd, buffer, length, offset);
    }
    pthread_mutex_unlock(&g_lock);
    return result;
}
ssize_t pwrite(int fd, const void *buffer, size_t length, off_t offset)
{
    return pwriteCommon(fd, buffer, length, offset);
}
ssize_t pwrite64(int fd, const void *buffer, size_t length, off_t offset)
{
    return pwriteCommon(fd, buffer, length, offset);
}

// The parts land one behind the other, so one record covers them: parts of 10 and 20 bytes at
// offset 5 are logged as a single write of 30.
static size_t totalOf(const struct iovec *parts, int count)
{
    size_t total = 0;
    for (int i = 0; i < count; ++i)
        total += parts[i].iov_len;
    return total;
}

ssize_t writev(int fd, const struct iovec *parts, int count)
{
    ensure();
    if (!g_ready || !trackedFd(fd))
        return real_writev(fd, parts, count);
    pthread_mutex_lock(&g_lock);
    struct tracked *t = trackedFd(fd);
    if (t)
        recordWrite(fd, t, 0, 0, totalOf(parts, count));
    ssize_t result = real_writev(fd, parts, count);
    if (t)
        afterSyncedWrite(t, g_seq);
    pthread_mutex_unlock(&g_lock);
    return result;
}

static ssize_t pwritevCommon(int fd, const struct iovec *parts, int count, off_t offset)
{
    ensure();
    if (!g_ready || !trackedFd(fd))
        return real_pwritev(fd, parts, count, offset);
    pthread_mutex_lock(&g_lock);
    struct tracked *t = trackedFd(fd);
    if (t)
        recordWrite(fd, t, offset, 1, totalOf(parts, count));
    ssize_t result = real_pwritev(fd, parts, count, offset);
    if (t)
        afterSyncedWrite(t, g_seq);
    pthread_mutex_unlock(&g_lock);
    return result;
}
ssize_t pwritev(int fd, const struct iovec *parts, int count, off_t offset)
{
    return pwritevCommon(fd, parts, count, offset);
}
ssize_t pwritev64(int fd, const struct iovec *parts, int count, off_t offset)
{
    return pwritevCommon(fd, parts, count, offset);
}

static int ftruncateCommon(int fd, off_t size)
{
    ensure();
    if (!g_ready || !trackedFd(fd))
        return real_ftruncate(fd, size);
    pthread_mutex_lock(&g_lock);
    struct tracked *t = trackedFd(fd);
    struct stat st;
    // The old size is taken from fstat before the cut. The separate reading descriptor is used
    // when there is one, because the file may be open for writing only.
    if (t && fstat(fd, &st) == 0)
        recordTruncate(t->file, t->readFd >= 0 ? t->readFd : fd, size, st.st_size);
    int result = real_ftruncate(fd, size);
    pthread_mutex_unlock(&g_lock);
    return result;
}
int ftruncate(int fd, off_t size)
{
    return ftruncateCommon(fd, size);
}
int ftruncate64(int fd, off_t size)
{
    return ftruncateCommon(fd, size);
}

static int truncateCommon(const char *path, off_t size)
{
    ensure();
    char full[PATH_MAX];
    // No test of g_ready is needed here, since inside() returns NULL until it is set.
    absolute(AT_FDCWD, path, full);
    if (!inside(full))
        return real_truncate(path, size);
    pthread_mutex_lock(&g_lock);
    struct stat st;
    if (lstat(full, &st) == 0) {
        // There is no descriptor to read from in a truncate by path, so one is opened for the time
        // of the record.
        int reader = real_open(full, O_RDONLY | O_CLOEXEC);
        if (reader >= 0) {
            recordTruncate(fileOf(&st), reader, size, st.st_size);
            real_close(reader);
        }
    }
    int result = real_truncate(path, size);
    pthread_mutex_unlock(&g_lock);
    return result;
}
int truncate(const char *path, off_t size)
{
    return truncateCommon(path, size);
}
int truncate64(const char *path, off_t size)
{
    return truncateCommon(path, size);
}

// ---- folder entries

// Records a rename from 'fromFull' to 'toFull', both in the data folder.
static void recordRename(const char *fromFull, const char *toFull)
{
    const uint64_t file = fileAt(fromFull);
    if (file == 0)
        return; // no such name: the rename fails, nothing to undo
    char fromParent[PATH_MAX], toParent[PATH_MAX];
    parentOf(fromFull, fromParent);
    parentOf(toFull, toParent);
    struct stat st;
    // The file that holds the new name loses it in the rename, so it is identified and, if that
    // was its last name, copied while the path still leads to it.
    const uint64_t replaced = lstat(toFull, &st) == 0 ? fileOf(&st) : 0;
    if (replaced)
        keepIfLastName(toFull, replaced);
    const char *fromName = inside(fromFull), *toName = inside(toFull);
    struct PowercutRename r = {fileAt(fromParent), fileAt(toParent),           file,
                               replaced,           (uint32_t)strlen(fromName), (uint32_t)strlen(toName)};
    // The names are stored back to back without an end mark and told apart by their lengths: "a"
    // and "bc" become "abc" with 1 and 2.
    char names[PATH_MAX * 2];
    memcpy(names, fromName, r.fromLength);
    memcpy(names + r.fromLength, toName, r.toLength);
    append(PowercutRenameKind, &r, sizeof r, names, r.fromLength + r.toLength);
}

static int renameCommon(int fromFd, const char *from, int toFd, const char *to, unsigned int flags, int which)
{
    ensure();
    char fromFull[PATH_MAX], toFull[PATH_MAX];
    absolute(fromFd, from, fromFull);
    absolute(toFd, to, toFull);
    const int tracked = g_ready && (inside(fromFull) || inside(toFull));
    if (tracked) {
        pthread_mutex_lock(&g_lock);
        // A rename record holds two names below the data folder, so a move into or out of it
        // cannot be expressed. Stopping is better than a log that silently leaves it out.
        if (!inside(fromFull) || !inside(toFull)) {
            fprintf(stderr, "powercut: a rename across the data folder's edge is not modelled: %s -> %s\n", fromFull,
                    toFull);
            abort();
        }
        recordRename(fromFull, toFull);
    }
    // The real function gets the caller's own arguments; the absolute paths serve the log alone.
    // 'which' selects the function that was called, so its result and errno are what the caller
    // expects.
    int result = which == 0 ? real_rename(from, to)
        : which == 1        ? real_renameat(fromFd, from, toFd, to)
                            : real_renameat2(fromFd, from, toFd, to, flags);
    if (tracked)
        pthread_mutex_unlock(&g_lock);
    return result;
}

int rename(const char *from, const char *to)
{
    return renameCommon(AT_FDCWD, from, AT_FDCWD, to, 0, 0);
}
int renameat(int fromFd, const char *from, int toFd, const char *to)
{
    return renameCommon(fromFd, from, toFd, to, 0, 1);
}
int renameat2(int fromFd, const char *from, int toFd, const char *to, unsigned int flags)
{
    return renameCommon(fromFd, from, toFd, to, flags, 2);
}

static int removeCommon(int dirFd, const char *path, int flags, int which)
{
    ensure();
    char full[PATH_MAX];
    absolute(dirFd, path, full);
    // The data folder itself has the empty name below itself and is no entry of its own, so
    // removing it is passed on without a record.
    const int tracked = g_ready && inside(full) && *inside(full);
    if (tracked) {
        pthread_mutex_lock(&g_lock);
        char parent[PATH_MAX];
        parentOf(full, parent);
        struct stat st;
        if (lstat(full, &st) == 0) {
            const uint64_t file = fileOf(&st);
            // Must run before the removal: afterwards the path is gone, and with it the way to
            // read the content the rebuild may have to bring back.
            keepIfLastName(full, file);
            const char *name = inside(full);
            struct PowercutEntry entry = {fileAt(parent),         0, file, 0, S_ISDIR(st.st_mode) ? 1u : 0u,
                                          (uint32_t)strlen(name), 0};
            append(PowercutRemoveKind, &entry, sizeof entry, name, entry.nameLength);
        }
    }
    int result = which == 0 ? real_unlink(path) : which == 1 ? real_unlinkat(dirFd, path, flags) : real_rmdir(path);
    if (tracked)
        pthread_mutex_unlock(&g_lock);
    return result;
}
int unlink(const char *path)
{
    return removeCommon(AT_FDCWD, path, 0, 0);
}
int unlinkat(int dirFd, const char *path, int flags)
{
    return removeCommon(dirFd, path, flags, 1);
}
int rmdir(const char *path)
{
    return removeCommon(AT_FDCWD, path, 0, 2);
}

static int mkdirCommon(int dirFd, const char *path, mode_t mode, int at)
{
    ensure();
    char full[PATH_MAX];
    absolute(dirFd, path, full);
    if (!g_ready || !inside(full) || !*inside(full))
        return at ? real_mkdirat(dirFd, path, mode) : real_mkdir(path, mode);
    pthread_mutex_lock(&g_lock);
    int result = at ? real_mkdirat(dirFd, path, mode) : real_mkdir(path, mode);
    if (result == 0) {
        // Recorded after the fact: a folder made but not yet recorded is
        // empty, and the rebuild keeps it (an empty folder harms nothing).
        struct stat st;
        // bindNew and not fileOf, because the new folder may have been given the inode of
        // something removed earlier and must not take over its number.
        if (lstat(full, &st) == 0)
            recordCreate(full, bindNew(&st), 1);
    }
    pthread_mutex_unlock(&g_lock);
    return result;
}
int mkdir(const char *path, mode_t mode)
{
    return mkdirCommon(AT_FDCWD, path, mode, 0);
}
int mkdirat(int dirFd, const char *path, mode_t mode)
{
    return mkdirCommon(dirFd, path, mode, 1);
}

static int linkCommon(int fromFd, const char *from, int toFd, const char *to, int flags, int at)
{
    ensure();
    char toFull[PATH_MAX];
    absolute(toFd, to, toFull);
    if (!g_ready || !inside(toFull))
        return at ? real_linkat(fromFd, from, toFd, to, flags) : real_link(from, to);
    pthread_mutex_lock(&g_lock);
    // The file the new name will have: an unnamed file (AT_EMPTY_PATH, or
    // /proc/self/fd/N) or a named one.
    uint64_t file = 0;
    struct stat st;
    // With AT_EMPTY_PATH and an empty name, the descriptor itself is the file to be linked, which
    // is one way an O_TMPFILE file gets its first name.
    if (at && (flags & AT_EMPTY_PATH) && from && !*from) {
        if (fstat(fromFd, &st) == 0)
            file = fileOf(&st);
    } else {
        char fromFull[PATH_MAX];
        absolute(fromFd, from, fromFull);
        // stat follows links, so /proc/self/fd/N leads to the open file, and its inode yields the
        // number track() gave it. With lstat the link under /proc would be numbered instead.
        if (stat(fromFull, &st) == 0)
            file = fileOf(&st);
    }
    // A name that is taken makes the link fail (EEXIST): nothing to undo.
    if (lstat(toFull, &st) != 0)
        recordCreate(toFull, file, 0);
    int result = at ? real_linkat(fromFd, from, toFd, to, flags) : real_link(from, to);
    pthread_mutex_unlock(&g_lock);
    return result;
}
int link(const char *from, const char *to)
{
    return linkCommon(AT_FDCWD, from, AT_FDCWD, to, 0, 0);
}
int linkat(int fromFd, const char *from, int toFd, const char *to, int flags)
{
    return linkCommon(fromFd, from, toFd, to, flags, 1);
}

// ---- syncs

static int syncCommon(int fd, int dataOnly)
{
    ensure();
    if (!g_ready || !trackedFd(fd))
        return dataOnly ? real_fdatasync(fd) : real_fsync(fd);
    pthread_mutex_lock(&g_lock);
    struct tracked *t = trackedFd(fd);
    // Copied out of the slot because the lock is released during the sync, and another thread may
    // close the descriptor meanwhile.
    const uint64_t file = t ? t->file : 0;
    // Taken before the sync starts. If 'begin' is 12 and another thread logs write 12 while the
    // sync runs, that write may or may not have reached the disk, so it stays open to being
    // undone.
    const uint64_t begin = g_seq;
    syncBegins();
    pthread_mutex_unlock(&g_lock);
    // Run without the lock, so other threads can go on working with files while the disk is busy.
    int result = dataOnly ? real_fdatasync(fd) : real_fsync(fd);
    // A failed sync promises nothing, so it leaves no record and the changes before it still count
    // as not on the disk.
    if (result == 0 && file) {
        pthread_mutex_lock(&g_lock);
        syncEnded(file, begin);
        pthread_mutex_unlock(&g_lock);
    }
    return result;
}
int fsync(int fd)
{
    return syncCommon(fd, 0);
}
int fdatasync(int fd)
{
    return syncCommon(fd, 1);
}
