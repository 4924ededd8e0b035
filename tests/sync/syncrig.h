#pragma once
// The fixture of the end-to-end sync tests: a CardDAV server of the test's own,
// Pelmora's computer ("pc") and a phone, each syncing with it through vdirsyncer
// as the README configures it, both discovered and ready. Skipped, with the
// reason, where the packages are missing; on a failure it prints the server's
// log and every vdirsyncer run.

#include "carddavserver.h"
#include "readmesync.h"
#include "syncdevice.h"

#include "platform/messagebox.h"

#include <QTemporaryDir>
#include <iostream>
#include <gtest/gtest.h>
#include <memory>

namespace synctest {

class SyncRigTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (const QString missing = MissingSyncTools(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(m_dir.isValid());
        // A message box would wait for a person; each one fails the test.
        msgbox::SetTestHook([](const msgbox::Request& request) {
            ADD_FAILURE() << "message box: " << request.text.toStdString();
            return int(msgbox::IDOK);
        });
        m_readme = ReadmeSync::Load();
        ASSERT_EQ(m_readme.error.toStdString(), "");
        m_server = std::make_unique<CardDavServer>(m_dir.filePath(QStringLiteral("server")));
        ASSERT_EQ(m_server->Error().toStdString(), "") << m_server->Log().toStdString();
        m_pc = std::make_unique<SyncDevice>(m_dir.filePath(QStringLiteral("pc")), m_readme, *m_server);
        m_phone = std::make_unique<SyncDevice>(m_dir.filePath(QStringLiteral("phone")), m_readme, *m_server);
        for (SyncDevice* device : {m_pc.get(), m_phone.get()}) {
            ASSERT_EQ(device->Error().toStdString(), "");
            ASSERT_TRUE(device->Discover()) << device->LastRun().Describe().toStdString();
        }
    }

    void TearDown() override
    {
        msgbox::SetTestHook({});
        if (!HasFailure())
            return;
        for (const SyncDevice* device : {m_pc.get(), m_phone.get()})
            if (device)
                std::cout << device->Transcript().toStdString();
        if (m_server)
            std::cout << "--- radicale's log\n" << m_server->Log().right(40000).toStdString() << '\n';
    }

    // Runs a sync on device and fails the test when it does not succeed.
    static void Sync(SyncDevice& device, int timeoutMs = SyncDevice::kDefaultTimeoutMs)
    {
        ASSERT_TRUE(device.Sync(timeoutMs)) << device.LastRun().Describe().toStdString();
    }

    QTemporaryDir m_dir;
    ReadmeSync m_readme;
    std::unique_ptr<CardDavServer> m_server;
    std::unique_ptr<SyncDevice> m_pc;
    std::unique_ptr<SyncDevice> m_phone;
};

} // namespace synctest
