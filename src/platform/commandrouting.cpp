/*
 * Carries a command from a QAction, or from a call by id, along a chain of targets until one
 * handles it. Enabled and checked states travel the same chain through a CmdUI and are copied back
 * to the action. After each trigger an update of all actions is queued, since a command may change
 * what others allow. The mainwindow functions reach one registered window and its router from
 * anywhere.
 */
#include "platform/commandrouting.h"

#include "platform/messagebox.h"

#include <QAction>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

bool CommandTarget::OnCmdMsg(int id)
{
    const auto it = m_commands.find(id);
    if (it == m_commands.end())
        return false;
    // A command that fails (memory ran out, a limit of the data) is reported here:
    // an exception must never unwind into the event loop, which would end the
    // program and lose the window and the data with it.
    try {
        it->second();
    } catch (const std::exception& exception) {
        msgbox::ShowException(exception);
    }
    // A handler that threw still counts as having handled the command, so the router does not try
    // the next target.
    return true;
}

bool CommandTarget::OnUpdateCmdUI(CmdUI& ui)
{
    const auto it = m_updates.find(ui.Id());
    if (it == m_updates.end())
        return false;
    it->second(ui);
    return true;
}

bool CommandTarget::HasCommand(int id) const { return m_commands.count(id) != 0; }

void CommandTarget::OnCommand(int id, std::function<void()> handler) { m_commands[id] = std::move(handler); }

void CommandTarget::OnUpdateCommand(int id, std::function<void(CmdUI&)> handler)
{
    m_updates[id] = std::move(handler);
}

bool CommandRouter::Route(int id) const
{
    for (CommandTarget* target : m_chain)
        if (target && target->OnCmdMsg(id))
            return true;
    return false;
}

void CommandRouter::Update(CmdUI& ui) const
{
    for (CommandTarget* target : m_chain)
        if (target && target->OnUpdateCmdUI(ui))
            return;
    // Reached only when no target has an update handler for the id; the command handlers then
    // decide.
    bool handled = false;
    for (CommandTarget* target : m_chain)
        handled = handled || (target && target->HasCommand(ui.Id()));
    ui.Enable(handled);
}

CommandActions::CommandActions(QWidget* owner, const CommandRouter& router)
    : QObject(owner), m_owner(owner), m_router(router)
{
}

QAction* CommandActions::Action(int id)
{
    // The reference is to the map's own slot, so the assignment below stores the new action. The
    // owner widget is its parent and deletes it.
    auto& action = m_actions[id];
    if (!action) {
        action = new QAction(m_owner);
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] {
            emit commandTriggered(id);
            m_router.Route(id);
            ScheduleUpdate();
        });
    }
    return action;
}

void CommandActions::Update(int id)
{
    const auto it = m_actions.find(id);
    if (it == m_actions.end())
        return;
    // Starts enabled and unchecked, so a checkable action is unchecked unless a handler calls
    // SetCheck on every update.
    CmdUI ui(id);
    m_router.Update(ui);
    it->second->setEnabled(ui.IsEnabled());
    if (it->second->isCheckable())
        it->second->setChecked(ui.IsChecked());
}

void CommandActions::UpdateAll()
{
    // Cleared before the handlers run, so a request made by one of them queues another pass
    // instead of being lost.
    m_updatePending = false;
    for (const auto& entry : m_actions)
        Update(entry.first);
}

void CommandActions::ScheduleUpdate()
{
    if (m_updatePending)
        return;
    m_updatePending = true;
    QTimer::singleShot(0, this, &CommandActions::UpdateAll);
}

namespace mainwindow {
namespace {

// The QPointer turns null when the window is destroyed, after which SendCommand returns false and
// PostCommand does nothing.
QPointer<QWidget>& Window()
{
    static QPointer<QWidget> window;
    return window;
}

const CommandRouter*& Router()
{
    static const CommandRouter* router = nullptr;
    return router;
}

} // namespace

void Set(QWidget* window, const CommandRouter* router)
{
    Window() = window;
    Router() = router;
}

QWidget* Get() { return Window(); }

bool SendCommand(int id)
{
    return Window() && Router() && Router()->Route(id);
}

void PostCommand(int id)
{
    QWidget* window = Window();
    if (!window)
        return;
    // The window is the context object: Qt drops the queued call if it is destroyed first. The
    // router is looked up when the call runs, not when it is posted.
    QMetaObject::invokeMethod(window, [id] { SendCommand(id); }, Qt::QueuedConnection);
}

} // namespace mainwindow
