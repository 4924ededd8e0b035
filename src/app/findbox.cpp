/*
 * Turns a line edit into a search field whose Escape, Down and Enter keys act on the list. event()
 * first claims such a key from the window's shortcuts, so that Qt delivers it as an ordinary key
 * press. keyPressEvent() then answers it with a signal, and both share IsFieldKey() so that they
 * agree on the keys.
 */
#include "app/findbox.h"

#include <QKeyEvent>
#include <QToolButton>

namespace {

bool IsFieldKey(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Escape:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on the numeric keypad arrives with KeypadModifier; Ctrl+Enter is not a field key.
        return key.modifiers() == Qt::NoModifier || key.modifiers() == Qt::KeypadModifier;
    default:
        return false;
    }
}

} // namespace

CFindBox::CFindBox(QWidget* parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("FindBox"));
    setPlaceholderText(tr("Find (Ctrl+F)"));
    setClearButtonEnabled(true);
    setMaxLength(kMaxLength);
    setAccessibleName(tr("Find"));
    // The clear button is a child that exists only once setClearButtonEnabled(true) has run.
    for (QToolButton* button : findChildren<QToolButton*>())
        button->setAccessibleName(tr("Clear"));
    setMinimumWidth(fontMetrics().horizontalAdvance(placeholderText()) + 60);
    setMaximumWidth(320);
}

void CFindBox::Activate()
{
    setFocus(Qt::ShortcutFocusReason);
    selectAll();
}

bool CFindBox::event(QEvent* event)
{
    // The window's accelerators (Esc among them) must not take the field's own keys.
    if (event->type() == QEvent::ShortcutOverride && IsFieldKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void CFindBox::keyPressEvent(QKeyEvent* event)
{
    if (!IsFieldKey(*event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        clear();
        emit escapePressed();
    } else {
        emit listRequested();
    }
}

void CFindBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    emit focusEntered();
}
