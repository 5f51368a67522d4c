/*
 * Logs each dialog call through record(), which also runs the test's hook, then answers it from
 * the front of that dialog's own queue. Because the hook runs first, it can still queue the answer
 * to the very dialog it was called for.
 */
#include "support/scripteddialogs.h"

void ScriptedDialogs::record(const Shown &entry)
{
    shown.append(entry);
    // The hook gets the caller's entry, not the list's copy, so the reference stays valid if the
    // hook opens another dialog and the list grows.
    if (whileShown)
        whileShown(entry);
}

Dialogs::Answer ScriptedDialogs::messageBox(const QString &text, const QString &title,
                                            Buttons buttons)
{
    record({Shown::Kind::Message, text, title, buttons, QColor(), QString()});
    return answers.isEmpty() ? Answer::Ok : answers.takeFirst();
}

std::optional<QColor> ScriptedDialogs::chooseColor(const QColor &start)
{
    record({Shown::Kind::Color, QString(), QString(), Buttons::Ok, start, QString()});
    return colorChoices.isEmpty() ? std::nullopt : colorChoices.takeFirst();
}

QString ScriptedDialogs::inputBox(const QString &prompt, const QString &title,
                                  const QString &defaultText)
{
    record({Shown::Kind::Input, prompt, title, Buttons::OkCancel, QColor(), defaultText});
    if (inputAnswers.isEmpty())
        return defaultText;
    // A queued nullopt becomes an empty string, so the caller can't tell Cancel from empty text.
    return inputAnswers.takeFirst().value_or(QString());
}

QString ScriptedDialogs::openFile(const QString &title, const QString &filter)
{
    record({Shown::Kind::OpenFile, filter, title, Buttons::OkCancel, QColor(), QString()});
    return openFileAnswers.isEmpty() ? QString() : openFileAnswers.takeFirst();
}

QList<ScriptedDialogs::Shown> ScriptedDialogs::shownOf(Shown::Kind kind) const
{
    QList<Shown> result;
    for (const Shown &entry : shown)
        if (entry.kind == kind)
            result << entry;
    return result;
}
