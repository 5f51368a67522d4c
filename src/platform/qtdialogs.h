#pragma once

#include "platform/dialogs.h"

class QWidget;

// The dialogs as the player sees them: Qt's message box and colour dialog,
// modal to the main window.
class QtDialogs : public Dialogs
{
public:
    explicit QtDialogs(QWidget *parent = nullptr);

    void setParent(QWidget *parent) { m_parent = parent; }

    Answer messageBox(const QString &text, const QString &title, Buttons buttons) override;
    std::optional<QColor> chooseColor(const QColor &start) override;

private:
    QWidget *m_parent;
};
