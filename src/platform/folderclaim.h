#pragma once
// folderclaim: which file a sync folder belongs to. A folder mirrored from two
// files would mix them both up, so the file that keeps a folder in step claims it
// with a marker in the folder naming that file; another file is refused while the
// one named still exists. A file whose sync is turned off leaves its marker,
// saying so (Suspend): another file may then take the folder, and the file that
// left it finds the folder it left (Resumed) when no other took it meanwhile. A
// folder without the marker was made anew or is not the one it was (an empty
// mount point).

#include <QString>

namespace folderclaim {

// The marker's name: hidden, and not a card to any tool that lists *.vcf files.
inline constexpr char kMarkerName[] = ".pelmora-data-file";

struct Claim {
    enum class Outcome {
        Made,     // the folder had no marker, or one of another file that is gone or whose
                  // sync is off: now it names ours
        Held,     // the marker already named our file
        Resumed,  // the marker named our file with its sync off: now it is on again
        Refused,  // the marker names another file that still exists
        Failed,   // the marker could not be read or written (error says why)
    };
    Outcome outcome = Outcome::Failed;
    QString holder;  // Refused: the file that keeps the folder
    QString error;   // Failed: why
};

// Claims folder for file (an existing file; compared by canonical path).
Claim Take(const QString& folder, const QString& file);
// What Take would answer now, without writing anything (Made: it would be made).
Claim Test(const QString& folder, const QString& file);

// The file that keeps the folder in step, as its marker names it; empty when
// there is no readable marker or that file's sync is off.
QString Holder(const QString& folder);

// Whether the folder's marker names file, with its sync on.
bool IsHeldBy(const QString& folder, const QString& file);

// The sync of file is turned off: its marker says so (and stays). True when no
// marker of file with its sync on is left.
bool Suspend(const QString& folder, const QString& file);

// Removes the marker when it names file (a folder given up for another); true
// when no marker of file is left.
bool Release(const QString& folder, const QString& file);

} // namespace folderclaim
