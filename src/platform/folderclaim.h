#pragma once
// folderclaim: which file a sync folder belongs to. A folder mirrored from two
// files would mix them both up, so the file that keeps a folder in step claims it
// with a marker in the folder naming that file; another file is refused while the
// one named still exists.

#include <QString>

namespace folderclaim {

// The marker's name: hidden, and not a card to any tool that lists *.vcf files.
inline constexpr char kMarkerName[] = ".pelmora-data-file";

struct Claim {
    enum class Outcome {
        Made,     // the folder had no marker, or one naming a file that is gone: now it names ours
        Held,     // the marker already named our file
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

// The file the folder's marker names; empty when there is no readable marker.
QString Holder(const QString& folder);

// Whether the folder's marker names file.
bool IsHeldBy(const QString& folder, const QString& file);

// Removes the marker when it names file (a folder no longer kept in step); true
// when no marker of file is left.
bool Release(const QString& folder, const QString& file);

} // namespace folderclaim
