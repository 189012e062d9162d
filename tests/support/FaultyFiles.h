// A file layer for SQLite that fails on demand, for the saved-settings tests: writes that fail
// as on a full disk after a number of good ones, and a process that dies the moment SQLite
// deletes a rollback journal (the instant a commit becomes final). Install() makes it the
// default for every database opened afterwards; Uninstall() puts the system's layer back.
#pragma once
#include <sqlite3.h>

#include <csignal>
#include <cstring>
#include <string>

namespace testsupport {

// Wraps the platform's default SQLite file layer in a second one that passes calls through, except
// where two static switches make writes fail or kill the process. SQLite calls Open for a file,
// which places the real file object behind the wrapper's own; later calls on that file go through
// the methods table to the real one. All state is static, so the switches act on every file opened
// through this layer. Set them after Install(), since it resets them.
class FaultyFiles {
public:
    static inline int writesLeft = -1;  // writes that still succeed; -1: all of them
    static inline bool dieOnJournalDelete = false;

    static void Install() {
        Reset();
        // Runs only once. A second lookup after registering could return this layer itself as the
        // default, and each forwarded call would then recurse without end.
        if (!real) {
            real = sqlite3_vfs_find(nullptr);
            vfs = *real;
            vfs.zName = "faulty";
            // SQLite allocates this many bytes per open file, so one block holds the wrapper
            // followed by the real layer's object.
            vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
            vfs.pNext = nullptr;
            vfs.xOpen = Open;
            vfs.xDelete = Delete;
            vfs.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) { return real->xAccess(real, name, flags, out); };
            vfs.xFullPathname = [](sqlite3_vfs*, const char* name, int n, char* out) { return real->xFullPathname(real, name, n, out); };
        }
        sqlite3_vfs_register(&vfs, 1);
    }
    static void Uninstall() {
        Reset();
        // Only the default changes: connections already open keep using this layer, now with both
        // faults off.
        if (real) sqlite3_vfs_register(real, 1);
    }
    static void Reset() {
        writesLeft = -1;
        dieOnJournalDelete = false;
    }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* inner;
    };
    static inline sqlite3_vfs* real = nullptr;
    static inline sqlite3_vfs vfs{};

    static sqlite3_file* Inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* f = reinterpret_cast<File*>(file);
        f->inner = reinterpret_cast<sqlite3_file*>(f + 1);
        int rc = real->xOpen(real, name, f->inner, flags, outFlags);
        // SQLite calls xClose whenever pMethods is set, even after a failed open, so a null from
        // the real layer must stay null here.
        f->base.pMethods = f->inner->pMethods ? &methods : nullptr;
        return rc;
    }
    static int Delete(sqlite3_vfs*, const char* name, int syncDir) {
        size_t n = std::strlen(name);
        // The length test keeps name + n - 8 inside the string: "a.db-journal" has 12 characters,
        // so the comparison starts at offset 4. The kill comes before the real delete, so the
        // journal is still on disk for the next open to roll back.
        if (dieOnJournalDelete && n > 8 && std::strcmp(name + n - 8, "-journal") == 0) std::raise(SIGKILL);
        return real->xDelete(real, name, syncDir);
    }

    static inline const sqlite3_io_methods methods = {
        3,
        [](sqlite3_file* f) { return Inner(f)->pMethods->xClose(Inner(f)); },
        [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Inner(f)->pMethods->xRead(Inner(f), b, n, o); },
        [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            // With writesLeft at 2, two writes pass and the count reaches 0; the third and all
            // later ones fail until it is set again. A negative count skips both tests and never
            // changes.
            if (writesLeft == 0) return SQLITE_FULL;
            if (writesLeft > 0) --writesLeft;
            return Inner(f)->pMethods->xWrite(Inner(f), b, n, o);
        },
        [](sqlite3_file* f, sqlite3_int64 size) { return Inner(f)->pMethods->xTruncate(Inner(f), size); },
        [](sqlite3_file* f, int flags) { return Inner(f)->pMethods->xSync(Inner(f), flags); },
        [](sqlite3_file* f, sqlite3_int64* size) { return Inner(f)->pMethods->xFileSize(Inner(f), size); },
        [](sqlite3_file* f, int lock) { return Inner(f)->pMethods->xLock(Inner(f), lock); },
        [](sqlite3_file* f, int lock) { return Inner(f)->pMethods->xUnlock(Inner(f), lock); },
        [](sqlite3_file* f, int* out) { return Inner(f)->pMethods->xCheckReservedLock(Inner(f), out); },
        [](sqlite3_file* f, int op, void* arg) { return Inner(f)->pMethods->xFileControl(Inner(f), op, arg); },
        [](sqlite3_file* f) { return Inner(f)->pMethods->xSectorSize(Inner(f)); },
        [](sqlite3_file* f) { return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f)); },
        [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return Inner(f)->pMethods->xShmMap(Inner(f), page, size, extend, out);
        },
        [](sqlite3_file* f, int offset, int n, int flags) { return Inner(f)->pMethods->xShmLock(Inner(f), offset, n, flags); },
        [](sqlite3_file* f) { Inner(f)->pMethods->xShmBarrier(Inner(f)); },
        [](sqlite3_file* f, int del) { return Inner(f)->pMethods->xShmUnmap(Inner(f), del); },
        [](sqlite3_file* f, sqlite3_int64 o, int n, void** out) { return Inner(f)->pMethods->xFetch(Inner(f), o, n, out); },
        [](sqlite3_file* f, sqlite3_int64 o, void* p) { return Inner(f)->pMethods->xUnfetch(Inner(f), o, p); },
    };
};

}  // namespace testsupport
