#pragma once

#include <QColor>
#include <QString>

#include <optional>

// The modal boxes and dialogs the game asks the player through. The game gets
// one of these at start-up; tests give it a scripted one. Texts follow the
// game's convention of a lone CR (character 13) as the line break.
class Dialogs
{
public:
    enum class Buttons { Ok, OkCancel };
    enum class Answer { Ok = 1, Cancel = 2 };

    virtual ~Dialogs() = default;

    // A modal message box without icon; returns when it is closed. With OK
    // and Cancel, closing it any other way than with OK counts as Cancel.
    virtual Answer messageBox(const QString &text, const QString &title, Buttons buttons) = 0;

    // The colour dialog, opened with `start` selected and the custom colours
    // shown. The chosen colour, or nothing when the player cancelled.
    virtual std::optional<QColor> chooseColor(const QColor &start) = 0;
};
