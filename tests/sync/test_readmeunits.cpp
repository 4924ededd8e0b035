// The README's systemd units, as a user copies them, pass systemd's own check.

#include "readmesync.h"
#include "toolprocess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace synctest;

namespace {

TEST(ReadmeUnits, PassSystemdVerificationAndTheTimerStartsTheService)
{
    if (const QString missing = MissingSyncTools(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    const ReadmeSync readme = ReadmeSync::Load();
    ASSERT_EQ(readme.error.toStdString(), "");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList paths;
    QStringList names;
    for (const auto& [name, text] : readme.units) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8() + '\n');
        paths << file.fileName();
        names << name;
    }
    // A timer starts the service of its own name.
    names.sort();
    ASSERT_EQ(names.size(), 2);
    EXPECT_TRUE(names[0].endsWith(QLatin1String(".service")) && names[1].endsWith(QLatin1String(".timer")));
    EXPECT_EQ(names[0].section(QLatin1Char('.'), 0, -2).toStdString(), names[1].section(QLatin1Char('.'), 0, -2).toStdString());

    // User units are checked against a user manager, which needs a runtime folder.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QDir(dir.path()).mkdir(QStringLiteral("runtime"));
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
    const ToolRun verify = RunTool(QStringLiteral("systemd-analyze"), QStringList{QStringLiteral("verify"), QStringLiteral("--user")} + paths,
                                   environment, 60000);
    EXPECT_TRUE(verify.Succeeded()) << verify.Describe().toStdString();
    // Unknown keys and bad values are only warned about.
    EXPECT_EQ(verify.output.toStdString(), "");
}

} // namespace
