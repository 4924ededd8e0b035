#pragma once
// Command routing: numeric command ids handled by a chain of targets (view, document,
// frame, application), one QAction per id, and update handlers that decide whether
// a command is enabled or checked before a menu opens and when the event loop idles.

#include <QObject>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

class QAction;
class QWidget;

// What an update handler may change about the user interface of one command.
class CmdUI final {
public:
    explicit CmdUI(int id) : m_id(id) {}

    int Id() const { return m_id; }
    void Enable(bool on = true) { m_enabled = on; }
    void SetCheck(bool on = true) { m_checked = on; }
    bool IsEnabled() const { return m_enabled; }
    bool IsChecked() const { return m_checked; }

private:
    int m_id;
    bool m_enabled = true;
    bool m_checked = false;
};

// One link of the routing chain, with its own map of command and update handlers.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;

    // Runs this target's handler for id; false when it has none.
    virtual bool OnCmdMsg(int id);
    // Runs this target's update handler for ui.Id(); false when it has none.
    virtual bool OnUpdateCmdUI(CmdUI& ui);
    bool HasCommand(int id) const;

protected:
    void OnCommand(int id, std::function<void()> handler);
    void OnUpdateCommand(int id, std::function<void(CmdUI&)> handler);

private:
    std::unordered_map<int, std::function<void()>> m_commands;
    std::unordered_map<int, std::function<void(CmdUI&)>> m_updates;
};

// Routes a command to the first target of the chain that handles it.
class CommandRouter final {
public:
    // Targets in routing order; null entries are skipped.
    void SetChain(std::vector<CommandTarget*> chain) { m_chain = std::move(chain); }
    const std::vector<CommandTarget*>& Chain() const { return m_chain; }

    // True when a target handled id.
    bool Route(int id) const;
    // Asks the first target with an update handler for id; without one, a command is
    // enabled exactly when some target handles it.
    void Update(CmdUI& ui) const;

private:
    std::vector<CommandTarget*> m_chain;
};

// The QActions of one window, one per command id, routed through a router.
class CommandActions final : public QObject {
    Q_OBJECT
public:
    CommandActions(QWidget* owner, const CommandRouter& router);

    // The action of id, made on first use (text and shortcut are the caller's to set).
    QAction* Action(int id);
    // Actions that exist, by id.
    const std::map<int, QAction*>& Actions() const { return m_actions; }
    // Runs the update handlers of every action (before a menu opens, when idle).
    void UpdateAll();
    // Runs the update handler of one id.
    void Update(int id);
    // Updates all actions the next time the event loop is idle (several requests
    // before then make one update).
    void ScheduleUpdate();

signals:
    // A command was triggered through one of the actions.
    void commandTriggered(int id);

private:
    QWidget* m_owner;
    const CommandRouter& m_router;
    std::map<int, QAction*> m_actions;
    bool m_updatePending = false;
};

// The main window of the running application, as the tray and the view reach it.
namespace mainwindow {

void Set(QWidget* window, const CommandRouter* router);
QWidget* Get();
// Routes id at once through the main window's chain (a sent WM_COMMAND).
bool SendCommand(int id);
// Routes id from the event loop, after the current event (a posted WM_COMMAND).
void PostCommand(int id);

} // namespace mainwindow
