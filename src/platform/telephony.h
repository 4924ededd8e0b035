#pragma once
// Telephony: places a call through the dialler this desktop offers: the dial
// command set in the profile, else the desktop's handler for tel: links. The
// texts of a request go to the dialler as separate arguments, never through a shell.

#include <QString>
#include <QStringList>
#include <optional>

namespace telephony {

// Results of a call request: 0 when the dialler started, these otherwise.
constexpr int kRequestFailed = -2;        // the dialler could not be started
constexpr int kInvalidAddress = -4;       // nothing to dial, or a text that would pass as an option

// A dialler found on this desktop.
class Dialler final {
public:
    // The dial command of the profile (section "Telephony", value "DialCommand": a
    // command line split by the desktop-entry rules, in which %1 to %4 stand for the
    // number, the application, the called party and the comment), else the handler
    // of x-scheme-handler/tel. Nothing when neither is there, or when the dial
    // command is set but cannot be split.
    static std::optional<Dialler> Find();

    // A dialler for a dial command's argument list (%1..%4 filled in per call).
    static Dialler FromDialCommand(QStringList command);
    // A dialler for a tel: handler's command (its field codes take the tel: link).
    static Dialler FromTelHandler(QStringList command);

    // Hands a call to the dialler; 0 when it started.
    int RequestMakeCall(const QString& number, const QString& appName, const QString& calledParty,
                        const QString& comment) const;

    // The program and arguments a request would start.
    std::optional<QStringList> CommandFor(const QString& number, const QString& appName,
                                          const QString& calledParty, const QString& comment) const;

private:
    enum class Kind { DialCommand, TelHandler };
    Dialler(Kind kind, QStringList command) : m_kind(kind), m_command(std::move(command)) {}

    Kind m_kind;
    QStringList m_command;
};

} // namespace telephony
