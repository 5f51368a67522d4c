#pragma once

#include "platform/dialogs.h"

class QWidget;

// The dialogs as the player sees them: Qt's message box, input box, colour
// and open-file dialogs, modal to the main window. A message box or input
// box answers only to keys typed once it is on screen.
class QtDialogs : public Dialogs
{
public:
    explicit QtDialogs(QWidget *parent = nullptr);

    void setParent(QWidget *parent) { m_parent = parent; }

    Answer messageBox(const QString &text, const QString &title, Buttons buttons) override;
    std::optional<QColor> chooseColor(const QColor &start) override;
    QString inputBox(const QString &prompt, const QString &title,
                     const QString &defaultText) override;
    QString openFile(const QString &title, const QString &filter) override;

private:
    QWidget *m_parent;
};
