#pragma once

#include "platform/dialogs.h"

#include <QList>

// Dialogs for tests: every box and dialog is recorded, and answered from a
// queue the test fills beforehand (OK, and "cancelled", when the queue is empty).
class ScriptedDialogs : public Dialogs
{
public:
    struct Shown
    {
        enum class Kind { Message, Color };
        Kind kind;
        QString text;
        QString title;
        Buttons buttons = Buttons::Ok;
        QColor startColor;
    };

    Answer messageBox(const QString &text, const QString &title, Buttons buttons) override;
    std::optional<QColor> chooseColor(const QColor &start) override;

    QList<Answer> answers;                      // for message boxes
    QList<std::optional<QColor>> colorChoices;  // for the colour dialog
    QList<Shown> shown;
};
