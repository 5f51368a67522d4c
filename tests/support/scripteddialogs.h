#pragma once

#include "platform/dialogs.h"

#include <QList>

#include <functional>

// Dialogs for tests: every box and dialog is recorded, and answered from a
// queue the test fills beforehand. With its queue empty, a message box is
// answered OK, an input box OK with its default text, and the colour and
// open-file dialogs are cancelled.
class ScriptedDialogs : public Dialogs
{
public:
    struct Shown
    {
        enum class Kind { Message, Color, Input, OpenFile };
        Kind kind;
        QString text;     // message or prompt; the filter of an open-file dialog
        QString title;
        Buttons buttons = Buttons::Ok;
        QColor startColor;
        QString defaultText;
    };

    Answer messageBox(const QString &text, const QString &title, Buttons buttons) override;
    std::optional<QColor> chooseColor(const QColor &start) override;
    QString inputBox(const QString &prompt, const QString &title,
                     const QString &defaultText) override;
    QString openFile(const QString &title, const QString &filter) override;

    // Shown records of one kind, in the order they were shown.
    QList<Shown> shownOf(Shown::Kind kind) const;

    QList<Answer> answers;                      // for message boxes
    QList<std::optional<QColor>> colorChoices;  // for the colour dialog
    QList<std::optional<QString>> inputAnswers; // for input boxes; nullopt is Cancel
    QList<QString> openFileAnswers;             // for the open-file dialog; empty is Cancel
    QList<Shown> shown;

    // Runs while a box or dialog is "open", after it has been recorded: the
    // place to look at what the game does (or does not do) meanwhile.
    std::function<void(const Shown &)> whileShown;

private:
    void record(const Shown &shown);
};
