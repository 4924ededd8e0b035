#pragma once
// CPelmoraView: the contact view (for now a plain list of the contacts' display names).

#include "platform/commandrouting.h"
#include "platform/document.h"

#include <QWidget>

class CPelmoraDoc;
class QListWidget;

class CPelmoraView final : public QWidget, public View, public CommandTarget {
    Q_OBJECT
public:
    explicit CPelmoraView(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(CPelmoraView)

    CPelmoraDoc* GetDocument() const;
    void OnUpdate(View* sender, long hint) override;

    QListWidget* List() const { return m_list; }

private:
    QListWidget* m_list;
};
