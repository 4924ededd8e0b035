/*
 * Settles which file a sync folder belongs to by means of a marker file read and written through
 * VdirFolder. Test judges the marker without changing it, and Take builds on that answer before it
 * writes. Suspend and Release touch the marker only when it names the given file. No claim is kept
 * in memory, so each call goes by what is on disk at that moment.
 */
#include "platform/folderclaim.h"

#include "platform/vdirfolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace folderclaim {
namespace {

const QString& MarkerName()
{
    static const QString name = QString::fromLatin1(kMarkerName);
    return name;
}

QString Canonical(const QString& file)
{
    // canonicalFilePath() is empty for a file that does not exist; the absolute path still allows
    // a comparison then.
    const QString canonical = QFileInfo(file).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(file).absoluteFilePath() : canonical;
}

bool SameFile(const QString& holder, const QString& canonicalFile)
{
    // The stored path is resolved again only when the plain comparison fails, for instance when a
    // directory in it has since become a symbolic link.
    return !holder.isEmpty() && (holder == canonicalFile || Canonical(holder) == canonicalFile);
}

// A marker holds the file's canonical path on its first line, and "off" on the
// second while that file's sync is off.
constexpr QLatin1StringView kOffLine("off");

struct Marker {
    QString file; // empty: no readable marker
    bool on = false;
};

Marker ReadMarker(const QString& folder)
{
    const auto bytes = VdirFolder(folder).Read(MarkerName());
    if (!bytes)
        return {};
    const QStringList lines = QString::fromUtf8(bytes->data(), static_cast<qsizetype>(bytes->size())).split(QLatin1Char('\n'));
    // value() gives an empty string for a missing line, so a marker with only a path counts as on.
    // "/d/a.x\noff\n" gives file "/d/a.x" with on false.
    return {lines.value(0).trimmed(), lines.value(1).trimmed() != kOffLine};
}

std::string MarkerText(const QString& canonicalFile, bool on)
{
    std::string text = canonicalFile.toUtf8().toStdString() + '\n';
    if (!on)
        text.append(kOffLine.data(), static_cast<std::size_t>(kOffLine.size())).append("\n");
    return text;
}

} // namespace

QString Holder(const QString& folder)
{
    const Marker marker = ReadMarker(folder);
    return marker.on ? marker.file : QString();
}

bool IsHeldBy(const QString& folder, const QString& file)
{
    const Marker marker = ReadMarker(folder);
    return marker.on && SameFile(marker.file, Canonical(file));
}

Claim Test(const QString& folder, const QString& file)
{
    if (!VdirFolder(folder).Exists())
        return {Claim::Outcome::Failed, {}, QCoreApplication::translate("folderclaim", "The folder does not exist.")};
    const Marker marker = ReadMarker(folder);
    // Our own file is looked for first, whether on or off, so that a suspended claim comes back as
    // Resumed and not as Made.
    if (SameFile(marker.file, Canonical(file)))
        return {marker.on ? Claim::Outcome::Held : Claim::Outcome::Resumed, {}, {}};
    if (marker.on && !marker.file.isEmpty() && QFileInfo::exists(marker.file))
        return {Claim::Outcome::Refused, marker.file, {}};
    return {Claim::Outcome::Made, {}, {}};
}

Claim Take(const QString& folder, const QString& file)
{
    const Claim test = Test(folder, file);
    // Held returns here too, so a claim already in place is not written again.
    if (test.outcome != Claim::Outcome::Made && test.outcome != Claim::Outcome::Resumed)
        return test;
    const QString canonicalFile = Canonical(file);
    const VdirFolder vdir(folder);
    QString error;
    if (!vdir.Write(MarkerName(), MarkerText(canonicalFile, true), &error))
        return {Claim::Outcome::Failed, {}, error};
    // Two starts that claimed the folder at the same moment: the marker that stayed
    // decides.
    const QString now = Holder(folder);
    // If another start wrote its marker after ours, reading it back shows that file's name, and
    // this call gives way.
    if (!SameFile(now, canonicalFile))
        return {Claim::Outcome::Refused, now, {}};
    // The outcome found before writing still tells Made from Resumed; the marker now looks the
    // same for both.
    return test;
}

bool Suspend(const QString& folder, const QString& file)
{
    if (!IsHeldBy(folder, file))
        return true;
    return VdirFolder(folder).Write(MarkerName(), MarkerText(Canonical(file), false));
}

bool Release(const QString& folder, const QString& file)
{
    // Compares the name alone, unlike Suspend, so a marker whose sync is off is removed as well.
    if (!SameFile(ReadMarker(folder).file, Canonical(file)))
        return true;
    return VdirFolder(folder).Remove(MarkerName());
}

} // namespace folderclaim
