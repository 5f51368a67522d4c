#include "support/scripteddialogs.h"

Dialogs::Answer ScriptedDialogs::messageBox(const QString &text, const QString &title,
                                            Buttons buttons)
{
    shown.append({Shown::Kind::Message, text, title, buttons, QColor()});
    return answers.isEmpty() ? Answer::Ok : answers.takeFirst();
}

std::optional<QColor> ScriptedDialogs::chooseColor(const QColor &start)
{
    shown.append({Shown::Kind::Color, QString(), QString(), Buttons::Ok, start});
    return colorChoices.isEmpty() ? std::nullopt : colorChoices.takeFirst();
}
