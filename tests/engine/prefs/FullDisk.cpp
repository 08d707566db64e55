/*
 * Puts an SQLite VFS in front of the default one and makes writes and syncs fail with SQLITE_FULL
 * once a shared counter reaches zero. Open gives each file a method table whose functions forward
 * to the default layer's file object, and Write and Sync consult the counter before they forward.
 * The FullDisk setters only store into that counter, so a change takes effect on files that are
 * already open.
 */
#include "tests/engine/prefs/FullDisk.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace prefs_test {
namespace {

// Writes still allowed; negative is no limit, zero is a full disk.
std::atomic<int> room{-1};
std::atomic<int> refused{0};
// Set by Register before SQLite knows the layer, so Open can rely on it.
sqlite3_vfs* base = nullptr;

// Our file wraps the default layer's file, which follows it in the same block.
struct File {
    // Must stay the first member: SQLite passes around a pointer to it, which the functions here
    // cast back to File.
    sqlite3_file header;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<File*>(file)->Real();
}

bool Full() {
    return room.load() == 0;
}

int Refuse() {
    refused.fetch_add(1);
    return SQLITE_FULL;
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (Full()) return Refuse();
    // Uses up one allowed write: from 20, twenty writes pass and the next is refused. A negative
    // counter means no limit and is left alone.
    if (room.load() > 0) room.fetch_sub(1);
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    // A sync is refused on a full disk but does not use up room.
    if (Full()) return Refuse();
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
// Memory-mapped reads are left off, so that every page a write changes goes through Write.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    // Success with a null pointer tells SQLite that no mapping is available, and it falls back to
    // xRead.
    return SQLITE_OK;
}
// Nothing to release, since Fetch never hands out a page.
int Unfetch(sqlite3_file*, sqlite3_int64, void*) {
    return SQLITE_OK;
}

// The entries are positional and must follow the order of sqlite3_io_methods; version 3 is what
// makes SQLite look at the shared-memory and fetch entries.
const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* ours = reinterpret_cast<File*>(file);
    const int rc = base->xOpen(base, name, ours->Real(), flags, outFlags);
    // Without methods SQLite does not close the file, which is right when the real open failed.
    ours->header.pMethods = ours->Real()->pMethods ? &kMethods : nullptr;
    return rc;
}

// The layer's table is the default one's, with its own name, file size and Open.
sqlite3_vfs* Register() {
    base = sqlite3_vfs_find(nullptr);
    if (!base || base->iVersion < 1) std::abort();
    // Static because SQLite keeps the pointer it is given at registration.
    static sqlite3_vfs layer = *base;
    // SQLite allocates this many bytes per file, so it must cover the wrapper and the real file
    // behind it.
    layer.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
    layer.zName = "prefs-test-full-disk";
    layer.pNext = nullptr;
    layer.xOpen = Open;
    // The 0 keeps the default layer as default, so only stores that ask for this one by name can
    // run out of space.
    sqlite3_vfs_register(&layer, 0);
    return &layer;
}

}  // namespace

const std::string& FullDisk::Name() {
    // The static initialiser runs once, so repeated calls do not register the layer again.
    static const std::string name = Register()->zName;
    return name;
}

void FullDisk::SetFull(bool value) {
    room.store(value ? 0 : -1);
}

void FullDisk::FillAfter(int writes) {
    // A negative count is raised to 0, because stored as it is it would mean no limit.
    room.store(writes < 0 ? 0 : writes);
}

bool FullDisk::IsFull() {
    return Full();
}

int FullDisk::Refused() {
    return refused.load();
}

}  // namespace prefs_test
