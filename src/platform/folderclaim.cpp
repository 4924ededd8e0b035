#include "platform/folderclaim.h"

#include "platform/vdirfolder.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace folderclaim {
namespace {

const QString& MarkerName()
{
    static const QString name = QString::fromLatin1(kMarkerName);
    return name;
}

QString Canonical(const QString& file)
{
    const QString canonical = QFileInfo(file).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(file).absoluteFilePath() : canonical;
}

bool SameFile(const QString& holder, const QString& canonicalFile)
{
    return !holder.isEmpty() && (holder == canonicalFile || Canonical(holder) == canonicalFile);
}

// A marker holds one line: the file's canonical path.
std::string MarkerText(const QString& canonicalFile) { return canonicalFile.toUtf8().toStdString() + '\n'; }

} // namespace

QString Holder(const QString& folder)
{
    const auto bytes = VdirFolder(folder).Read(MarkerName());
    if (!bytes)
        return {};
    QString text = QString::fromUtf8(bytes->data(), static_cast<qsizetype>(bytes->size()));
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    return (end < 0 ? text : text.first(end)).trimmed();
}

bool IsHeldBy(const QString& folder, const QString& file) { return SameFile(Holder(folder), Canonical(file)); }

Claim Test(const QString& folder, const QString& file)
{
    if (!VdirFolder(folder).Exists())
        return {Claim::Outcome::Failed, {}, QCoreApplication::translate("folderclaim", "The folder does not exist.")};
    const QString holder = Holder(folder);
    if (SameFile(holder, Canonical(file)))
        return {Claim::Outcome::Held, {}, {}};
    if (!holder.isEmpty() && QFileInfo::exists(holder))
        return {Claim::Outcome::Refused, holder, {}};
    return {Claim::Outcome::Made, {}, {}};
}

Claim Take(const QString& folder, const QString& file)
{
    const Claim test = Test(folder, file);
    if (test.outcome != Claim::Outcome::Made)
        return test;
    const QString canonicalFile = Canonical(file);
    const VdirFolder vdir(folder);
    QString error;
    if (!vdir.Write(MarkerName(), MarkerText(canonicalFile), &error))
        return {Claim::Outcome::Failed, {}, error};
    // Two starts that claimed the folder at the same moment: the marker that stayed
    // decides.
    const QString now = Holder(folder);
    if (!SameFile(now, canonicalFile))
        return {Claim::Outcome::Refused, now, {}};
    return {Claim::Outcome::Made, {}, {}};
}

bool Release(const QString& folder, const QString& file)
{
    if (!IsHeldBy(folder, file))
        return true;
    return VdirFolder(folder).Remove(MarkerName());
}

} // namespace folderclaim
