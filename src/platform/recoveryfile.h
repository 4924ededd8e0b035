#pragma once
// recoveryfile: where a modified document goes when the session ends and nobody
// can be asked. It is saved in place when that needs no question; otherwise it is
// written to a new private file "<app>-recovered-<date>.dat" beside its own file,
// or in a fallback folder (the user's data folder) when that one cannot take it.
// The place is remembered in the settings, so that the next start can tell the user.

#include <QString>

class Document;

namespace recoveryfile {

struct Outcome {
    enum Kind {
        Unmodified,   // nothing to save
        SavedInPlace, // the document's own file holds the changes
        Recovered,    // path names the recovery file
        Lost,         // nothing could be written; error says why
    } kind = Unmodified;
    QString path;
    QString error;
};

// Saves document for the end of the session without any question, and leaves it
// unmodified unless the changes were lost. fallbackDirectory is made (private)
// when the file has to go there.
Outcome SaveForSessionEnd(Document& document, const QString& appName, const QString& fallbackDirectory);

// One line for standard error saying where the changes went (empty when there is
// nothing to say).
QString Describe(const Outcome& outcome, const QString& appName);

// The recovery file of an earlier session not yet told to the user, forgetting it
// (empty when there is none, or when the file is gone since).
QString TakeUntoldRecovery();

} // namespace recoveryfile
