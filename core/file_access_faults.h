#pragma once

#include <QtGlobal>

// Faults a test plants in WriteWholeFile, to reach what a healthy disk never
// shows: a file system without unnamed files; a write, a truncation or a
// sync that fails part way (an I/O error, a network quota), each spent when
// it fires; and the steps of a replacing write, where a test may end the
// process.
namespace hydrolark::file_faults {

// The new file beside the old one is created, written, synced, named (by
// its temporary name, just before it is renamed over the old).
enum class Step { Created, Written, Synced, Named };

struct Faults {
    bool refuseUnnamedFiles = false;  // the folder's file system has no O_TMPFILE
    qint64 failWriteAfter = -1;       // a write fails with EIO after this many bytes
    bool failTruncate = false;        // ftruncate fails with EIO
    bool failSync = false;            // fsync of the file fails with EIO
    void (*reached)(Step) = nullptr;  // called at each step
};

// The faults of this process's next writes, in place of any before.
void Plant(const Faults& faults);

}  // namespace hydrolark::file_faults
